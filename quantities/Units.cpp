/*
 * Holds one table with a row for each unit and answers the questions about units from it:
 * conversion to and from SI, lookup by spelling, lists for messages, and the unit system. A unit's
 * enum value is its row number, and the rows of a kind lie side by side; a compile-time check
 * enforces both, because UnitOf indexes by the first and UnitsOfKind cuts its span by the second.
 * ToSI and FromSI work from the offset and factors of the row, so a new unit needs a row rather
 * than new code. A second table gives each input quantity its kind and its usual SI and English
 * units.
 */
#include "quantities/Units.h"

#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"
#include "quantities/NumberText.h"

#include <algorithm>
#include <cctype>

namespace quantities {

namespace {

using K = UnitKind;
using F = UnitFamily;
using U = InputUnit;

// Definitions of the units beyond the record's own factors.
constexpr double kPaPerMPa = 1e6;
// Used as a divisor: 101.325 kPa / 1000 is 0.101325 MPa.
constexpr double kKPaPerMPa = 1e3;
// Serves both hPa and mbar, which are the same size: 1013.25 / 10,000 is 0.101325 MPa.
constexpr double kHPaPerMPa = 1e4;           // also mbar
// This one and the next are MPa per unit, the other way round from those above, so their rows
// multiply, and perSI is the reciprocal.
constexpr double kMPaPerAtm = 0.101325;      // the standard atmosphere, 101.325 kPa
// For example, 29.92 inHg gives about 0.10132 MPa.
constexpr double kMPaPerInHg = 0.003386389;  // inch of mercury at 0 °C, 3,386.389 Pa
// 10 g/kg is a humidity ratio of 0.01.
constexpr double kGramsPerKilogram = 1000.0; // g/kg per kg/kg
// 70 gr/lb is a humidity ratio of 0.01, the same as 10 g/kg.
constexpr double kGrainsPerPound = 7000.0;   // gr/lb per lb/lb: 7,000 grains make a pound
// Shared by enthalpy and entropy, whose SI units here are kJ/kg and kJ/(kg·K).
constexpr double kJoulesPerKilojoule = 1000.0;
// Fahrenheit and Rankine degrees have the same size, so the two rows share this factor and differ
// in their offset.
constexpr double kFahrenheitPerKelvin = units::kKelvinToFahrenheit; // also R per K

// Four null pointers, for units without further spellings. Spells skips null entries, which also
// covers the rows that name fewer than four aliases.
constexpr std::array<const char*, 4> kNone{};

} // namespace

// clang-format off
constexpr std::array<UnitInfo, 33> kUnits = {{
    // unit          kind                  family      symbol   text  label (the window)  aliases                                              offset                    scale                          divides  perSI
    {U::Celsius,     K::Temperature,       F::SI,      "C",     "°C", "°C",      {"degC"},                                             units::kZeroCelsiusK,     1.0,                           false,   1.0},
    {U::Kelvin,      K::Temperature,       F::SI,      "K",     "K", "K",       kNone,                                                0.0,                      1.0,                           false,   1.0},
    {U::Fahrenheit,  K::Temperature,       F::English, "F",     "°F", "°F",      {"degF"},                                             units::kFahrenheitOffset, units::kFahrenheitToKelvin,    false,   kFahrenheitPerKelvin},
    {U::Rankine,     K::Temperature,       F::English, "R",     "R", "R",       {"°R", "degR"},                                       0.0,                      units::kFahrenheitToKelvin,    false,   kFahrenheitPerKelvin},
    {U::Percent,     K::RelativeHumidity,  F::Both,    "%",     "%", "%",       kNone,                                                0.0,                      100.0,                         true,    100.0},
    {U::Fraction,    K::RelativeHumidity,  F::Both,    "1",     "dimensionless", "1 (fraction)", {"fraction"},                                   0.0,                      1.0,                           false,   1.0},
    {U::KgPerKg,     K::HumidityRatio,     F::SI,      "kg/kg", "kg/kg", "kg/kg",   {"(kg moisture)/(kg dry air)"},                       0.0,                      1.0,                           false,   1.0},
    {U::GPerKg,      K::HumidityRatio,     F::SI,      "g/kg",  "g/kg", "g/kg",    kNone,                                                0.0,                      kGramsPerKilogram,             true,    kGramsPerKilogram},
    {U::LbPerLb,     K::HumidityRatio,     F::English, "lb/lb", "lb/lb", "lb/lb",   {"(lb moisture)/(lb dry air)"},                       0.0,                      1.0,                           false,   1.0},
    {U::GrPerLb,     K::HumidityRatio,     F::English, "gr/lb", "gr/lb", "gr/lb",   {"grains/lb", "grain/lb"},                            0.0,                      kGrainsPerPound,               true,    kGrainsPerPound},
    {U::Ratio,       K::HumidityRatio,     F::Both,    "",      "", "",        kNone,                                                0.0,                      1.0,                           false,   1.0},
    {U::Bar,         K::Pressure,          F::SI,      "bar",   "bar", "bar",     kNone,                                                0.0,                      units::kBarPerMPa,             true,    units::kBarPerMPa},
    {U::MPa,         K::Pressure,          F::SI,      "MPa",   "MPa", "MPa",     kNone,                                                0.0,                      1.0,                           false,   1.0},
    {U::KPa,         K::Pressure,          F::SI,      "kPa",   "kPa", "kPa",     kNone,                                                0.0,                      kKPaPerMPa,                    true,    kKPaPerMPa},
    {U::HPa,         K::Pressure,          F::SI,      "hPa",   "hPa", "hPa",     kNone,                                                0.0,                      kHPaPerMPa,                    true,    kHPaPerMPa},
    {U::Mbar,        K::Pressure,          F::SI,      "mbar",  "mbar", "mbar",    kNone,                                                0.0,                      kHPaPerMPa,                    true,    kHPaPerMPa},
    {U::Pa,          K::Pressure,          F::SI,      "Pa",    "Pa", "Pa",      kNone,                                                0.0,                      kPaPerMPa,                     true,    kPaPerMPa, false},
    {U::Atm,         K::Pressure,          F::Both,    "atm",   "atm", "atm",     kNone,                                                0.0,                      kMPaPerAtm,                    false,   1.0 / kMPaPerAtm},
    {U::Psi,         K::Pressure,          F::English, "psi",   "psi", "psi",     kNone,                                                0.0,                      units::kPsiToMPa,              false,   units::kMPaToPsi},
    {U::InHg,        K::Pressure,          F::English, "inHg",  "inHg", "inHg",    kNone,                                                0.0,                      kMPaPerInHg,                   false,   1.0 / kMPaPerInHg},
    {U::JPerKg,      K::SpecificEnthalpy,  F::SI,      "J/kg",  "J/kg", "J/kg",    kNone,                                                0.0,                      kJoulesPerKilojoule,           true,    kJoulesPerKilojoule, false},
    {U::KJPerKg,     K::SpecificEnthalpy,  F::SI,      "kJ/kg", "kJ/kg", "kJ/kg",   kNone,                                                0.0,                      1.0,                           false,   1.0},
    {U::BtuPerLb,    K::SpecificEnthalpy,  F::English, "Btu/lb", "Btu/lb", "Btu/lb", kNone,                                                0.0,                      units::kBtuPerLbToKJPerKg,     false,   units::kKJPerKgToBtuPerLb},
    {U::JPerKgK,     K::SpecificEntropy,   F::SI,      "J/kgK", "J/kgK", "J/(kg·K)",   {"J/(kgK)", "J/(kg·K)", "J/kg/K"},                    0.0,                      kJoulesPerKilojoule,           true,    kJoulesPerKilojoule},
    {U::KJPerKgK,    K::SpecificEntropy,   F::SI,      "kJ/kgK", "kJ/kgK", "kJ/(kg·K)", {"kJ/(kgK)", "kJ/(kg·K)", "kJ/kg/K"},                 0.0,                      1.0,                           false,   1.0},
    {U::BtuPerLbF,   K::SpecificEntropy,   F::English, "Btu/lbF", "Btu/lbF", "Btu/(lb·°F)", {"Btu/(lbF)", "Btu/(lb·°F)", "Btu/lb°F"},           0.0,                      units::kBtuPerLbFToKJPerKgK,   false,   units::kKJPerKgKToBtuPerLbF},
    {U::M3PerKg,     K::SpecificVolume,    F::SI,      "m3/kg", "m3/kg", "m³/kg",   {"m³/kg"},                                            0.0,                      1.0,                           false,   1.0},
    {U::Ft3PerLb,    K::SpecificVolume,    F::English, "ft3/lb", "ft3/lb", "ft³/lb", {"ft³/lb"},                                           0.0,                      units::kFt3PerLbToM3PerKg,     false,   units::kM3PerKgToFt3PerLb},
    {U::KgPerM3,     K::Density,           F::SI,      "kg/m3", "kg/m3", "kg/m³",   {"kg/m³"},                                            0.0,                      1.0,                           false,   1.0},
    {U::LbPerFt3,    K::Density,           F::English, "lb/ft3", "lb/ft3", "lb/ft³", {"lb/ft³"},                                           0.0,                      units::kLbPerFt3ToKgPerM3,     false,   units::kKgPerM3ToLbPerFt3},
    {U::AltitudeM,   K::Altitude,          F::Both,    "m",     "m", "m",       kNone,                                                0.0,                      1.0,                           false,   1.0},
    {U::AltitudeFt,  K::Altitude,          F::Both,    "ft",    "ft", "ft",      kNone,                                                0.0,                      atmosphere::kMetresPerFoot,    false,   1.0 / atmosphere::kMetresPerFoot},
    {U::One,         K::Dimensionless,     F::Both,    "1",     "dimensionless", "1", {"fraction"},                                   0.0,                      1.0,                           false,   1.0},
}};

// Gives for each quantity its kind, then a unit for SI and one for English; RH has percent in
// both. UnitsOfQuantity indexes by the enum's value, so the rows must stay in the order of
// InputQuantity.
const std::array<QuantityUnits, 9> kQuantityUnits = {{
    {InputQuantity::Tdb, K::Temperature,      U::Celsius,  U::Fahrenheit},
    {InputQuantity::Twb, K::Temperature,      U::Celsius,  U::Fahrenheit},
    {InputQuantity::Tdp, K::Temperature,      U::Celsius,  U::Fahrenheit},
    {InputQuantity::RH,  K::RelativeHumidity, U::Percent,  U::Percent},
    {InputQuantity::W,   K::HumidityRatio,    U::KgPerKg,  U::LbPerLb},
    {InputQuantity::h,   K::SpecificEnthalpy, U::KJPerKg,  U::BtuPerLb},
    {InputQuantity::s,   K::SpecificEntropy,  U::KJPerKgK, U::BtuPerLbF},
    {InputQuantity::v,   K::SpecificVolume,   U::M3PerKg,  U::Ft3PerLb},
    {InputQuantity::P,   K::Pressure,         U::Bar,      U::Psi},
}};
// clang-format on

namespace {

// Each row sits at the place of its unit, and the units of a kind are neighbours (UnitsOfKind).
constexpr bool TableInOrder() {
    // The row number has to equal the enum value, or UnitOf would return the data of another unit.
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        if (static_cast<std::size_t>(kUnits[i].unit) != i)
            return false;
        // Looks for a kind that comes back after a gap: row j has the kind of row i while the row
        // before j does not. With kinds A, B, A this fails at i = 0, j = 2. Starting at i + 2 is
        // enough, since direct neighbours have no gap between them.
        for (std::size_t j = i + 2; j < kUnits.size(); ++j)
            if (kUnits[j].kind == kUnits[i].kind && kUnits[j - 1].kind != kUnits[i].kind)
                return false;
    }
    return true;
}
// Makes a misplaced row a build error instead of a wrong conversion at run time.
static_assert(TableInOrder());

} // namespace

