/*
 * Moves the two point lists between a PointFileContents and a file or byte buffer by way of a
 * short-lived CTavrelDoc. Writing fills the document and has it save; reading has it load and then
 * copies the points out. The read calls clear the caller's lists first, so after an error both are
 * empty.
 */
#include "doc/PointFile.h"

#include "doc/CTavrelDoc.h"
#include "platform/core/CFile.h"

#include <new>

namespace {

void FillDocument(CTavrelDoc& doc, const PointFileContents& contents) {
    for (const MoistAirProperties& p : contents.siPoints)
        doc.AddSIPoint(p);
    for (const MoistAirProperties& p : contents.englishPoints)
        doc.AddEnglishPoint(p);
}

DocError TakeContents(const CTavrelDoc& doc, PointFileContents& contents) {
    try {
        contents.siPoints.reserve(doc.m_siPoints.GetCount());
        for (const CMoistAirPropObject* point : doc.m_siPoints)
            contents.siPoints.push_back(point->m_properties);
        contents.englishPoints.reserve(doc.m_englishPoints.GetCount());
        for (const CMoistAirPropObject* point : doc.m_englishPoints)
            contents.englishPoints.push_back(point->m_properties);
    } catch (const std::bad_alloc&) {
        // Memory can run out with some points already copied, so both lists are dropped and the
        // caller sees no partial result.
        contents = {};
        return DocError::OutOfMemory;
    }
    return DocError::None;
}

} // namespace

DocError ReadPointFile(const std::string& path, PointFileContents& contents) {
    contents = {};
    CTavrelDoc doc;
    if (!doc.OnOpenDocument(path))
        return doc.LastError();
    return TakeContents(doc, contents);
}

DocError WritePointFile(const std::string& path, const PointFileContents& contents) {
    CTavrelDoc doc;
    try {
        FillDocument(doc, contents);
    } catch (const std::bad_alloc&) {
        return DocError::OutOfMemory;
    }
    if (!doc.OnSaveDocument(path))
        return doc.LastError();
    return DocError::None;
}

std::vector<std::uint8_t> PointFileBytes(const PointFileContents& contents) {
    CTavrelDoc doc;
    // This function has no error to return, so a std::bad_alloc from filling the document passes
    // to the caller, where WritePointFile turns it into OutOfMemory.
    FillDocument(doc, contents);
    CMemFile file;
    doc.WriteToFile(file); // memory writes fail only by running out of memory
    return file.GetData();
}

DocError ParsePointFileBytes(std::span<const std::uint8_t> bytes, PointFileContents& contents) {
    contents = {};
    if (bytes.empty())
        return DocError::None; // like an empty file: not read at all
    CTavrelDoc doc;
    CMemFile file(bytes);
    if (!doc.ReadFromFile(file))
        return doc.LastError();
    return TakeContents(doc, contents);
}
