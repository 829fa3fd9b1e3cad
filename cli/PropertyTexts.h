// Names and unit texts of the 35 properties as tavrel-calc prints them (English, UTF-8).
#pragma once

#include "engine/MoistAirProperties.h"

#include <array>

namespace cli {

/// The unit system of a state: SI (K or °C, MPa or bar, kg, m³, kJ) or English (°F, psi, lb, ft³, Btu).
enum class UnitSystem { SI, English };

/// Display texts of one property, by record index.
struct PropertyText {
    const char* name;        ///< what the property is, e.g. "Dry bulb temperature"
    const char* siUnit;      ///< SI unit as shown: temperatures in °C, pressures in bar
    const char* siRawUnit;   ///< SI unit as the engine holds it: K, MPa
    const char* englishUnit; ///< English unit (shown and held alike)
};

/// The 35 properties in record order (element i is record index i + 1).
extern const std::array<PropertyText, kPropertyCount> kPropertyTexts;

/// The text of a property by 1-based record index.
const PropertyText& PropertyTextAt(int index);

/// The unit text of a property: raw selects the engine's units (K, MPa) in SI.
const char* PropertyUnit(int index, UnitSystem system, bool raw);

/// "SI" or "English".
const char* UnitSystemName(UnitSystem system);

} // namespace cli
