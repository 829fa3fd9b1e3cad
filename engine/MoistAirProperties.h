// The record of one state point of moist air, its sentinel, result codes and range predicates.
#pragma once

#include <array>
#include <cstddef>

/// Value of a property that a calculation could not determine. Always tested by exact equality.
/// Bit pattern C12E848000000000.
inline constexpr double NOT_COMPUTED = -1000000.0;

/// True when v is a determined value (not the sentinel).
constexpr bool IsComputed(double v) {
    return v != NOT_COMPUTED;
}

/// Number of properties in a record.
inline constexpr int kPropertyCount = 35;

/// One state point: 35 doubles in a fixed order, all SI (K, MPa, fractions, m³/kg, kg/m³, kJ/kg,
/// kJ/(kg·K)) or all English (°F, psi, ft³/lb, lb/ft³, Btu/lb, Btu/(lb·°F)), never mixed.
/// Default construction gives 35 zeros; copies copy the whole record.
struct MoistAirProperties {
    double Tdb = 0.0; ///<  1 dry-bulb temperature
    double Twb = 0.0; ///<  2 wet-bulb temperature
    double Tdp = 0.0; ///<  3 dew-point temperature
    double P = 0.0;   ///<  4 total pressure
    double Ps = 0.0;  ///<  5 saturation pressure of water at Tdb
    double Pwb = 0.0; ///<  6 saturation pressure at Twb
    double Pdp = 0.0; ///<  7 saturation pressure at Tdp
    double Xw = 0.0;  ///<  8 mole fraction of water vapour
    double Xa = 0.0;  ///<  9 mole fraction of dry air
    double Ww = 0.0;  ///< 10 mass fraction of water vapour in the moist air
    double Wa = 0.0;  ///< 11 mass fraction of dry air in the moist air
    double W = 0.0;   ///< 12 humidity ratio, kg water per kg dry air
    double Ws = 0.0;  ///< 13 saturation humidity ratio at Tdb and P
    double DS = 0.0;  ///< 14 degree of saturation W / Ws
    double RH = 0.0;  ///< 15 relative humidity as a fraction 0…1
    double Va = 0.0;  ///< 16 specific volume of dry air
    double Vi = 0.0;  ///< 17 specific volume of saturated ice
    double Vw = 0.0;  ///< 18 specific volume of saturated liquid water
    double Vv = 0.0;  ///< 19 specific volume of saturated vapour
    double Vm = 0.0;  ///< 20 specific volume of moist air per kg dry air
    double Da = 0.0;  ///< 21 density of dry air
    double Di = 0.0;  ///< 22 density of saturated ice
    double Dw = 0.0;  ///< 23 density of saturated liquid water
    double Dv = 0.0;  ///< 24 density of saturated vapour
    double Dm = 0.0;  ///< 25 density of moist air, kg dry air per m³
    double Ha = 0.0;  ///< 26 specific enthalpy of dry air
    double Hi = 0.0;  ///< 27 specific enthalpy of saturated ice
    double Hw = 0.0;  ///< 28 specific enthalpy of saturated liquid water
    double Hv = 0.0;  ///< 29 specific enthalpy of saturated vapour
    double Hm = 0.0;  ///< 30 specific enthalpy of moist air per kg dry air
    double Sa = 0.0;  ///< 31 specific entropy of dry air
    double Si = 0.0;  ///< 32 specific entropy of saturated ice
    double Sw = 0.0;  ///< 33 specific entropy of saturated liquid water
    double Sv = 0.0;  ///< 34 specific entropy of saturated vapour
    double Sm = 0.0;  ///< 35 specific entropy of moist air per kg dry air

    /// Field by 1-based record index (1 = Tdb … 35 = Sm). The index must be in 1…35.
    double& operator[](int index) { return this->*kFields[static_cast<std::size_t>(index - 1)]; }
    double operator[](int index) const { return this->*kFields[static_cast<std::size_t>(index - 1)]; }

    /// Sets all 35 values to v.
    void Fill(double v) {
        for (auto f : kFields)
            this->*f = v;
    }

