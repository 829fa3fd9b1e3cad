// How a property value becomes the text of a table cell, and which values a table shows at all.
// The property table, the output tables, printing and copying all go through these functions.
#pragma once

#include <QString>

/// Text of a value: "RANGE" for NOT_COMPUTED and for a value that is not a finite number, otherwise C's "%g"
/// (six significant digits, trailing zeros dropped) with a point as the decimal separator whatever the
/// locale.
QString CellText(double value);

/// The value of the property with that record index (1…35) of an SI record as it is displayed:
/// temperatures (rows 1 to 3) from K to °C, pressures (rows 4 to 7) from MPa to bar, everything
/// else as stored. NOT_COMPUTED stays NOT_COMPUTED.
double DisplayValueSI(int index, double value);

/// True when the property with that record index belongs to the condensed phase that cannot
/// exist at the dry-bulb temperature tdb (as stored: K, or °F when english): at or above the
/// freezing point (273.15 K, 32 °F) the saturated-ice rows 17, 22, 27, 32, below it the
/// saturated-water rows 18, 23, 28, 33. Such cells show "N/A".
bool IsPhaseNotApplicable(int index, double tdb, bool english);

/// The text "N/A" of such a cell.
inline constexpr const char* kNotApplicableText = "N/A";
/// The text of a NOT_COMPUTED value.
inline constexpr const char* kRangeText = "RANGE";