// There is no bounds check, so unit must be one of the enumerators. The reference points into the
// constant table and stays valid.
const UnitInfo& UnitOf(InputUnit unit) {
    return kUnits[static_cast<std::size_t>(unit)];
}

// Adds the offset first and scales afterwards: 68 °F becomes (68 + 459.67) × 5/9 = 293.15 K.
// Relative humidity comes out as a fraction here, 50 % as 0.5, whereas ToSolverUnits gives the
// solvers percent.
double ToSI(InputUnit unit, double x) {
    const UnitInfo& u = UnitOf(unit);
    // No offset is no addition: −0 stays −0, as a plain multiplication keeps it.
    const double shifted = u.offset == 0.0 ? x : x + u.offset;
    // Dividing by an exact factor such as 10 rounds once, while multiplying by 0.1 would bring in
    // the rounding of 0.1 as well. The row's flag says which operation its scale is meant for.
    return u.divides ? shifted / u.scale : shifted * u.scale;
}

double FromSI(InputUnit unit, double si) {
    const UnitInfo& u = UnitOf(unit);
    // No test for a zero offset is needed, because subtracting 0 leaves even −0 unchanged. perSI
    // is stored in the row, so this direction is a multiplication for every unit.
    return si * u.perSI - u.offset;
}

namespace {

// The size test keeps std::equal from reading past b. tolower needs the cast because the bytes of
// "°" or "³" can be negative as char.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A text counts if it equals the symbol, the printed text or an alias, with case ignored. The
// empty text matches the bare humidity ratio, whose symbol is empty.
bool Spells(const UnitInfo& u, std::string_view text) {
    if (EqualsIgnoringCase(text, u.symbol) || EqualsIgnoringCase(text, u.text))
        return true;
    return std::any_of(u.aliases.begin(), u.aliases.end(), [&](const char* alias) {
        return alias != nullptr && EqualsIgnoringCase(text, alias);
    });
}

} // namespace

