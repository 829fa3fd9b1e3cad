// How a property value becomes the text of a table cell, and which values a table shows at all.
// The property table, the output tables, printing and copying all go through these functions,
// which are the quantities layer's (quantities::ValueText, the engine's property table), as QStrings.
#pragma once

#include "engine/UnitConversion.h"
#include "quantities/Output.h"

#include <QString>

/// Text of a value: "RANGE" for NOT_COMPUTED and for a value that is not a finite number, otherwise C's "%g"
/// (six significant digits, trailing zeros dropped) with a point as the decimal separator whatever the
/// locale.
QString CellText(double value);

/// The value of the property with that record index (1…35) of an SI record as it is displayed:
/// temperatures from K to °C, pressures from MPa to bar, everything else as stored.
/// NOT_COMPUTED stays NOT_COMPUTED.
inline double DisplayValueSI(int index, double value) {
    return units::DisplayValueSI(index, value);
}

/// True when the property with that record index belongs to the condensed phase that cannot
/// exist at the dry-bulb temperature tdb (as stored: K, or °F when english). Such cells show "N/A".
inline bool IsPhaseNotApplicable(int index, double tdb, bool english) {
    return units::IsAbsentPhase(index, tdb, english);
}

/// The text "N/A" of such a cell.
using quantities::kNotApplicableText;
/// The text of a NOT_COMPUTED value.
using quantities::kRangeText;