    friend bool operator==(const MoistAirProperties&, const MoistAirProperties&) = default;

private:
    using Field = double MoistAirProperties::*;
    static constexpr std::array<Field, kPropertyCount> kFields = {
        &MoistAirProperties::Tdb, &MoistAirProperties::Twb, &MoistAirProperties::Tdp, &MoistAirProperties::P,
        &MoistAirProperties::Ps,  &MoistAirProperties::Pwb, &MoistAirProperties::Pdp, &MoistAirProperties::Xw,
        &MoistAirProperties::Xa,  &MoistAirProperties::Ww,  &MoistAirProperties::Wa,  &MoistAirProperties::W,
        &MoistAirProperties::Ws,  &MoistAirProperties::DS,  &MoistAirProperties::RH,  &MoistAirProperties::Va,
        &MoistAirProperties::Vi,  &MoistAirProperties::Vw,  &MoistAirProperties::Vv,  &MoistAirProperties::Vm,
        &MoistAirProperties::Da,  &MoistAirProperties::Di,  &MoistAirProperties::Dw,  &MoistAirProperties::Dv,
        &MoistAirProperties::Dm,  &MoistAirProperties::Ha,  &MoistAirProperties::Hi,  &MoistAirProperties::Hw,
        &MoistAirProperties::Hv,  &MoistAirProperties::Hm,  &MoistAirProperties::Sa,  &MoistAirProperties::Si,
        &MoistAirProperties::Sw,  &MoistAirProperties::Sv,  &MoistAirProperties::Sm,
    };
};

static_assert(sizeof(MoistAirProperties) == kPropertyCount * sizeof(double));

/// What kind of quantity a property is: decides its unit in each system and its conversion.
enum class QuantityKind {
    Temperature,      ///< K | °F
    Pressure,         ///< MPa | psi
    Dimensionless,    ///< fractions, humidity ratios, degree of saturation, RH: same in both systems
    SpecificVolume,   ///< m³/kg | ft³/lb
    Density,          ///< kg/m³ | lb/ft³
    SpecificEnthalpy, ///< kJ/kg | Btu/lb
    SpecificEntropy,  ///< kJ/(kg·K) | Btu/(lb·°F)
};

/// How the tables show an SI value: as stored, or temperatures in °C and pressures in bar.
enum class SIDisplay { AsStored, Celsius, Bar };

/// The condensed phase a property belongs to. The record evaluates one of ice (below 0 °C) and
/// liquid water (from 0 °C); the other one's values are shown as not applicable.
enum class CondensedPhase { None, Ice, Water };

/// One row of the property table: everything the program says about a property. Texts are UTF-8.
struct PropertyInfo {
    int index;               ///< 1-based record index
    const char* symbol;      ///< "Tdb", case as shown to users
    QuantityKind kind;       ///< decides its unit in each system and its conversion
    const char* name;        ///< "Dry bulb temperature"
    const char* siUnit;      ///< SI unit as the tables show it: temperatures in °C, pressures in bar
    const char* siRawUnit;   ///< SI unit as the record holds it: K, MPa
    const char* englishUnit; ///< English unit (shown and held alike)
    SIDisplay siDisplay;     ///< how an SI value is shown
    CondensedPhase phase;
};