// Returns a view into the table from the first row of the kind to the next row of another kind.
// This finds all units of the kind because TableInOrder keeps them together. A kind without rows
// would give an empty span.
std::span<const UnitInfo> UnitsOfKind(UnitKind kind) {
    const auto first =
        std::find_if(kUnits.begin(), kUnits.end(), [&](const UnitInfo& u) { return u.kind == kind; });
    const auto last = std::find_if(first, kUnits.end(), [&](const UnitInfo& u) { return u.kind != kind; });
    return {first, last};
}

// Searching within one kind settles spellings that several kinds share: "1" is Fraction for a
// relative humidity and One for a dimensionless number. An empty spelling finds Ratio for a
// humidity ratio and nothing for the other kinds.
std::optional<InputUnit> FindUnit(UnitKind kind, std::string_view spelling) {
    spelling = Trim(spelling);
    for (const UnitInfo& u : UnitsOfKind(kind))
        if (Spells(u, spelling))
            return u.unit;
    return std::nullopt;
}

std::optional<InputUnit> FindUnitOfAnyKind(std::string_view spelling) {
    spelling = Trim(spelling);
    // Without this test an empty text would match the bare humidity ratio.
    if (spelling.empty())
        return std::nullopt;
    // The first row in table order wins, so "1", "dimensionless" and "fraction" give the relative
    // humidity's Fraction, not One. Where the kind is known, FindUnit is the exact way.
    for (const UnitInfo& u : kUnits)
        if (Spells(u, spelling))
            return u.unit;
    return std::nullopt;
}

