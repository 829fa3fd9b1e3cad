/*
 * Reads the points of a document file into lists and appends points to such a file, both through
 * CTavrelDoc. Reading yields pointers into the document that PointLists holds, so the lists are
 * usable only as long as that document. Appending goes Open, Add, Save: Add changes the document
 * in memory, and Save writes it to the path that Open remembered.
 */
#include "cli/PointFileAccess.h"

#include "doc/CTavrelDoc.h"

#include <filesystem>
#include <system_error>

namespace cli {

PointLists::PointLists() = default;
PointLists::~PointLists() = default;
PointLists::PointLists(PointLists&&) noexcept = default;
PointLists& PointLists::operator=(PointLists&&) noexcept = default;

namespace {

bool Exists(const std::string& path) {
    // With an error_code, exists reports a failed check as false instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

} // namespace

bool ReadPointLists(const std::string& path, PointLists& lists, std::string& error) {
    lists.doc = std::make_unique<CTavrelDoc>();
    if (!lists.doc->OpenDocumentFile(path)) {
        error = lists.doc->LastErrorMessage();
        // The path is checked only after opening has failed, to make the message more precise.
        if (!Exists(path))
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
    return true;
}

PointFileAppender::PointFileAppender() : m_doc(std::make_unique<CTavrelDoc>()) {}
PointFileAppender::~PointFileAppender() = default;

bool PointFileAppender::Open(const std::string& path, std::string& error) {
    m_path = path;
    // A missing file is no error here: an empty document is started for Save to write.
    if (!Exists(path)) {
        m_doc->OnNewDocument();
        return true;
    }
    if (!m_doc->OpenDocumentFile(path)) {
        error = m_doc->LastErrorMessage();
        return false;
    }
    return true;
}

void PointFileAppender::Add(const MoistAirProperties& record, UnitSystem system) {
    // The record must already be in the units of system, as nothing is converted here.
    if (system == UnitSystem::SI)
        m_doc->AddSIPoint(record);
    else
        m_doc->AddEnglishPoint(record);
}

bool PointFileAppender::Save(std::string& error) {
    if (!m_doc->SaveDocumentFile(m_path)) {
        error = m_doc->LastErrorMessage();
        return false;
    }
    return true;
}

std::size_t PointFileAppender::SICount() const {
    return m_doc->m_siPoints.GetCount();
}
std::size_t PointFileAppender::EnglishCount() const {
    return m_doc->m_englishPoints.GetCount();
}

} // namespace cli
