// libFuzzer target for the point-file reader: any input must end in a document or a clean
// rejection. What is read must also write back and read again to the same points, bit for bit.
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
    for (std::size_t i = 0; i < a.GetCount(); ++i)
        for (int index : kMainPropertyIndices)
            if (std::bit_cast<std::uint64_t>(a.GetAt(i)->m_properties[index]) !=
                std::bit_cast<std::uint64_t>(b.GetAt(i)->m_properties[index]))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTavrelDoc doc;
    CMemFile input(std::span<const std::uint8_t>(data, size));
    if (!doc.ReadFromFile(input)) {
        if (doc.LastError() == DocError::None || !doc.m_siPoints.IsEmpty() || !doc.m_englishPoints.IsEmpty())
            __builtin_trap(); // a rejection must say why and keep nothing
        return 0;
    }

    CMemFile output;
    if (!doc.WriteToFile(output))
        __builtin_trap();
    CTavrelDoc again;
    CMemFile reread(output.GetData());
    if (!again.ReadFromFile(reread) || !SameStoredValues(doc.m_siPoints, again.m_siPoints) ||
        !SameStoredValues(doc.m_englishPoints, again.m_englishPoints))
        __builtin_trap();
    return 0;
}
