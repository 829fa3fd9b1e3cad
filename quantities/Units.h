// The one table of units: for every unit a value can be read or written in, its kind, its spellings,
// its unit system and its factor and offset to the engine's SI unit of that kind (K, MPa, RH as a
// fraction, kg/kg, kJ/kg, kJ/(kg·K), m³/kg, kg/m³). Every conversion between a user's unit and the
// engine goes through ToSI and FromSI on a row of this table: the window, tavrel-calc and Python.
//
// The factors of the English units of the record (°F, psi, ft³/lb, lb/ft³, Btu/lb, Btu/(lb·°F)) are
// the engine's own (engine/UnitConversion.h), which the record conversion uses too, so a value read
// in psi and a record converted to psi agree. The other factors are the units' definitions.
#pragma once

#include "engine/InputQuantity.h"
#include "quantities/PropertyTexts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quantities {

/// What a unit measures. Units of one kind convert into each other.
enum class UnitKind {
    Temperature,      ///< SI: K
    RelativeHumidity, ///< SI: a fraction 0…1
    HumidityRatio,    ///< SI: kg water per kg dry air
    Pressure,         ///< SI: MPa
    Altitude,         ///< m above sea level; the pressure of the standard atmosphere there
    SpecificEnthalpy, ///< SI: kJ/kg
    SpecificEntropy,  ///< SI: kJ/(kg·K)
    SpecificVolume,   ///< SI: m³/kg
    Density,          ///< SI: kg/m³
    Dimensionless,    ///< fractions of the record: no unit
};

/// The units, in the order of kUnits. Ratio is a humidity ratio written without a unit (the same
/// number in kg/kg and lb/lb).
enum class InputUnit {
    Celsius,
    Kelvin,
    Fahrenheit,
    Rankine,
    Percent,
    Fraction,
    KgPerKg,
    GPerKg,
    LbPerLb,
    GrPerLb,
    Ratio,
    Bar,
    MPa,
    KPa,
    HPa,
    Mbar,
    Pa,
    Atm,
    Psi,
    InHg,
    JPerKg,
    KJPerKg,
    BtuPerLb,
    JPerKgK,
    KJPerKgK,
    BtuPerLbF,
    M3PerKg,
    Ft3PerLb,
    KgPerM3,
    LbPerFt3,
    AltitudeM,
    AltitudeFt,
    One, ///< a dimensionless value
};

/// The unit system a unit belongs to. Both: %, a bare ratio, atm, an altitude and the like, which
/// go with SI and English inputs alike.
enum class UnitFamily { SI, English, Both };

/// One unit. From the unit to SI: si = (x + offset) × scale, or (x + offset) / scale where
/// `divides` (bar / 10 and the like, as the window has always converted). From SI to the unit:
/// x = si × perSI − offset.
struct UnitInfo {
    InputUnit unit;
    UnitKind kind;
    UnitFamily family;
    const char* symbol; ///< how it is written on the command line and in CSV headers: "C", "kPa"
    const char* text;   ///< how it is printed: "°C", "kPa", "m3/kg"
    const char* label;  ///< how the window's unit lists show it: "°C", "kPa", "m³/kg", "kJ/(kg·K)"
    std::array<const char*, 4> aliases; ///< other accepted spellings (case is ignored), or null
    double offset;
    double scale;
    bool divides;
    double perSI;
    /// Offered in the window's unit lists, whose inputs take five whole digits: not Pa (101,325 at
    /// sea level) nor J/kg (enthalpies beyond 100 kJ/kg).
    bool inWindow = true;
};

/// Every unit, in the order of InputUnit.
extern const std::array<UnitInfo, 33> kUnits;

/// The row of a unit.
const UnitInfo& UnitOf(InputUnit unit);

/// A value in `unit` in the SI unit of its kind. An altitude is not converted here (see
/// StateInput's ToSolverUnits): ToSI gives metres.
double ToSI(InputUnit unit, double x);
/// An SI value in `unit`.
double FromSI(InputUnit unit, double si);

/// The unit of `kind` spelled `spelling` (its symbol, text or an alias; case and blanks around it
/// ignored); nothing when the kind has no such unit.
std::optional<InputUnit> FindUnit(UnitKind kind, std::string_view spelling);
/// The first unit of any kind spelled so, to say which kind a misplaced unit belongs to.
std::optional<InputUnit> FindUnitOfAnyKind(std::string_view spelling);
/// What a kind is called in messages: "a temperature", "a pressure", ...
const char* KindName(UnitKind kind);
/// "Pa, kPa, hPa, mbar, bar, MPa, atm, psi, inHg": the symbols of a kind's units.
std::string UnitListOf(UnitKind kind);

/// The symbols of a family's units of the state's inputs (temperature to specific volume), e.g.
/// "F, R, lb/lb, gr/lb, psi, inHg, Btu/lb, Btu/lbF, ft3/lb" for English.
std::string FamilyUnitList(UnitFamily family);

/// The kind and the default units of an input quantity.
struct QuantityUnits {
    InputQuantity quantity;
    UnitKind kind;
    InputUnit siDefault;      ///< the unit the window and the help lead with in SI
    InputUnit englishDefault; ///< and in English units
};
/// The nine input quantities in the order of InputQuantity.
extern const std::array<QuantityUnits, 9> kQuantityUnits;
const QuantityUnits& UnitsOfQuantity(InputQuantity q);

/// The units an input quantity can be given in (its kind's units), in the table's order.
std::span<const UnitInfo> UnitsOfKind(UnitKind kind);

/// The unit system of a unit's family; nothing for Both.
std::optional<UnitSystem> SystemOf(InputUnit unit);

} // namespace quantities
