// One stored point: a copy of a computed state record, in the unit system of the list holding it.
#pragma once

#include "engine/MoistAirProperties.h"
#include "platform/core/CObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

/// What a point was made from, as entered: the input pair (the solver's name in
/// engine/SolverTable, "TdbRHP"), the three values and their units ("°C", "%", "bar").
struct CPointInputs {
    std::string pair;
    std::array<double, 3> values{};
    std::array<std::string, 3> units;
    friend bool operator==(const CPointInputs&, const CPointInputs&) = default;
};

/// The rarer things a project file keeps about a point, held apart so that a point without them
/// costs one pointer.
struct CPointDetails {
    bool hasInputs = false;
    CPointInputs inputs;
    /// Members of the point that a later version of the project file added, as compact JSON
    /// (`"x":1,"y":[2]`), written back unchanged.
    std::string unknownFields;
};

class CMoistAirPropObject : public CObject {
public:
    /// Serialised class name and schema number: both are part of the point-file format.
    static constexpr const char* kClassName = "CMoistAirPropObject";
    static constexpr unsigned kSchema = 1;

    /// A point being read from a file: the 21 values a file does not store are NOT_COMPUTED.
    CMoistAirPropObject();
    /// A point copied from a computed record (all 35 values), made now.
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
    /// The user's name for the point ("OA", "RA"); empty when it has none. Kept by project files.
    std::string m_label;
    /// When the point was calculated, seconds since 1970-01-01 UTC; 0 when not known (a point
    /// read from a point file). Kept by project files.
    std::int64_t m_madeAt = 0;
    /// Its inputs as entered and fields of a later version; null when there are none.
    std::unique_ptr<CPointDetails> m_details;
    /// The inputs as entered, or null.
    const CPointInputs* Inputs() const {
        return m_details && m_details->hasInputs ? &m_details->inputs : nullptr;
    }
    void SetInputs(const CPointInputs& inputs);

    /// Tells this point from every other of the run (not stored): a process keeps the serials of
    /// its points, so that it finds them again after points before them were deleted.
    std::uint64_t m_serial = NextSerial();

private:
    static std::uint64_t NextSerial();
};
