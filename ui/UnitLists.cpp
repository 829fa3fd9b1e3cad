/*
 * Fills unit combo boxes and reads the choice back, with each entry carrying its InputUnit as an
 * integer in the item data, so the shown text can change freely.
 */
#include "ui/UnitLists.h"

#include <QComboBox>

using quantities::InputUnit;
using quantities::UnitFamily;
using quantities::UnitInfo;

void AddUnitEntry(QComboBox* combo, InputUnit unit, const char* text) {
    if (!combo)
        return;
    combo->addItem(QString::fromUtf8(text ? text : quantities::UnitOf(unit).label), static_cast<int>(unit));
}

void FillUnitList(QComboBox* combo, quantities::UnitKind kind, bool english, InputUnit first) {
    if (!combo)
        return;
    AddUnitEntry(combo, first);
    const UnitFamily own = english ? UnitFamily::English : UnitFamily::SI;
    // The first unit is already at the top, whatever its family, so it is skipped here to avoid a
    // second entry.
    for (const UnitInfo& u : quantities::UnitsOfKind(kind)) {
        // A humidity ratio without a unit is the command line's shorthand, not a list entry.
        if (u.unit == first || u.symbol[0] == '\0' || !u.inWindow)
            continue;
        if (u.family == own || u.family == UnitFamily::Both)
            AddUnitEntry(combo, u.unit);
    }
}

InputUnit SelectedUnit(const QComboBox* combo, InputUnit fallback) {
    if (!combo || combo->currentIndex() < 0)
        return fallback;
    const QVariant data = combo->currentData();
    // An entry added without item data also yields the fallback.
    return data.isValid() ? static_cast<InputUnit>(data.toInt()) : fallback;
}
