// The input page's unit lists, filled from the unit table: each entry shows the unit's label and
// carries the unit itself, so reading a list never depends on the position of an entry.
#pragma once

#include "quantities/Units.h"

class QComboBox;

/// Fills `combo` with the units of `kind` in a unit system: `first` (the system's default) first,
/// then the kind's other units of that system and those that go with both, in the table's order.
void FillUnitList(QComboBox* combo, quantities::UnitKind kind, bool english, quantities::InputUnit first);
/// Appends one unit to `combo`, shown as `text` (its label when empty).
void AddUnitEntry(QComboBox* combo, quantities::InputUnit unit, const char* text = nullptr);
/// The unit of the current entry of `combo`, or `fallback` when it has none (an empty list).
quantities::InputUnit SelectedUnit(const QComboBox* combo, quantities::InputUnit fallback);