/// The 35 properties in record order. Loops over this table replace per-property code; the
/// window, the command line and printing all read their names and units here.
inline constexpr std::array<PropertyInfo, kPropertyCount> kProperties = {{
    {1, "Tdb", QuantityKind::Temperature, "Dry bulb temperature", "°C", "K", "°F", SIDisplay::Celsius,
     CondensedPhase::None},
    {2, "Twb", QuantityKind::Temperature, "Wet bulb temperature", "°C", "K", "°F", SIDisplay::Celsius,
     CondensedPhase::None},
    {3, "Tdp", QuantityKind::Temperature, "Dew point temperature", "°C", "K", "°F", SIDisplay::Celsius,
     CondensedPhase::None},
    {4, "P", QuantityKind::Pressure, "Pressure", "bar", "MPa", "psi", SIDisplay::Bar, CondensedPhase::None},
    {5, "Ps", QuantityKind::Pressure, "Saturation water pressure", "bar", "MPa", "psi", SIDisplay::Bar,
     CondensedPhase::None},
    {6, "Pwb", QuantityKind::Pressure, "Saturation pressure at wet bulb temperature", "bar", "MPa", "psi",
     SIDisplay::Bar, CondensedPhase::None},
    {7, "Pdp", QuantityKind::Pressure, "Saturation pressure at dew point temperature", "bar", "MPa", "psi",
     SIDisplay::Bar, CondensedPhase::None},
    {8, "Xw", QuantityKind::Dimensionless, "Mole fraction of water", "dimensionless", "dimensionless",
     "dimensionless", SIDisplay::AsStored, CondensedPhase::None},
    {9, "Xa", QuantityKind::Dimensionless, "Mole fraction of air", "dimensionless", "dimensionless",
     "dimensionless", SIDisplay::AsStored, CondensedPhase::None},
    {10, "Ww", QuantityKind::Dimensionless, "Weight fraction of water", "dimensionless", "dimensionless",
     "dimensionless", SIDisplay::AsStored, CondensedPhase::None},
    {11, "Wa", QuantityKind::Dimensionless, "Weight fraction of air", "dimensionless", "dimensionless",
     "dimensionless", SIDisplay::AsStored, CondensedPhase::None},
    {12, "W", QuantityKind::Dimensionless, "Humidity ratio", "(kg moisture)/(kg dry air)",
     "(kg moisture)/(kg dry air)", "(lb moisture)/(lb dry air)", SIDisplay::AsStored, CondensedPhase::None},
    {13, "Ws", QuantityKind::Dimensionless, "Saturation humidity ratio", "(kg moisture)/(kg dry air)",
     "(kg moisture)/(kg dry air)", "(lb moisture)/(lb dry air)", SIDisplay::AsStored, CondensedPhase::None},
    {14, "DS", QuantityKind::Dimensionless, "Degree of saturation", "dimensionless", "dimensionless",
     "dimensionless", SIDisplay::AsStored, CondensedPhase::None},
    {15, "RH", QuantityKind::Dimensionless, "Relative humidity", "dimensionless", "dimensionless",
     "dimensionless", SIDisplay::AsStored, CondensedPhase::None},
    {16, "Va", QuantityKind::SpecificVolume, "Specific volume of dry air", "m³/(kg dry air)",
     "m³/(kg dry air)", "ft³/(lb dry air)", SIDisplay::AsStored, CondensedPhase::None},
    {17, "Vi", QuantityKind::SpecificVolume, "Specific volume of saturated ice", "m³/kg", "m³/kg", "ft³/lb",
     SIDisplay::AsStored, CondensedPhase::Ice},
    {18, "Vw", QuantityKind::SpecificVolume, "Specific volume of saturated water", "m³/kg", "m³/kg", "ft³/lb",
     SIDisplay::AsStored, CondensedPhase::Water},
    {19, "Vv", QuantityKind::SpecificVolume, "Specific volume of saturated vapor", "m³/kg", "m³/kg", "ft³/lb",
     SIDisplay::AsStored, CondensedPhase::None},
    {20, "Vm", QuantityKind::SpecificVolume, "Specific volume of moist air", "m³/(kg dry air)",
     "m³/(kg dry air)", "ft³/(lb dry air)", SIDisplay::AsStored, CondensedPhase::None},
    {21, "Da", QuantityKind::Density, "Specific density of dry air", "(kg dry air)/m³", "(kg dry air)/m³",
     "(lb dry air)/ft³", SIDisplay::AsStored, CondensedPhase::None},
    {22, "Di", QuantityKind::Density, "Specific density of saturated ice", "kg/m³", "kg/m³", "lb/ft³",
     SIDisplay::AsStored, CondensedPhase::Ice},
    {23, "Dw", QuantityKind::Density, "Specific density of saturated water", "kg/m³", "kg/m³", "lb/ft³",
     SIDisplay::AsStored, CondensedPhase::Water},
    {24, "Dv", QuantityKind::Density, "Specific density of saturated vapor", "kg/m³", "kg/m³", "lb/ft³",
     SIDisplay::AsStored, CondensedPhase::None},
    // Dm is kilograms of dry air per cubic metre of moist air (the reciprocal of Vm), so its unit
    // names dry air, as Da's does.
    {25, "Dm", QuantityKind::Density, "Specific density of moist air", "(kg dry air)/m³", "(kg dry air)/m³",
     "(lb dry air)/ft³", SIDisplay::AsStored, CondensedPhase::None},
    {26, "Ha", QuantityKind::SpecificEnthalpy, "Specific enthalpy of dry air", "kJ/(kg dry air)",
     "kJ/(kg dry air)", "Btu/(lb dry air)", SIDisplay::AsStored, CondensedPhase::None},
    {27, "Hi", QuantityKind::SpecificEnthalpy, "Specific enthalpy of saturated ice", "kJ/kg", "kJ/kg",
     "Btu/lb", SIDisplay::AsStored, CondensedPhase::Ice},
    {28, "Hw", QuantityKind::SpecificEnthalpy, "Specific enthalpy of saturated water", "kJ/kg", "kJ/kg",
     "Btu/lb", SIDisplay::AsStored, CondensedPhase::Water},
    {29, "Hv", QuantityKind::SpecificEnthalpy, "Specific enthalpy of saturated vapor", "kJ/kg", "kJ/kg",
     "Btu/lb", SIDisplay::AsStored, CondensedPhase::None},
    {30, "Hm", QuantityKind::SpecificEnthalpy, "Specific enthalpy of moist air", "kJ/(kg dry air)",
     "kJ/(kg dry air)", "Btu/(lb dry air)", SIDisplay::AsStored, CondensedPhase::None},
    {31, "Sa", QuantityKind::SpecificEntropy, "Specific entropy of dry air", "kJ/(kg dry air·K)",
     "kJ/(kg dry air·K)", "Btu/(lb dry air·°F)", SIDisplay::AsStored, CondensedPhase::None},
    {32, "Si", QuantityKind::SpecificEntropy, "Specific entropy of saturated ice", "kJ/(kg·K)", "kJ/(kg·K)",
     "Btu/(lb·°F)", SIDisplay::AsStored, CondensedPhase::Ice},
    {33, "Sw", QuantityKind::SpecificEntropy, "Specific entropy of saturated water", "kJ/(kg·K)", "kJ/(kg·K)",
     "Btu/(lb·°F)", SIDisplay::AsStored, CondensedPhase::Water},
    {34, "Sv", QuantityKind::SpecificEntropy, "Specific entropy of saturated vapor", "kJ/(kg·K)", "kJ/(kg·K)",
     "Btu/(lb·°F)", SIDisplay::AsStored, CondensedPhase::None},
    {35, "Sm", QuantityKind::SpecificEntropy, "Specific entropy of moist air", "kJ/(kg dry air·K)",
     "kJ/(kg dry air·K)", "Btu/(lb dry air·°F)", SIDisplay::AsStored, CondensedPhase::None},
}};

