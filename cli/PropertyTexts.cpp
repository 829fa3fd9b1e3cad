/*
 * Holds the display names and unit texts of the moist-air properties and looks them up by record
 * index. The lookups go through PropertyTextAt, which turns the 1-based index of a record into the
 * 0-based place in the table. PropertyUnit then picks one of a row's three unit texts from the
 * unit system and the raw flag. The data is constant, so the calls can come in any order.
 */
#include "cli/PropertyTexts.h"

namespace cli {

// The position of a row is its only link to a property: row 0 belongs to record index 1, and
// "Relative humidity" in row 14 to index 15. Inserting or moving a row shifts the texts of those
// after it. Too many rows fail to compile, but too few leave null pointers at the end.
const std::array<PropertyText, kPropertyCount> kPropertyTexts = {{
    {"Dry bulb temperature", "°C", "K", "°F"},
    {"Wet bulb temperature", "°C", "K", "°F"},
    {"Dew point temperature", "°C", "K", "°F"},
    {"Pressure", "bar", "MPa", "psi"},
    {"Saturation water pressure", "bar", "MPa", "psi"},
    {"Saturation pressure at wet bulb temperature", "bar", "MPa", "psi"},
    {"Saturation pressure at dew point temperature", "bar", "MPa", "psi"},
    {"Mole fraction of water", "dimensionless", "dimensionless", "dimensionless"},
    {"Mole fraction of air", "dimensionless", "dimensionless", "dimensionless"},
    {"Weight fraction of water", "dimensionless", "dimensionless", "dimensionless"},
    {"Weight fraction of air", "dimensionless", "dimensionless", "dimensionless"},
    {"Humidity ratio", "(kg moisture)/(kg dry air)", "(kg moisture)/(kg dry air)",
     "(lb moisture)/(lb dry air)"},
    {"Saturation humidity ratio", "(kg moisture)/(kg dry air)", "(kg moisture)/(kg dry air)",
     "(lb moisture)/(lb dry air)"},
    {"Degree of saturation", "dimensionless", "dimensionless", "dimensionless"},
    {"Relative humidity", "dimensionless", "dimensionless", "dimensionless"},
    {"Specific volume of dry air", "m³/(kg dry air)", "m³/(kg dry air)", "ft³/(lb dry air)"},
    {"Specific volume of saturated ice", "m³/kg", "m³/kg", "ft³/lb"},
    {"Specific volume of saturated water", "m³/kg", "m³/kg", "ft³/lb"},
    {"Specific volume of saturated vapor", "m³/kg", "m³/kg", "ft³/lb"},
    {"Specific volume of moist air", "m³/(kg dry air)", "m³/(kg dry air)", "ft³/(lb dry air)"},
    {"Specific density of dry air", "(kg dry air)/m³", "(kg dry air)/m³", "(lb dry air)/ft³"},
    {"Specific density of saturated ice", "kg/m³", "kg/m³", "lb/ft³"},
    {"Specific density of saturated water", "kg/m³", "kg/m³", "lb/ft³"},
    {"Specific density of saturated vapor", "kg/m³", "kg/m³", "lb/ft³"},
    // Dm is kilograms of dry air per cubic metre of moist air (the reciprocal of Vm), so its unit
    // names dry air, as Da's does.
    {"Specific density of moist air", "(kg dry air)/m³", "(kg dry air)/m³", "(lb dry air)/ft³"},
    {"Specific enthalpy of dry air", "kJ/(kg dry air)", "kJ/(kg dry air)", "Btu/(lb dry air)"},
    {"Specific enthalpy of saturated ice", "kJ/kg", "kJ/kg", "Btu/lb"},
    {"Specific enthalpy of saturated water", "kJ/kg", "kJ/kg", "Btu/lb"},
    {"Specific enthalpy of saturated vapor", "kJ/kg", "kJ/kg", "Btu/lb"},
    {"Specific enthalpy of moist air", "kJ/(kg dry air)", "kJ/(kg dry air)", "Btu/(lb dry air)"},
    {"Specific entropy of dry air", "kJ/(kg dry air·K)", "kJ/(kg dry air·K)", "Btu/(lb dry air·°F)"},
    {"Specific entropy of saturated ice", "kJ/(kg·K)", "kJ/(kg·K)", "Btu/(lb·°F)"},
    {"Specific entropy of saturated water", "kJ/(kg·K)", "kJ/(kg·K)", "Btu/(lb·°F)"},
    {"Specific entropy of saturated vapor", "kJ/(kg·K)", "kJ/(kg·K)", "Btu/(lb·°F)"},
    {"Specific entropy of moist air", "kJ/(kg dry air·K)", "kJ/(kg dry air·K)", "Btu/(lb dry air·°F)"},
}};

const PropertyText& PropertyTextAt(int index) {
    // The index must lie in 1 to kPropertyCount, as operator[] does no range check.
    return kPropertyTexts[static_cast<std::size_t>(index - 1)];
}

const char* PropertyUnit(int index, UnitSystem system, bool raw) {
    const PropertyText& text = PropertyTextAt(index);
    // English is tested first, so raw has no effect there. For the pressure, index 4, the result
    // is "psi" in English whatever raw says, and in SI "MPa" with raw or "bar" without.
    if (system == UnitSystem::English)
        return text.englishUnit;
    return raw ? text.siRawUnit : text.siUnit;
}

const char* UnitSystemName(UnitSystem system) {
    return system == UnitSystem::SI ? "SI" : "English";
}

} // namespace cli
