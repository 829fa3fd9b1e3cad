// One stored point: a copy of a computed state record, in the unit system of the list holding it.
#pragma once

#include "engine/MoistAirProperties.h"
#include "platform/core/CObject.h"

#include <cstdint>
#include <string>

class CMoistAirPropObject : public CObject {
public:
    /// Serialised class name and schema number: both are part of the point-file format.
    static constexpr const char* kClassName = "CMoistAirPropObject";
    static constexpr unsigned kSchema = 1;

    /// A point being read from a file: the 21 values a file does not store are NOT_COMPUTED.
    CMoistAirPropObject();
    /// A point copied from a computed record (all 35 values).
    explicit CMoistAirPropObject(const MoistAirProperties& properties);

    /// The class's run-time description (name "CMoistAirPropObject", schema 1, factory).
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;
    /// Stores or loads the 14 main values (record indices 1, 2, 3, 4, 12, 15, 16, 20, 21, 25, 26,
    /// 30, 31, 35), little-endian doubles, exactly as held.
    void Serialize(CArchive& ar) override;

    MoistAirProperties m_properties;
    /// Which inputs made the point ("function (Tdb, RH, P): Tdb = 20 °C, …"), for as long as the
    /// document is open. Not stored in a point file: a point read from one has none.
    std::string m_inputs;
    /// Tells this point from every other of the run (not stored): a process keeps the serials of
    /// its points, so that it finds them again after points before them were deleted.
    std::uint64_t m_serial = NextSerial();

private:
    static std::uint64_t NextSerial();
};