/// The row of the property with that 1-based record index (1…35).
constexpr const PropertyInfo& PropertyAt(int index) {
    return kProperties[static_cast<std::size_t>(index - 1)];
}

/// True when the property has no meaning for the state of the record (either unit system): the
/// saturation humidity ratio Ws and the degree of saturation DS of air whose dry-bulb temperature
/// lies where saturated air cannot exist at its pressure (at and above the boiling point). The
/// solvers leave both NOT_COMPUTED there while W is determined; the tables show "N/A".
constexpr bool IsNotApplicable(const MoistAirProperties& r, int index) {
    return (index == 13 || index == 14) && IsComputed(r.W) && !IsComputed(r.Ws);
}

/// The 14 properties stored in a point file and listed in the output tables, as record indices.
inline constexpr std::array<int, 14> kMainPropertyIndices = {1,  2,  3,  4,  12, 15, 16,
                                                             20, 21, 25, 26, 30, 31, 35};

/// Result code of a solver, written through its code out-parameter.
enum CalcResult : int {
    CALC_OK = 0,                 ///< no error (solvers never write it; callers start from 0)
    CALC_ARG1_OUT_OF_RANGE = 1,  ///< first input (Tdb) out of range; nothing computed
    CALC_ARG2_OUT_OF_RANGE = 2,  ///< second input out of range, or no state has it with the first
    CALC_ARG3_OUT_OF_RANGE = 3,  ///< pressure out of range
    CALC_POINT_OUT_OF_RANGE = 4, ///< inputs in range but saturation pressure at Tdb exceeds P; record filled
    CALC_NOT_CONVERGED = 5,      ///< an iteration bracketed its root but did not converge; nothing computed
};

// Range predicates, all bounds inclusive. Written so that NaN (and the sentinel) fails every one.

/// Temperature in K within 173.15…473.15.
constexpr bool IsTemperatureInRange(double tK) {
    return tK >= 173.15 && tK <= 473.15;
}
/// Total pressure in MPa within 0.000001…5.
constexpr bool IsPressureInRange(double pMPa) {
    return pMPa >= 0.000001 && pMPa <= 5.0;
}
/// Relative humidity in percent within 0…100.
constexpr bool IsPercentInRange(double percent) {
    return percent >= 0.0 && percent <= 100.0;
}
/// Relative humidity as a fraction, or a humidity ratio in kg/kg, within 0…1.
constexpr bool IsFractionInRange(double fraction) {
    return fraction >= 0.0 && fraction <= 1.0;
}
