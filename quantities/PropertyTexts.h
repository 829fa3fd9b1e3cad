// Names and unit texts of the 35 properties as tavrel-calc, the window's export and Python write them: the
// rows of the engine's property table (kProperties), in the unit system asked for.
#pragma once

#include "engine/MoistAirProperties.h"

namespace quantities {

/// The unit system of a state: SI (K or °C, MPa or bar, kg, m³, kJ) or English (°F, psi, lb, ft³, Btu).
enum class UnitSystem { SI, English };

/// The row of a property by 1-based record index (its name, symbol and units).
const PropertyInfo& PropertyTextAt(int index);

/// The unit text of a property: raw selects the engine's units (K, MPa) in SI.
const char* PropertyUnit(int index, UnitSystem system, bool raw);

/// "SI" or "English".
const char* UnitSystemName(UnitSystem system);

} // namespace quantities
