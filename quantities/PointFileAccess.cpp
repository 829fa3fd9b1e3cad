/*
 * Reads point files and appends computed points to them, both by way of a CTavrelDoc.
 * ReadPointLists keeps the document inside the PointLists it fills, because the lists hold
 * pointers into the document's points. A PointFileAppender is used in the order Open or OpenEmpty,
 * then Add, then Save; the file lock taken at the start is held until Save has written the
 * document.
 */
#include "quantities/PointFileAccess.h"

#include "doc/CTavrelDoc.h"
#include "doc/ProjectFile.h"
#include "quantities/NumberText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quantities {

// Defined here because the header only declares CTavrelDoc, and unique_ptr needs the complete type
// to delete it.
PointLists::PointLists() = default;
PointLists::~PointLists() = default;
// Moving hands over the document's pointer without relocating the document, so the addresses in si
// and english still hold.
PointLists::PointLists(PointLists&&) noexcept = default;
PointLists& PointLists::operator=(PointLists&&) noexcept = default;

namespace {

// With the error_code overload a failed check does not throw; it counts as not existing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

/// The document's message, with the system's reason where there is one ("Failed to open
/// document. (Too many levels of symbolic links)").
std::string ErrorText(const CTavrelDoc& doc) {
    std::string text = doc.LastErrorMessage();
    const int osError = doc.LastOsError();
    if (osError != 0 && osError != ENOSPC) // a full disk has a message of its own
        text += std::string(" (") + std::strerror(osError) + ")";
    return text;
}

} // namespace

bool ReadPointLists(const std::string& path, PointLists& lists, std::string& error) {
    // The document is stored in lists before anything is read, since it must live as long as the
    // pointers pushed below.
    lists.doc = std::make_unique<CTavrelDoc>();
    if (!lists.doc->OpenDocumentFile(path)) {
        error = ErrorText(*lists.doc);
        // Without an errno value ErrorText gives no system reason, so a missing path is named
        // here.
        if (!Exists(path) && lists.doc->LastOsError() == 0)
            error += " (no such file)";
        return false;
    }
    lists.si.clear();
    lists.english.clear();
    lists.si.reserve(lists.doc->m_siPoints.GetCount());
    for (const CMoistAirPropObject* point : lists.doc->m_siPoints)
        lists.si.push_back(&point->m_properties);
    lists.english.reserve(lists.doc->m_englishPoints.GetCount());
    for (const CMoistAirPropObject* point : lists.doc->m_englishPoints)
        lists.english.push_back(&point->m_properties);
    lists.project = lists.doc->m_fileType == CFileType::Project;
    if (lists.project) {
        for (const bool english : {false, true})
            for (const CMoistAirPropObject* point : lists.doc->Points(english))
                (english ? lists.englishNotes : lists.siNotes)
                    .push_back({point->m_label, PointInputsText(*point)});
        for (const CProcessRecord& process : lists.doc->m_processes)
            lists.processes.push_back(project::ProcessJson(process));
        lists.notes = lists.doc->m_openNotes;
    }
    return true;
}

PointFileAppender::PointFileAppender() : m_doc(std::make_unique<CTavrelDoc>()) {}
PointFileAppender::~PointFileAppender() = default;

bool PointFileAppender::Open(const std::string& path, std::string& error) {
    m_path = path;
    // The whole read-append-replace holds the file's lock: appends that run at the same time wait
    // for each other, and each one reads the file the one before it wrote. (A missing file is
    // created empty for the lock: an empty document.)
    if (!m_doc->LockFile(path) || !m_doc->OpenDocumentFile(path)) {
        // The text is taken before the unlock, so it describes the lock or read that failed.
        error = ErrorText(*m_doc);
        m_doc->UnlockFile();
        return false;
    }
    return true;
}

bool PointFileAppender::OpenEmpty(const std::string& path, std::string& error) {
    m_path = path;
    if (!m_doc->LockFile(path)) {
        error = ErrorText(*m_doc);
        return false;
    }
    m_doc->OnNewDocument();
    return true;
}

CMoistAirPropObject& PointFileAppender::Add(const MoistAirProperties& record, UnitSystem system) {
    if (system == UnitSystem::SI)
        m_doc->AddSIPoint(record);
    else
        m_doc->AddEnglishPoint(record);
    CPointList& list = m_doc->Points(system == UnitSystem::English);
    // The Add call above appended to this list, so its last element is the new point. The document
    // owns it; the caller gets a reference.
    return *list.GetAt(list.GetCount() - 1);
}

bool PointFileAppender::Save(std::string& error) {
    const bool saved = m_doc->SaveDocumentFile(m_path);
    if (!saved)
        error = ErrorText(*m_doc);
    // Released whether or not the write succeeded, but after it, so a waiting append cannot read
    // the file halfway. A further append has to start with Open again.
    m_doc->UnlockFile();
    return saved;
}

std::size_t PointFileAppender::SICount() const {
    return m_doc->m_siPoints.GetCount();
}
std::size_t PointFileAppender::EnglishCount() const {
    return m_doc->m_englishPoints.GetCount();
}

DocError PointFileAppender::LastError() const {
    return m_doc->LastError();
}
int PointFileAppender::LastOsError() const {
    return m_doc->LastOsError();
}

// The stored description wins. Otherwise the text is built as "pair: v0 u0, v1, v2 u2", here with
// no unit for the second value; a point with neither gives an empty text.
std::string PointInputsText(const CMoistAirPropObject& point) {
    if (!point.m_inputs.empty())
        return point.m_inputs;
    const CPointInputs* inputs = point.Inputs();
    if (!inputs)
        return {};
    std::string text = inputs->pair + ":";
    for (std::size_t i = 0; i < 3; ++i) {
        text += i ? ", " : " ";
        text += FormatNumber(inputs->values[i], 10);
        if (!inputs->units[i].empty())
            text += " " + inputs->units[i];
    }
    return text;
}

} // namespace quantities
