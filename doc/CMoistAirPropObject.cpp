/*
 * Creates points, numbers them and moves their main values to and from an archive. A point made by
 * the factory starts with its whole record NOT_COMPUTED, and loading then overwrites just the
 * values listed in kMainPropertyIndices. Storing and loading walk that same list, so its order
 * fixes the byte layout.
 */
#include "doc/CMoistAirPropObject.h"

#include "platform/core/CArchive.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <ctime>

namespace {

CObject* CreatePoint() {
    return new CMoistAirPropObject;
}

const CRuntimeClass kPointClass{CMoistAirPropObject::kClassName, CMoistAirPropObject::kSchema, &CreatePoint};
// Must stay below kPointClass: statics in one file are initialised in order, and this one takes
// its address.
const CClassRegistration kPointRegistration(&kPointClass);

constexpr std::size_t kStoredValues = kMainPropertyIndices.size();
constexpr std::size_t kBodySize = kStoredValues * sizeof(double); // 112 bytes

} // namespace

std::uint64_t CMoistAirPropObject::NextSerial() {
    // Points may be made on the threads of an import.
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, since only the number's uniqueness matters. Counting from 1 leaves
    // 0 free to mean no point in CProcessRecord::serials.
    return next.fetch_add(1, std::memory_order_relaxed);
}

CMoistAirPropObject::CMoistAirPropObject() {
    // Values a file does not store are unknown, not zero: nothing may show an invented 0.
    m_properties.Fill(NOT_COMPUTED);
}

CMoistAirPropObject::CMoistAirPropObject(const MoistAirProperties& properties)
    : m_properties(properties), m_madeAt(static_cast<std::int64_t>(std::time(nullptr))) {}

void CMoistAirPropObject::SetInputs(const CPointInputs& inputs) {
    // Existing details are reused, so unknownFields survives a change of inputs.
    if (!m_details)
        m_details = std::make_unique<CPointDetails>();
    m_details->hasInputs = true;
    m_details->inputs = inputs;
}

const CRuntimeClass* CMoistAirPropObject::GetThisClass() {
    return &kPointClass;
}

const CRuntimeClass* CMoistAirPropObject::GetRuntimeClass() const {
    return &kPointClass;
}

void CMoistAirPropObject::Serialize(CArchive& ar) {
    // The body moves as one 112-byte block: 14 little-endian doubles in record order.
    std::uint8_t body[kBodySize];
    if (ar.IsStoring()) {
        for (std::size_t i = 0; i < kStoredValues; ++i) {
            const auto bits = std::bit_cast<std::uint64_t>(m_properties[kMainPropertyIndices[i]]);
            // Lowest byte first on any host: 1.0 (0x3FF0000000000000) becomes six zero bytes, then
            // F0, 3F.
            for (std::size_t b = 0; b < 8; ++b)
                body[8 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
        }
        ar.Write(body, kBodySize);
    } else {
        ar.Read(body, kBodySize);
        for (std::size_t i = 0; i < kStoredValues; ++i) {
            std::uint64_t bits = 0;
            for (std::size_t b = 0; b < 8; ++b)
                bits |= static_cast<std::uint64_t>(body[8 * i + b]) << (8 * b);
            m_properties[kMainPropertyIndices[i]] = std::bit_cast<double>(bits);
        }
    }
}
