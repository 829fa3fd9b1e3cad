// The property table's display texts: for each of the 35 properties of a state point, in record
// order, the name shown to users and its unit text in SI and in English units. Every table that
// names a property or its unit reads it here.
#pragma once

#include "engine/MoistAirProperties.h"

#include <array>

struct PropertyDisplayText {
    const char* name;        ///< "Dry bulb temperature [Tdb]" (UTF-8)
    const char* unitSI;      ///< unit as displayed in SI: temperatures in °C, pressures in bar
    const char* unitEnglish; ///< unit in English units: °F, psi, ft³/lb, ...
};

/// Row n of the property table (record index n) is element n - 1.
inline constexpr std::array<PropertyDisplayText, kPropertyCount> kPropertyDisplayTexts = {{
    {"Dry bulb temperature [Tdb]", "°C", "°F"},
    {"Wet bulb temperature [Twb]", "°C", "°F"},
    {"Dew point temperature [Tdp]", "°C", "°F"},
    {"Pressure [P]", "bar", "psi"},
    {"Saturation water pressure [Ps]", "bar", "psi"},
    {"Saturation pressure at wet bulb temperature [Pwb]", "bar", "psi"},
    {"Saturation pressure at dew point temperature [Pdp]", "bar", "psi"},
    {"Mole fraction of water [Xw]", "dimensionless", "dimensionless"},
    {"Mole fraction of air [Xa]", "dimensionless", "dimensionless"},
    {"Weight fraction of water [Ww]", "dimensionless", "dimensionless"},
    {"Weight fraction of air [Wa]", "dimensionless", "dimensionless"},
    {"Humidity ratio [W]", "(kg moisture)/(kg dry air)", "(lb moisture)/(lb dry air)"},
    {"Saturation humidity ratio [Ws]", "(kg moisture)/(kg dry air)", "(lb moisture)/(lb dry air)"},
    {"Degree of saturation [DS]", "dimensionless", "dimensionless"},
    {"Relative humidity [RH]", "dimensionless", "dimensionless"},
    {"Specific volume of dry air [Va]", "m³/(kg dry air)", "ft³/(lb dry air)"},
    {"Specific volume of saturated ice [Vi]", "m³/kg", "ft³/lb"},
    {"Specific volume of saturated water [Vw]", "m³/kg", "ft³/lb"},
    {"Specific volume of saturated vapor [Vv]", "m³/kg", "ft³/lb"},
    {"Specific volume of moist air [Vm]", "m³/(kg dry air)", "ft³/(lb dry air)"},
    {"Specific density of dry air [Da]", "(kg dry air)/m³", "(lb dry air)/ft³"},
    {"Specific density of saturated ice [Di]", "kg/m³", "lb/ft³"},
    {"Specific density of saturated water [Dw]", "kg/m³", "lb/ft³"},
    {"Specific density of saturated vapor [Dv]", "kg/m³", "lb/ft³"},
    // Dm is 1/Vm: kilograms of dry air per cubic metre of moist air.
    {"Specific density of moist air [Dm]", "(kg dry air)/m³", "(lb dry air)/ft³"},
    {"Specific enthalpy of dry air [Ha]", "kJ/(kg dry air)", "Btu/(lb dry air)"},
    {"Specific enthalpy of saturated ice [Hi]", "kJ/kg", "Btu/lb"},
    {"Specific enthalpy of saturated water [Hw]", "kJ/kg", "Btu/lb"},
    {"Specific enthalpy of saturated vapor [Hv]", "kJ/kg", "Btu/lb"},
    {"Specific enthalpy of moist air [Hm]", "kJ/(kg dry air)", "Btu/(lb dry air)"},
    {"Specific entropy of dry air [Sa]", "kJ/(kg dry air·K)", "Btu/(lb dry air·°F)"},
    {"Specific entropy of saturated ice [Si]", "kJ/(kg·K)", "Btu/(lb·°F)"},
    {"Specific entropy of saturated water [Sw]", "kJ/(kg·K)", "Btu/(lb·°F)"},
    {"Specific entropy of saturated vapor [Sv]", "kJ/(kg·K)", "Btu/(lb·°F)"},
    {"Specific entropy of moist air [Sm]", "kJ/(kg dry air·K)", "Btu/(lb dry air·°F)"},
}};

/// The display texts of the property with that 1-based record index (1…35).
constexpr const PropertyDisplayText& PropertyTexts(int index) {
    return kPropertyDisplayTexts[static_cast<std::size_t>(index - 1)];
}
