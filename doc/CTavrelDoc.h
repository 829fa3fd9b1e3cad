// The program's one document: the points computed in SI units and those computed in English units.
#pragma once

#include "doc/CMoistAirPropObject.h"
#include "doc/CProcessRecord.h"
#include "engine/MoistAirProperties.h"
#include "platform/core/CDocument.h"
#include "platform/core/CTypedPtrList.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// View update hints.
inline constexpr long HINT_ENGLISH_POINT_ADDED = 122; ///< m_currentPoint holds the new English point
inline constexpr long HINT_SI_POINT_ADDED = 123;      ///< m_currentPoint holds the new SI point
inline constexpr long HINT_CLEAR_SELECTION = 124;     ///< every view clears its grid selection
inline constexpr long HINT_PROCESS_ADDED = 126;       ///< the last of m_processes is new
inline constexpr long HINT_PROCESSES_CHANGED = 127;   ///< processes were taken back: list them anew
inline constexpr long HINT_POINTS_CHANGED = 125;      ///< points were removed or put back: list them anew

using CPointList = CTypedPtrList<CMoistAirPropObject>;

/// The two kinds of file a document is kept in: the point file (".tvr", the points' 14 values
/// only) and the project file (".tavrel": points with labels and inputs, processes, view).
enum class CFileType { PointFile, Project };

/// The type a path names: a project for a name ending in ".tavrel" (any case), else a point file.
CFileType FileTypeOfPath(const std::string& path);

/// How the document was last shown, kept by project files.
struct CViewSettings {
    bool englishListActive = false; ///< the English table was in front
    bool hasChart = false;          ///< the chart's settings below are known
    bool mollier = false;           ///< the chart is drawn turned (temperature up, W across)
    /// The chart's range in SI: dry-bulb temperature in K, humidity ratio in kg/kg.
    double tdbMinK = 0.0, tdbMaxK = 0.0, wMin = 0.0, wMax = 0.0;
    /// The display units as compact JSON, kept as they were read; empty when none were given.
    std::string displayUnits;
    /// Members a later version of the file added, compact JSON, written back unchanged.
    std::string unknownFields;
};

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
    /// Takes the newest process back (undo of AddProcess) and marks the document modified. The
    /// caller announces HINT_PROCESSES_CHANGED. Returns it; nothing when there is none.
    std::optional<CProcessRecord> TakeLastProcess();

    /// The SI or the English list.
    CPointList& Points(bool english) { return english ? m_englishPoints : m_siPoints; }
    const CPointList& Points(bool english) const { return english ? m_englishPoints : m_siPoints; }

    using OwnedPoints = std::vector<std::unique_ptr<CMoistAirPropObject>>;
    /// Takes the points at the 0-based positions (ascending, distinct) out of a list and hands
    /// them to the caller, in that order; marks the document modified. The caller announces
    /// HINT_POINTS_CHANGED.
    OwnedPoints TakePoints(bool english, std::span<const std::size_t> positions);
    /// Takes every point of a list out.
    OwnedPoints TakeAllPoints(bool english);
    /// Puts points back so that points[k] ends up at positions[k] (ascending): the inverse of
    /// TakePoints. Appending is putting at GetCount(), GetCount() + 1, …. Marks the document
    /// modified; if memory runs out the list is unchanged and the points stay with the caller.
    void PutPoints(bool english, std::span<const std::size_t> positions, OwnedPoints& points);

    /// The type the document was opened or last saved as; also the format Serialize reads and
    /// writes (OnOpenDocument and OnSaveDocument set it from the path's name).
    CFileType m_fileType = CFileType::PointFile;
    /// The view settings a project file keeps.
    CViewSettings m_view;
    /// Top-level members a later version of the project file added (compact JSON), kept and
    /// written back.
    std::string m_unknownFields;
    /// What opening a project found when it computed its processes again: a figure that differs
    /// beyond rounding, a process that no longer computes. Empty when all agreed.
    std::vector<std::string> m_openNotes;

    /// The points that carry a label, in both lists.
    std::size_t LabelCount() const;
    /// Whether any point keeps its inputs.
    bool HasInputs() const;
    /// Whether a point file would lose something of this document (labels, inputs, processes).
    bool HasProjectContent() const { return !m_processes.empty() || LabelCount() > 0 || HasInputs(); }

    void Serialize(CArchive& ar) override;

private:
    /// The rows of the processes' points of a list, from their serials, after points moved.
    void RenumberProcessPoints(bool english);

public:
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
};
