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
