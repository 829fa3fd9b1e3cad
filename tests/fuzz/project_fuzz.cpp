// libFuzzer target for the project-file reader: any input must end in a document or a clean
// rejection with a reason. What is read must write back, and that text must read again to the
// same points and write to the same text.
#include "doc/CTavrelDoc.h"
#include "platform/core/CFile.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

bool SameStoredValues(const CPointList& a, const CPointList& b) {
    if (a.GetCount() != b.GetCount())
        return false;
    for (std::size_t i = 0; i < a.GetCount(); ++i) {
        if (a.GetAt(i)->m_label != b.GetAt(i)->m_label)
            return false;
        for (int index : kMainPropertyIndices)
            if (std::bit_cast<std::uint64_t>(a.GetAt(i)->m_properties[index]) !=
                std::bit_cast<std::uint64_t>(b.GetAt(i)->m_properties[index]))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTavrelDoc doc;
    doc.m_fileType = CFileType::Project;
    CMemFile input(std::span<const std::uint8_t>(data, size));
    if (!doc.ReadFromFile(input)) {
        if (doc.LastError() == DocError::None || doc.LastErrorDetail().empty() || !doc.m_siPoints.IsEmpty() ||
            !doc.m_englishPoints.IsEmpty() || !doc.m_processes.empty())
            __builtin_trap(); // a rejection must say why and keep nothing
        return 0;
    }

    CMemFile output;
    if (!doc.WriteToFile(output))
        __builtin_trap();
    CTavrelDoc again;
    again.m_fileType = CFileType::Project;
    CMemFile reread(output.GetData());
    if (!again.ReadFromFile(reread) || !SameStoredValues(doc.m_siPoints, again.m_siPoints) ||
        !SameStoredValues(doc.m_englishPoints, again.m_englishPoints) ||
        doc.m_processes.size() != again.m_processes.size())
        __builtin_trap();
    CMemFile second;
    if (!again.WriteToFile(second) || second.GetData() != output.GetData())
        __builtin_trap();
    return 0;
}
