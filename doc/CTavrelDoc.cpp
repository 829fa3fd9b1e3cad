#include "doc/CTavrelDoc.h"

#include "platform/core/CArchive.h"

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
    return owned;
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
}

std::optional<CProcessRecord> CTavrelDoc::TakeLastProcess() {
    if (m_processes.empty())
        return std::nullopt;
    CProcessRecord last = m_processes.back();
    m_processes.pop_back();
    SetModifiedFlag(true);
    return last;
}

void CTavrelDoc::Serialize(CArchive& ar) {
    m_siPoints.Serialize(ar);
    m_englishPoints.Serialize(ar);
}

void CTavrelDoc::DeleteContents() {
    DeletePoints(m_siPoints);
    DeletePoints(m_englishPoints);
    m_processes.clear();
    CDocument::DeleteContents();
}

bool CTavrelDoc::OnNewDocument() {
    // The base empties the lists, forgets the path and resets the views (output grids, input page).
    if (!CDocument::OnNewDocument())
        return false;
    SetModifiedFlag(false);
    return true;
}

bool CTavrelDoc::OnOpenDocument(const std::string& path) {
    // The base reads both lists and tells the views, which rebuild their grids from the points;
    // the input page keeps its inputs and last result.
    return CDocument::OnOpenDocument(path);
}

bool CTavrelDoc::OnSaveDocument(const std::string& path) {
    return CDocument::OnSaveDocument(path);
}
