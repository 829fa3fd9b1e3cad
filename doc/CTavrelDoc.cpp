#include "doc/CTavrelDoc.h"

#include "doc/ProjectFile.h"
#include "platform/core/CArchive.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

void DeletePoints(CPointList& points) {
    for (CMoistAirPropObject* point : points)
        delete point;
    points.RemoveAll();
}

void AppendPoint(CPointList& points, const MoistAirProperties& properties) {
    // If memory runs out, the exception leaves the list as it was and the new point is freed.
    auto point = std::make_unique<CMoistAirPropObject>(properties);
    points.AddTail(point.get());
    point.release();
}

} // namespace

CTavrelDoc::CTavrelDoc() = default;

CTavrelDoc::~CTavrelDoc() {
    DeletePoints(m_siPoints);
    DeletePoints(m_englishPoints);
}

void CTavrelDoc::AddSIPoint(const MoistAirProperties& properties) {
    AppendPoint(m_siPoints, properties);
    SetModifiedFlag(true);
}

void CTavrelDoc::AddEnglishPoint(const MoistAirProperties& properties) {
    AppendPoint(m_englishPoints, properties);
    SetModifiedFlag(true);
}

int CTavrelDoc::AddProcess(CProcessRecord process) {
    process.number = static_cast<int>(m_processes.size()) + 1;
    const CPointList& list = Points(process.english);
    const int rows[3] = {process.enteringRow, process.otherRow, process.leavingRow};
    for (int k = 0; k < 3; ++k)
        process.serials[k] = rows[k] >= 1 && static_cast<std::size_t>(rows[k]) <= list.GetCount()
                                 ? list.GetAt(static_cast<std::size_t>(rows[k] - 1))->m_serial
                                 : 0;
    m_processes.push_back(process);
    SetModifiedFlag(true);
    return process.number;
}

CTavrelDoc::OwnedPoints CTavrelDoc::TakePoints(bool english, std::span<const std::size_t> positions) {
    OwnedPoints owned;
    owned.reserve(positions.size()); // before anything is taken: may throw, list unchanged
    for (CMoistAirPropObject* point : Points(english).RemoveAt(positions))
        owned.emplace_back(point);
    if (!owned.empty())
        SetModifiedFlag(true);
    RenumberProcessPoints(english);
    return owned;
}

void CTavrelDoc::RenumberProcessPoints(bool english) {
    bool any = false;
    for (const CProcessRecord& p : m_processes)
        any = any || p.english == english;
    if (!any)
        return; // a list without processes: nothing to find (and no pass over a long list)
    const CPointList& list = Points(english);
    for (CProcessRecord& p : m_processes) {
        if (p.english != english)
            continue;
        int* rows[3] = {&p.enteringRow, &p.otherRow, &p.leavingRow};
        for (int k = 0; k < 3; ++k)
            if (p.serials[k] != 0)
                *rows[k] = 0;
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            for (int k = 0; k < 3; ++k)
                if (p.serials[k] != 0 && list.GetAt(i)->m_serial == p.serials[k])
                    *rows[k] = static_cast<int>(i) + 1;
    }
}

CTavrelDoc::OwnedPoints CTavrelDoc::TakeAllPoints(bool english) {
    std::vector<std::size_t> all(Points(english).GetCount());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return TakePoints(english, all);
}

void CTavrelDoc::PutPoints(bool english, std::span<const std::size_t> positions, OwnedPoints& points) {
    std::vector<CMoistAirPropObject*> raw;
    raw.reserve(points.size());
    for (const auto& point : points)
        raw.push_back(point.get());
    Points(english).InsertAt(positions, raw);
    for (auto& point : points)
        point.release(); // the list owns them now
    points.clear();
    if (!raw.empty())
        SetModifiedFlag(true);
    RenumberProcessPoints(english);
}

std::optional<CProcessRecord> CTavrelDoc::TakeLastProcess() {
    if (m_processes.empty())
        return std::nullopt;
    CProcessRecord last = m_processes.back();
    m_processes.pop_back();
    SetModifiedFlag(true);
    return last;
}

CFileType FileTypeOfPath(const std::string& path) {
    static constexpr std::string_view kExtension = ".tavrel";
    if (path.size() < kExtension.size())
        return CFileType::PointFile;
    const bool project =
        std::equal(kExtension.begin(), kExtension.end(), path.end() - kExtension.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return project ? CFileType::Project : CFileType::PointFile;
}

std::size_t CTavrelDoc::LabelCount() const {
    std::size_t count = 0;
    for (const CPointList* list : {&m_siPoints, &m_englishPoints})
        for (const CMoistAirPropObject* point : *list)
            count += point->m_label.empty() ? 0 : 1;
    return count;
}

bool CTavrelDoc::HasInputs() const {
    for (const CPointList* list : {&m_siPoints, &m_englishPoints})
        for (const CMoistAirPropObject* point : *list)
            if (!point->m_inputs.empty() || point->Inputs())
                return true;
    return false;
}

void CTavrelDoc::Serialize(CArchive& ar) {
    if (m_fileType == CFileType::Project) {
        if (ar.IsStoring())
            project::Write(ar, *this);
        else
            project::Read(ar, *this);
        return;
    }
    m_siPoints.Serialize(ar);
    m_englishPoints.Serialize(ar);
    // The program writes nothing after the English list: bytes there (two files joined, a file
    // of zeros) mean this is not a file it wrote, and reading it as one would lose them at the
    // next save.
    if (!ar.IsStoring() && !ar.IsAtEnd())
        throw CArchiveException(CArchiveException::trailingData);
}

void CTavrelDoc::DeleteContents() {
    DeletePoints(m_siPoints);
    DeletePoints(m_englishPoints);
    m_processes.clear();
    m_view = {};
    m_unknownFields.clear();
    m_openNotes.clear();
    CDocument::DeleteContents();
}

bool CTavrelDoc::OnNewDocument() {
    // The base empties the lists, forgets the path and resets the views (output grids, input page).
    if (!CDocument::OnNewDocument())
        return false;
    m_fileType = CFileType::PointFile; // an untitled document has no type until it is saved
    SetModifiedFlag(false);
    return true;
}

bool CTavrelDoc::OnOpenDocument(const std::string& path) {
    // The base reads both lists (and a project's processes and view) and tells the views, which
    // rebuild their grids from the points; the input page keeps its inputs and last result.
    const CFileType before = m_fileType;
    m_fileType = FileTypeOfPath(path);
    if (CDocument::OnOpenDocument(path))
        return true;
    m_fileType = before;
    return false;
}

bool CTavrelDoc::OnSaveDocument(const std::string& path) {
    const CFileType before = m_fileType;
    m_fileType = FileTypeOfPath(path);
    if (CDocument::OnSaveDocument(path))
        return true;
    m_fileType = before;
    return false;
}
