/*
 * Thin lookups over the engine's property table that choose among its three unit texts.
 */
#include "quantities/PropertyTexts.h"

namespace quantities {

const PropertyInfo& PropertyTextAt(int index) {
    return PropertyAt(index);
}

const char* PropertyUnit(int index, UnitSystem system, bool raw) {
    const PropertyInfo& p = PropertyAt(index);
    // raw matters only in SI; English has one text.
    if (system == UnitSystem::English)
        return p.englishUnit;
    return raw ? p.siRawUnit : p.siUnit;
}

const char* UnitSystemName(UnitSystem system) {
    return system == UnitSystem::SI ? "SI" : "English";
}

} // namespace quantities