// The texts carry their article, so they fit straight into a sentence.
const char* KindName(UnitKind kind) {
    switch (kind) {
    case K::Temperature:
        return "a temperature";
    case K::RelativeHumidity:
        return "a relative humidity";
    case K::HumidityRatio:
        return "a humidity ratio";
    case K::Pressure:
        return "a pressure";
    case K::Altitude:
        return "an altitude";
    case K::SpecificEnthalpy:
        return "an enthalpy";
    case K::SpecificEntropy:
        return "an entropy";
    case K::SpecificVolume:
        return "a specific volume";
    case K::Density:
        return "a density";
    case K::Dimensionless:
        return "a dimensionless number";
    }
    return "";
}

std::string UnitListOf(UnitKind kind) {
    std::string list;
    for (const UnitInfo& u : UnitsOfKind(kind)) {
        // The bare humidity ratio has an empty symbol and would leave a blank item. For that kind
        // the list reads "kg/kg, g/kg, lb/lb, gr/lb".
        if (u.symbol[0] == '\0')
            continue;
        list += list.empty() ? "" : ", ";
        list += u.symbol;
    }
    return list;
}

// Collects the symbols of one family in table order, leaving out the kinds that are not among the
// input quantities. For English this gives "F, R, lb/lb, gr/lb, psi, inHg, Btu/lb, Btu/lbF,
// ft3/lb".
std::string FamilyUnitList(UnitFamily family) {
    std::string list;
    for (const UnitInfo& u : kUnits) {
        if (u.family != family || u.kind == K::Density || u.kind == K::Dimensionless || u.kind == K::Altitude)
            continue;
        list += list.empty() ? "" : ", ";
        list += u.symbol;
    }
    return list;
}

// q must be one of the nine input quantities, as its value is used as the index unchecked.
const QuantityUnits& UnitsOfQuantity(InputQuantity q) {
    return kQuantityUnits[static_cast<std::size_t>(q)];
}

// An empty result means the unit fits both systems, as % and atm do, so it says nothing about
// which one is meant.
std::optional<UnitSystem> SystemOf(InputUnit unit) {
    switch (UnitOf(unit).family) {
    case F::SI:
        return UnitSystem::SI;
    case F::English:
        return UnitSystem::English;
    case F::Both:
        break;
    }
    return std::nullopt;
}

} // namespace quantities
