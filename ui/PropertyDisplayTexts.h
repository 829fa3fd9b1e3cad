// The property table's display texts, taken from the engine's property table (kProperties): for
// each of the 35 properties the name shown to users with its symbol, and its unit text in SI and
// in English units.
#pragma once

#include "engine/MoistAirProperties.h"

struct PropertyDisplayText {
    const char* name;        ///< "Dry bulb temperature [Tdb]" (UTF-8)
    const char* unitSI;      ///< unit as displayed in SI: temperatures in °C, pressures in bar
    const char* unitEnglish; ///< unit in English units: °F, psi, ft³/lb, ...
};

/// The display texts of the property with that 1-based record index (1…35).
const PropertyDisplayText& PropertyTexts(int index);
