// Point files for tavrel-calc and Python, through the program's document: reading both lists, and
// appending computed states with a safe save.
#pragma once

#include "engine/MoistAirProperties.h"
#include "platform/core/CDocument.h"
#include "quantities/Output.h"
#include "quantities/PropertyTexts.h"

#include <memory>
#include <string>
#include <vector>

class CTavrelDoc;
class CMoistAirPropObject;

namespace quantities {

/// The points of a file read through the document, which owns them.
struct PointLists {
    PointLists();
    ~PointLists();
    PointLists(PointLists&&) noexcept;
    PointLists& operator=(PointLists&&) noexcept;

    std::unique_ptr<CTavrelDoc> doc;
    std::vector<const MoistAirProperties*> si;      ///< SI points (K, MPa), oldest first
    std::vector<const MoistAirProperties*> english; ///< English points (°F, psi), oldest first
    /// A project (.tavrel) was read: the points' labels and inputs, parallel to si and english,
    /// its processes as the file writes them (JSON), and what opening it noted.
    bool project = false;
    std::vector<PointNotes> siNotes, englishNotes;
    std::vector<std::string> processes;
    std::vector<std::string> notes;
};

/// A point's inputs as a text: the description it was made with, or its pair, values and units.
std::string PointInputsText(const CMoistAirPropObject& point);

/// Reads a point file. On failure error holds the document's message ("Unexpected file
/// format.", "Failed to open document.", ...).
bool ReadPointLists(const std::string& path, PointLists& lists, std::string& error);

/// Appends points to a new or existing point file.
class PointFileAppender {
public:
    PointFileAppender();
    ~PointFileAppender();
    PointFileAppender(const PointFileAppender&) = delete;
    PointFileAppender& operator=(const PointFileAppender&) = delete;

    /// Reads the file if it exists (a missing file starts an empty document). False, with the
    /// document's message, when the file exists but cannot be read as a point file.
    bool Open(const std::string& path, std::string& error);
    /// Locks the file like Open but starts from an empty document: Save then replaces whatever
    /// the file held with the points added. False, with the document's message, when the file
    /// cannot be locked.
    bool OpenEmpty(const std::string& path, std::string& error);
    /// Appends a computed record to the list of its unit system; returns the new point (to give
    /// it a label and its inputs, which a project keeps).
    CMoistAirPropObject& Add(const MoistAirProperties& record, UnitSystem system);
    /// The document being appended to (a project's processes are added here).
    CTavrelDoc& Document() { return *m_doc; }
    /// Writes the document back to the path (temporary file, then rename). False with the
    /// document's message on failure; the old file is then as it was.
    bool Save(std::string& error);

    std::size_t SICount() const;
    std::size_t EnglishCount() const;

    /// The document's error after a failed Open, OpenEmpty or Save, and the system's errno value
    /// behind it (0 when there is none).
    DocError LastError() const;
    int LastOsError() const;

private:
    std::unique_ptr<CTavrelDoc> m_doc;
    std::string m_path;
};

} // namespace quantities
