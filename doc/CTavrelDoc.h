// The program's one document: the points computed in SI units and those computed in English units.
#pragma once

#include "doc/CMoistAirPropObject.h"
#include "doc/CProcessRecord.h"
#include "engine/MoistAirProperties.h"
#include "platform/core/CDocument.h"
#include "platform/core/CTypedPtrList.h"

#include <vector>

// View update hints.
inline constexpr long HINT_ENGLISH_POINT_ADDED = 122; ///< m_currentPoint holds the new English point
inline constexpr long HINT_SI_POINT_ADDED = 123;      ///< m_currentPoint holds the new SI point
inline constexpr long HINT_CLEAR_SELECTION = 124;     ///< every view clears its grid selection
inline constexpr long HINT_PROCESS_ADDED = 125;       ///< the last of m_processes is new

using CPointList = CTypedPtrList<CMoistAirPropObject>;

class CTavrelDoc : public CDocument {
public:
    CTavrelDoc();
    ~CTavrelDoc() override;

    /// Hand-over slot through which a point's values reach the output view.
    MoistAirProperties m_currentPoint;
    /// Points computed in SI units, oldest first (owned).
    CPointList m_siPoints;
    /// Points computed in English units, oldest first (owned).
    CPointList m_englishPoints;

    /// Appends a copy of the record to m_siPoints and marks the document modified. Does not touch
    /// m_currentPoint nor tell the views: the caller copies the record there and announces
    /// HINT_SI_POINT_ADDED.
    void AddSIPoint(const MoistAirProperties& properties);
    /// The same for m_englishPoints (caller announces HINT_ENGLISH_POINT_ADDED).
    void AddEnglishPoint(const MoistAirProperties& properties);

    /// The processes computed since the document was made or opened, oldest first. They are
    /// not part of the point file: New and Open clear them.
    std::vector<CProcessRecord> m_processes;
    /// Appends a process, numbering it, and marks the document modified. The caller announces
    /// HINT_PROCESS_ADDED. Returns the process's number.
    int AddProcess(CProcessRecord process);

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
};
