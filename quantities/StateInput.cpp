/*
 * Turns inputs given as a name, a number and a unit into the three SI values a solver takes, and a
 * solver's refusal back into a message in the user's units. Names and units are parsed first;
 * MakeInputLayout then checks the set, picks the solver and fixes the order of the inputs.
 * ToSolverUnits and the message functions rely on that order: values[i] belongs to
 * layout.inputs[i], with P last. Parsing and layout failures come back as an empty optional plus
 * an error text. The functions keep no state of their own and share constant tables of spellings.
 */
#include "quantities/StateInput.h"

#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"
#include "quantities/BatchInput.h"
#include "quantities/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

namespace quantities {

namespace {

// What each input is, for messages ("the dry-bulb temperature"), by InputQuantity.
constexpr std::array<const char*, 9> kMeanings = {
    "the dry-bulb temperature",   "the wet-bulb temperature",
    "the dew-point temperature",  "the relative humidity",
    "the humidity ratio",         "the enthalpy per kg dry air",
    "the entropy per kg dry air", "the specific volume per kg dry air",
    "the total pressure",
};

// The enum's value is the index and is not checked, so the nine texts must stay in the order of
// InputQuantity.
const char* Meaning(InputKind kind) {
    return kMeanings[static_cast<std::size_t>(kind)];
}

// Compares byte by byte, so "°" matches when its UTF-8 bytes do. The sizes are tested first
// because std::equal reads as far into b as a is long. The casts are needed because tolower is
// undefined for a negative char, which a UTF-8 byte can be.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Pairs one accepted text with its unit. Several rows may lead to the same unit, as "C", "°C" and
// "degC" do; the first match in the table of the input's kind wins.
struct UnitSpelling {
    const char* text;
    InputUnit unit;
};

// Accepted spellings, compared without regard to case. "°" is UTF-8 (C2 B0).
constexpr UnitSpelling kTemperatureSpellings[] = {
    {"C", InputUnit::Celsius},       {"°C", InputUnit::Celsius},   {"degC", InputUnit::Celsius},
    {"K", InputUnit::Kelvin},        {"F", InputUnit::Fahrenheit}, {"°F", InputUnit::Fahrenheit},
    {"degF", InputUnit::Fahrenheit},
};
// There is no row for an empty text, so RH without a unit is refused: a bare 0.5 could mean half a
// percent or a half.
constexpr UnitSpelling kRHSpellings[] = {{"%", InputUnit::Percent}, {"dimensionless", InputUnit::Fraction}};
// Both units carry the same number, yet they stay separate because SystemOfUnit counts kg/kg as SI
// and lb/lb as English.
constexpr UnitSpelling kWSpellings[] = {{"kg/kg", InputUnit::KgPerKg},
                                        {"lb/lb", InputUnit::LbPerLb},
                                        {"(kg moisture)/(kg dry air)", InputUnit::KgPerKg},
                                        {"(lb moisture)/(lb dry air)", InputUnit::LbPerLb}};
// Since case is ignored, "mpa" and "MPA" also mean megapascals.
constexpr UnitSpelling kPressureSpellings[] = {
    {"bar", InputUnit::Bar}, {"MPa", InputUnit::MPa}, {"psi", InputUnit::Psi}};
// Kept apart from the pressure units so that m and ft are taken for Z but refused for P.
// ParseInputUnit searches this table a second time to explain such a refusal.
constexpr UnitSpelling kAltitudeSpellings[] = {{"m", InputUnit::AltitudeM}, {"ft", InputUnit::AltitudeFt}};
constexpr UnitSpelling kEnthalpySpellings[] = {{"kJ/kg", InputUnit::KJPerKg},
                                               {"Btu/lb", InputUnit::BtuPerLb}};
// The dot and the degree sign are compared as UTF-8 bytes, so a spelling with another dot
// character needs its own row.
constexpr UnitSpelling kEntropySpellings[] = {
    {"kJ/kgK", InputUnit::KJPerKgK},       {"kJ/(kgK)", InputUnit::KJPerKgK},
    {"kJ/(kg·K)", InputUnit::KJPerKgK},    {"kJ/kg/K", InputUnit::KJPerKgK},
    {"Btu/lbF", InputUnit::BtuPerLbF},     {"Btu/(lbF)", InputUnit::BtuPerLbF},
    {"Btu/(lb·°F)", InputUnit::BtuPerLbF}, {"Btu/lb°F", InputUnit::BtuPerLbF},
    {"Btu/lb/F", InputUnit::BtuPerLbF},
};
constexpr UnitSpelling kVolumeSpellings[] = {{"m3/kg", InputUnit::M3PerKg},
                                             {"m³/kg", InputUnit::M3PerKg},
                                             {"ft3/lb", InputUnit::Ft3PerLb},
                                             {"ft³/lb", InputUnit::Ft3PerLb}};

// The altitude flag outranks the kind, so it must be set for the pressure input alone;
// ParseInputUnit clears it for the others. The default serves the three temperatures. The spans
// stay valid after the call because the tables have static lifetime.
std::span<const UnitSpelling> SpellingsOf(InputKind kind, bool altitude) {
    if (altitude)
        return kAltitudeSpellings;
    switch (kind) {
    case InputKind::RH:
        return kRHSpellings;
    case InputKind::W:
        return kWSpellings;
    case InputKind::P:
        return kPressureSpellings;
    case InputKind::h:
        return kEnthalpySpellings;
    case InputKind::s:
        return kEntropySpellings;
    case InputKind::v:
        return kVolumeSpellings;
    default:
        return kTemperatureSpellings;
    }
}

// The solver inputs without P, written by hand for the messages of MakeInputLayout; InputNameList
// builds its list from the table instead and includes P.
constexpr const char* kStateInputList = "Tdb, Twb, Tdp, RH, W, h, s, v";
constexpr const char* kAltitudeName = "Z";

bool IsAltitude(InputUnit unit) {
    return unit == InputUnit::AltitudeM || unit == InputUnit::AltitudeFt;
}

// A value in a unit from the solver's SI unit, for ranges.
double FromSolverUnit(InputUnit unit, double x) {
    // The counterpart of ToSolverUnits for one value: 0.101325 MPa becomes 1.01325 bar, and an RH
    // of 50 becomes the fraction 0.5.
    switch (unit) {
    case InputUnit::Celsius:
        return x - units::kZeroCelsiusK;
    case InputUnit::Fahrenheit:
        return units::KelvinToFahrenheit(x);
    case InputUnit::Bar:
        return x * units::kBarPerMPa;
    case InputUnit::Psi:
        return x * units::kMPaToPsi;
    case InputUnit::BtuPerLb:
        return x * units::kKJPerKgToBtuPerLb;
    case InputUnit::BtuPerLbF:
        return x * units::kKJPerKgKToBtuPerLbF;
    case InputUnit::Ft3PerLb:
        return x * units::kM3PerKgToFt3PerLb;
    case InputUnit::Fraction:
        return x / 100.0;
    // Units that are already the solver's pass through. An altitude would too, still as a pressure
    // in MPa, so callers must not ask for one here; RangeText writes altitude ranges separately.
    default:
        return x;
    }
}

} // namespace

const char* InputName(InputKind kind) {
    return InputInfo(kind).symbol;
}

// The unit decides, not the kind: Z and P are the same InputKind, and m or ft is the one trace
// left of a pressure given as an altitude.
const char* InputColumnName(const InputColumn& input) {
    return IsAltitude(input.unit) ? kAltitudeName : InputName(input.kind);
}

bool IsAltitudeName(std::string_view name) {
    return EqualsIgnoringCase(name, kAltitudeName);
}

std::optional<InputKind> InputKindFromName(std::string_view name) {
    // Z yields the same kind as P, so a caller that must tell them apart also asks IsAltitudeName
    // and passes the answer to ParseInputUnit.
    if (IsAltitudeName(name))
        return InputKind::P;
    for (const InputQuantityInfo& info : kInputQuantities)
        if (EqualsIgnoringCase(name, info.symbol))
            return info.quantity;
    return std::nullopt;
}

std::string InputNameList() {
    std::string list;
    for (const InputQuantityInfo& info : kInputQuantities) {
        if (!list.empty())
            list += ", ";
        list += info.symbol;
    }
    return list;
}

// Each text returned here is also accepted by ParseInputUnit for the matching input, with its
// altitude flag set for m and ft. Keep that so when a unit is added, so that printed units can be
// read back.
const char* InputUnitText(InputUnit unit) {
    switch (unit) {
    case InputUnit::Celsius:
        return "°C";
    case InputUnit::Kelvin:
        return "K";
    case InputUnit::Fahrenheit:
        return "°F";
    case InputUnit::Percent:
        return "%";
    case InputUnit::KgPerKg:
        return "kg/kg";
    case InputUnit::LbPerLb:
        return "lb/lb";
    // A bare humidity ratio has no unit text. Messages that need one fill in kg/kg or lb/lb
    // themselves.
    case InputUnit::Ratio:
        return "";
    case InputUnit::Bar:
        return "bar";
    case InputUnit::MPa:
        return "MPa";
    case InputUnit::Psi:
        return "psi";
    case InputUnit::KJPerKg:
        return "kJ/kg";
    case InputUnit::BtuPerLb:
        return "Btu/lb";
    case InputUnit::KJPerKgK:
        return "kJ/kgK";
    case InputUnit::BtuPerLbF:
        return "Btu/lbF";
    case InputUnit::M3PerKg:
        return "m3/kg";
    case InputUnit::Ft3PerLb:
        return "ft3/lb";
    case InputUnit::Fraction:
        return "dimensionless";
    case InputUnit::AltitudeM:
        return "m";
    case InputUnit::AltitudeFt:
        return "ft";
    }
    // Reached just for a value outside the enumerators; the switch has no default, which lets
    // compilers warn about a unit left out.
    return "";
}

// Replaces the two texts that contain a degree sign, so the result is plain ASCII for every unit.
const char* InputUnitSpelling(InputUnit unit) {
    switch (unit) {
    case InputUnit::Celsius:
        return "C";
    case InputUnit::Fahrenheit:
        return "F";
    default:
        return InputUnitText(unit);
    }
}

// Written by hand beside the spelling tables: a unit added to a table must be named here as well,
// or the error messages will not offer it.
std::string ValidUnitsText(InputKind kind) {
    switch (kind) {
    case InputKind::RH:
        return "% (percent) or dimensionless (a fraction 0 to 1)";
    case InputKind::W:
        return "kg/kg (SI), lb/lb (English) or none";
    case InputKind::P:
        return "bar, MPa (SI) or psi (English)";
    case InputKind::h:
        return "kJ/kg (SI) or Btu/lb (English)";
    case InputKind::s:
        return "kJ/kgK (SI) or Btu/lbF (English)";
    case InputKind::v:
        return "m3/kg (SI) or ft3/lb (English)";
    default:
        return "C, K (SI) or F (English)";
    }
}

// Looks the trimmed text up in the table of the input's kind. error is written on failure and left
// as it was on success, so callers should test the optional rather than the text.
std::optional<InputUnit> ParseInputUnit(InputKind kind, std::string_view text, std::string& error,
                                        bool altitude) {
    // The flag has a meaning for the pressure alone; clearing it here keeps a stray true from
    // sending, say, Tdb to the altitude table.
    altitude = altitude && kind == InputKind::P;
    const std::string name = altitude ? kAltitudeName : InputName(kind);
    const std::string valid =
        altitude ? "m or ft (the altitude above sea level, in metres or feet)" : ValidUnitsText(kind);
    text = Trim(text);
    if (text.empty()) {
        // W is the one input that may come without a unit, because its number is the same in kg/kg
        // and lb/lb.
        if (kind == InputKind::W)
            return InputUnit::Ratio;
        error = name + ": the unit is missing; give one of " + valid;
        return std::nullopt;
    }
    for (const UnitSpelling& spelling : SpellingsOf(kind, altitude))
        if (EqualsIgnoringCase(text, spelling.text))
            return spelling.unit;
    error = name + ": unknown unit \"" + std::string(text) + "\"; give one of " + valid;
    // For P=1500m the unit is a known one but belongs to Z, so the message gains a hint on how to
    // write an altitude.
    if (kind == InputKind::P && !altitude)
        for (const UnitSpelling& spelling : kAltitudeSpellings)
            if (EqualsIgnoringCase(text, spelling.text))
                error += "; an altitude is given as Z, e.g. Z=1500m or Z=4921ft";
    return std::nullopt;
}

// An empty result means the unit fits either system, so MakeInputLayout lets it stand beside SI
// and English units alike.
std::optional<UnitSystem> SystemOfUnit(InputUnit unit) {
    switch (unit) {
    case InputUnit::Fahrenheit:
    case InputUnit::LbPerLb:
    case InputUnit::Psi:
    case InputUnit::BtuPerLb:
    case InputUnit::BtuPerLbF:
    case InputUnit::Ft3PerLb:
        return UnitSystem::English;
    case InputUnit::Percent:
    case InputUnit::Ratio:
    case InputUnit::Fraction:
    case InputUnit::AltitudeM:
    case InputUnit::AltitudeFt:
        return std::nullopt;
    // The remaining units are SI. A new unit that is English or fits both systems must be listed
    // above, or it will be taken for SI here.
    default:
        return UnitSystem::SI;
    }
}

// The checks run in a fixed order and the first failure is the one reported: duplicates, too many
// inputs, missing inputs, a pair that fixes no state, mixed units, then the english flag. The
// order of inputs does not matter to the caller, as the layout puts them into the solver's order.
// The pointers refer to the caller's span and are used during the call only; the layout holds
// copies.
std::optional<InputLayout> MakeInputLayout(std::span<const InputColumn> inputs, bool english,
                                           std::string& error) {
    const InputColumn* pressure = nullptr;
    std::vector<const InputColumn*> state;
    for (const InputColumn& input : inputs) {
        // P is compared with the pressure pointer because it is not kept in state, which holds the
        // other kinds.
        const bool twice = (input.kind == InputKind::P && pressure != nullptr) ||
                           std::any_of(state.begin(), state.end(),
                                       [&](const InputColumn* c) { return c->kind == input.kind; });
        // pressure cannot be null here: for kind P, twice is true only when a pressure was already
        // found. P and Z share a kind, so giving both counts as a duplicate and gets its own
        // wording.
        if (twice && input.kind == InputKind::P && IsAltitude(input.unit) != IsAltitude(pressure->unit)) {
            error = "P and Z are both given: give the pressure P or the altitude Z, not both";
            return std::nullopt;
        }
        if (twice) {
            error = std::string(InputColumnName(input)) + " is given twice";
            return std::nullopt;
        }
        if (input.kind == InputKind::P)
            pressure = &input;
        else
            state.push_back(&input);
    }
    // Tested before the missing inputs, so three state inputs without P are first reported as too
    // many. For three inputs the separators come out as "Tdb, Twb and RH".
    if (state.size() > 2) {
        std::string names;
        for (std::size_t i = 0; i < state.size(); ++i)
            names += std::string(i == 0                  ? ""
                                 : i + 1 == state.size() ? " and "
                                                         : ", ") +
                     InputName(state[i]->kind);
        error = names + " are all given: give exactly two of " + kStateInputList + ", and P";
        return std::nullopt;
    }
    // Both gaps go into one message. With Tdb alone it asks for "one more" input and for P or Z;
    // with nothing given it asks for "two".
    if (state.size() < 2 || pressure == nullptr) {
        std::string missing;
        if (state.size() < 2)
            missing = std::string(state.empty() ? "two" : "one more") + " of " + kStateInputList +
                      " (dry-bulb, wet-bulb, dew point, relative humidity, humidity ratio, enthalpy, "
                      "entropy, specific volume)";
        if (pressure == nullptr)
            missing += std::string(missing.empty() ? "" : ", ") +
                       "P (the total pressure) or Z (the altitude in m or ft)";
        error = "missing input: " + missing + "; for example " + std::string(kExampleState);
        return std::nullopt;
    }
    const InputKind a = state[0]->kind;
    const InputKind b = state[1]->kind;
    // Tested ahead of the solver lookup so that this pair gets the physical reason instead of the
    // general text below.
    if (IsWaterContentPair(a, b)) {
        error = std::string(InputName(a)) + " and " + InputName(b) +
                " both give only the water content of the air (the dew point is where that humidity "
                "ratio saturates), so together they do not fix the state; give one of them with Tdb, "
                "Twb, RH, h, s or v";
        return std::nullopt;
    }
    const SolverInfo* solver = FindSolver(a, b);
    if (solver == nullptr) {
        error = std::string(InputName(a)) + " and " + InputName(b) + " do not fix a state";
        return std::nullopt;
    }

    InputLayout layout;
    layout.solver = solver;
    // The solver names its first input. If the user gave RH and then Tdb, and the solver has Tdb
    // first, the two are swapped. InputErrorMessage depends on this, since it reads error codes 1
    // to 3 as positions in layout.inputs.
    const bool inOrder = a == solver->first;
    layout.inputs = {inOrder ? *state[0] : *state[1], inOrder ? *state[1] : *state[0], *pressure};

    // One unit system for the whole state: the solver takes either all-SI or all-English values.
    const InputColumn* firstSI = nullptr;
    const InputColumn* firstEnglish = nullptr;
    // Remembers the first input of each system for the message. Units of neither system, such as %
    // or an altitude, set neither pointer and so cannot cause a conflict.
    for (const InputColumn& input : layout.inputs) {
        const auto system = SystemOfUnit(input.unit);
        if (system == UnitSystem::SI && firstSI == nullptr)
            firstSI = &input;
        if (system == UnitSystem::English && firstEnglish == nullptr)
            firstEnglish = &input;
    }
    if (firstSI != nullptr && firstEnglish != nullptr) {
        error = std::string("units of two systems: ") + InputName(firstSI->kind) + " in " +
                InputUnitText(firstSI->unit) + " (SI) but " + InputName(firstEnglish->kind) + " in " +
                InputUnitText(firstEnglish->unit) +
                " (English); give all inputs in SI (C or K, bar or MPa, kJ/kg, kJ/kgK, m3/kg) "
                "or all in English units (F, psi, Btu/lb, Btu/lbF, ft3/lb)";
        return std::nullopt;
    }
    // The flag does not convert anything; it demands English units, so a single SI input is enough
    // to fail.
    if (english && firstSI != nullptr) {
        error = std::string("--english takes English units (F, psi, lb/lb, Btu/lb, Btu/lbF, ft3/lb), but ") +
                InputName(firstSI->kind) + " is in " + InputUnitText(firstSI->unit);
        return std::nullopt;
    }
    // Where the units leave the system open, as for RH in %, a bare W and Z, the flag decides and
    // SI is the default.
    layout.system = (english || firstEnglish != nullptr) ? UnitSystem::English : UnitSystem::SI;
    return layout;
}

// values must be in the order of layout.inputs, not in the order the user typed. For example, 392
// °F, 50 % and 1.01325 bar become 473.15 K, 50 and 0.101325 MPa.
std::array<double, 3> ToSolverUnits(const InputLayout& layout, const std::array<double, 3>& values) {
    std::array<double, 3> converted = values;
    for (std::size_t i = 0; i < 3; ++i) {
        // A reference, so the assignments below change the result while the caller's values stay
        // as given for the messages.
        double& x = converted[i];
        switch (layout.inputs[i].unit) {
        case InputUnit::Celsius:
            x = units::CelsiusToKelvin(x);
            break;
        case InputUnit::Fahrenheit:
            x = units::FahrenheitToKelvin(x);
            break;
        case InputUnit::Bar:
            x = units::BarToMPa(x);
            break;
        case InputUnit::Psi:
            x = units::PsiToMPa(x);
            break;
        case InputUnit::BtuPerLb:
            x *= units::kBtuPerLbToKJPerKg;
            break;
        case InputUnit::BtuPerLbF:
            x *= units::kBtuPerLbFToKJPerKgK;
            break;
        case InputUnit::Ft3PerLb:
            x *= units::kFt3PerLbToM3PerKg;
            break;
        case InputUnit::Fraction:
            x *= 100.0; // the solvers take RH in percent
            break;
        // Feet are turned into metres first, so the range test and the formula see one unit: 4921
        // ft is checked as about 1499.9 m.
        case InputUnit::AltitudeM:
        case InputUnit::AltitudeFt: {
            // The standard atmosphere's pressure at that altitude. Outside the formula's range
            // (beyond 44,331 m it has no real value) NaN, which no solver takes as its pressure.
            const double metres =
                layout.inputs[i].unit == InputUnit::AltitudeFt ? atmosphere::FeetToMetres(x) : x;
            x = atmosphere::IsAltitudeInRange(metres) ? atmosphere::StandardAtmospherePressureMPa(metres)
                                                      : std::numeric_limits<double>::quiet_NaN();
            break;
        }
        default:
            // K, MPa, kJ/kg, kJ/(kg·K), m³/kg are the solver's SI units; RH stays in percent and W
            // in kg/kg.
            break;
        }
        // The bounds as users write them (-100 °C, 392 °F) reach the solver as the bounds themselves.
        const InputQuantityInfo& info = InputInfo(layout.inputs[i].kind);
        // Done after the switch, so that it also covers values given directly in K or MPa. The
        // other quantities go on as converted.
        if (info.kind == QuantityKind::Temperature || info.kind == QuantityKind::Pressure)
            x = units::SnapToBound(x, info.lo, info.hi);
    }
    return converted;
}

// pMPa matters just for h, s and v, whose range depends on the pressure; the remaining inputs have
// fixed bounds.
std::string RangeText(MoistAirCalculator& calculator, InputKind kind, InputUnit unit, double pMPa) {
    std::string unitText = InputUnitText(unit);
    // No layout is passed in, so a bare ratio is labelled kg/kg; the bounds would read the same in
    // lb/lb.
    if (unit == InputUnit::Ratio)
        unitText = "kg/kg";
    const std::string space = " ";
    double lo = 0.0;
    double hi = 0.0;
    // If no range can be found at this pressure, a general phrase takes the place of numbers,
    // because lo and hi must not be used then.
    if (IsPropertyInput(kind)) {
        if (!InputRangeAt(calculator, kind, pMPa, lo, hi))
            return "what states reach at the given pressure";
        return FormatNumber(FromSolverUnit(unit, lo), 6) + " to " +
               FormatNumber(FromSolverUnit(unit, hi), 6) + space + unitText +
               " at this pressure (from dry air at -100 °C to air that holds almost no dry air, "
               "near or above the boiling point)";
    }
    if (kind == InputKind::P) {
        switch (unit) {
        case InputUnit::AltitudeM:
            return FormatNumber(atmosphere::kMinAltitudeM, 6) + " to " +
                   FormatNumber(atmosphere::kMaxAltitudeM, 6) + " m";
        // The bounds are kept in metres and divided by metres per foot, hence "about"; the exact
        // metres follow in brackets.
        case InputUnit::AltitudeFt:
            return "about " + FormatNumber(atmosphere::kMinAltitudeM / atmosphere::kMetresPerFoot, 6) +
                   " to " + FormatNumber(atmosphere::kMaxAltitudeM / atmosphere::kMetresPerFoot, 6) +
                   " ft (" + FormatNumber(atmosphere::kMinAltitudeM, 6) + " to " +
                   FormatNumber(atmosphere::kMaxAltitudeM, 6) + " m)";
        // These pressure texts are literals: 50 bar and 725.19 psi both restate 5 MPa. A change of
        // the pressure bounds has to be carried into each of them by hand.
        case InputUnit::Bar:
            return "0.00001 to 50 bar";
        case InputUnit::Psi:
            return "about 0.000145 to 725.19 psi (0.000001 to 5 MPa)";
        default:
            return "0.000001 to 5 MPa";
        }
    }
    const InputQuantityInfo& info = InputInfo(kind);
    // Ten digits: the bounds in °C and °F come out of the conversion a rounding off -100 and -148.
    return FormatNumber(FromSolverUnit(unit, info.lo), 10) + " to " +
           FormatNumber(FromSolverUnit(unit, info.hi), 10) + space + unitText;
}

// Changes the leading sign alone, so the hyphen of an exponent as in 1e-05 stays. An empty text
// comes back empty.
std::string WithMinusSign(std::string number) {
    // U+2212 MINUS SIGN in place of the hyphen-minus of a negative number.
    if (!number.empty() && number.front() == '-')
        number.replace(0, 1, "\u2212");
    return number;
}

namespace {

/// An input as the user gave it: "Twb = 5 °C".
std::string GivenText(const InputLayout& layout, const std::array<double, 3>& values, std::size_t i) {
    // values holds the numbers as the user gave them, not the converted ones, so the message
    // repeats what was typed.
    const InputColumn& input = layout.inputs[i];
    std::string unit = InputUnitText(input.unit);
    // A bare ratio is shown with the unit of the layout's system, although the user wrote none.
    if (input.unit == InputUnit::Ratio)
        unit = layout.system == UnitSystem::English ? "lb/lb" : "kg/kg";
    if (input.unit == InputUnit::Fraction)
        unit.clear();
    // No space goes before "%" or after a number without a unit: "RH = 50%", "RH = 0.5", but "Twb
    // = 5 °C".
    return std::string(InputColumnName(input)) + " = " + FormatShortest(values[i]) +
           (unit == "%" || unit.empty() ? "" : " ") + unit;
}

constexpr const char* kOverIceHint =
    "a wet bulb below 0 °C is over ice; air that would have it there also has one over water, at "
    "0 °C or above, and that is its wet bulb";

/// Why no state has (Tdb, Twb) or (Tdb, W), Twb ≤ Tdb: the wet bulb of dry air or the humidity
/// ratio of saturated air at Tdb, in the layout's units; or, for a wet bulb just below 0 °C, that
/// it is over water.
std::string WithTdbHint(MoistAirCalculator& calculator, const InputLayout& layout,
                        const std::array<double, 3>& si) {
    // Expects Tdb as the first input and Twb or W as the second. An empty result means there is no
    // hint, and the caller appends it as it is.
    MoistAirProperties end;
    int code = 0;
    const bool wetBulb = layout.solver->second == InputKind::Twb;
    // Computes the end of the line at this Tdb that limits the second input: RH 0 gives the lowest
    // wet bulb, RH 100 the highest W. If that state cannot be computed, the hint is dropped and
    // the main message still stands.
    if (!calculator.CalcTdbRHP(si[0], wetBulb ? 0.0 : 100.0, si[2], end, code, false) || code != 0)
        return "";
    const InputColumn& input = layout.inputs[1];
    if (wetBulb) {
        if (end.Twb == NOT_COMPUTED)
            return "";
        // The requested wet bulb is not below that of dry air, so the lower limit does not explain
        // the refusal; the explanation left is the one about ice and water.
        if (si[1] >= end.Twb)
            return " (" + std::string(kOverIceHint) + ")";
        std::string unit = InputUnitText(input.unit);
        return " (dry air at this Tdb has the lowest wet bulb, " +
               FormatNumber(FromSolverUnit(input.unit, end.Twb), 6) + " " + unit + ")";
    }
    if (end.W == NOT_COMPUTED)
        return "";
    // W has the same number in both systems, so only its label changes.
    const char* unit = layout.system == UnitSystem::English ? " lb/lb" : " kg/kg";
    return " (saturated air at this Tdb holds W = " + FormatNumber(end.W, 6) + unit + ")";
}

} // namespace

// Names all three inputs, since the code for this failure does not single one out.
std::string NotConvergedMessage(const InputLayout& layout, const std::array<double, 3>& values) {
    const auto given = [&](std::size_t i) { return GivenText(layout, values, i); };
    return "The calculation did not converge! No state was found for " + given(0) + " and " + given(1) +
           " at " + given(2) + ", although one should exist; nothing is stored.";
}

// code is the solver's result for these inputs, and values are the numbers before conversion. The
// text first repeats the input at fault, then takes one of three ways: no state at this pressure,
// no state together with the other input, or outside the valid range.
std::string InputErrorMessage(MoistAirCalculator& calculator, const InputLayout& layout,
                              const std::array<double, 3>& values, int code) {
    static constexpr const char* kTexts[] = {"The first argument is out of the range!",
                                             "The second argument is out of the range!",
                                             "The third argument is out of the range!"};
    if (code == CALC_NOT_CONVERGED)
        return NotConvergedMessage(layout, values);
    // Guards the index below: kTexts and layout.inputs have three entries, for codes 1 to 3.
    if (code < 1 || code > 3)
        return "The point is out of the range!";
    const auto given = [&](std::size_t i) { return GivenText(layout, values, i); };
    const std::size_t i = static_cast<std::size_t>(code - 1);
    const InputColumn& input = layout.inputs[i];
    const std::array<double, 3> si = ToSolverUnits(layout, values);
    std::string message = std::string(kTexts[i]) + " " + given(i);

    // Within its own range at this pressure the input has no state at P, or none together with
    // the other input: say so, naming both.
    double lo = 0.0;
    double hi = 0.0;
    const bool pressureOk = IsPressureInRange(si[2]);
    // The range of h, s or v exists only at a valid pressure. P itself and the inputs with fixed
    // bounds do not depend on that.
    const bool hasRange = i == 2 || !IsPropertyInput(input.kind) || pressureOk;
    // The && chain stops before InputRangeAt when there is no range to ask for. The bounds count
    // as inside. P, with i == 2, is never treated as in range, so a refused pressure gets the
    // range text at the end.
    const bool inRange = hasRange && InputRangeAt(calculator, input.kind, si[2], lo, hi) && si[i] >= lo &&
                         si[i] <= hi && i != 2;
    const std::string atP = given(2);
    // The value is allowed in itself but not reached at this pressure. Tdb as first input is left
    // out and falls through to the range text.
    if (inRange && code == 1 && layout.solver->first != InputKind::Tdb) {
        message += " (" + std::string(Meaning(input.kind)) +
                   "): no state of moist air in the range of the "
                   "formulation has it at " +
                   atP;
        // The limit is in K and is shown in °F or °C by the layout's system, even if the input was
        // given in K. It is left out when it is not finite or the input is not a temperature.
        const double top = calculator.HighestTdb(si[2]);
        if (std::isfinite(top) && IsTemperatureInput(input.kind))
            message +=
                ", where saturated air, and so a wet bulb or a dew point, reaches at most " +
                FormatNumber(FromSolverUnit(layout.system == UnitSystem::English ? InputUnit::Fahrenheit
                                                                                 : InputUnit::Celsius,
                                            top),
                             6) +
                (layout.system == UnitSystem::English ? " °F" : " °C");
        return message;
    }
    if (inRange && code == 2) {
        message += ": no state of moist air has both " + given(0) + " and " + given(1) + " at " + atP;
        // At most one reason is added, and the order of the tests decides which. Tdb = 20 °C with
        // Twb = 25 °C fails the first test, as 298.15 K is above 293.15 K, and gets "Twb is at
        // most Tdb"; with Twb = 1 °C it goes to WithTdbHint.
        const InputKind a = layout.solver->first;
        const InputKind b = layout.solver->second;
        if (a == InputKind::Tdb && (b == InputKind::Twb || b == InputKind::W) && si[1] <= si[0])
            message += WithTdbHint(calculator, layout, si);
        else if ((a == InputKind::Tdb || a == InputKind::Twb) && (b == InputKind::Twb || b == InputKind::Tdp))
            message += std::string(" (") + InputName(b) + " is at most " + InputName(a) + ")";
        else if (a == InputKind::Twb && si[0] < units::kZeroCelsiusK)
            message += " (" + std::string(kOverIceHint) + ")";
        else if (b == InputKind::RH && values[1] == 0.0 && a == InputKind::Tdp)
            message += " (dry air has no dew point)";
        else if (a == InputKind::RH && b == InputKind::W && (values[0] == 0.0 || values[1] == 0.0))
            message += " (RH 0 and W 0 both mean dry air, whose temperature they leave open)";
        // The range that fits: what the second input takes along the line the first one fixes.
        double fitLo = 0.0;
        double fitHi = 0.0;
        // The first input is held at its SI value, and the bounds found for the second are turned
        // back into the unit it was given in. If none are found, the message ends with the reason
        // above.
        if (calculator.RangeAlong(a, si[0], b, si[2], fitLo, fitHi)) {
            const InputUnit unit = layout.inputs[1].unit;
            std::string unitText = InputUnitText(unit);
            if (unit == InputUnit::Ratio)
                unitText = layout.system == UnitSystem::English ? "lb/lb" : "kg/kg";
            if (unit == InputUnit::Fraction)
                unitText.clear();
            message += "; with " + given(0) + " the states at this pressure have " +
                       InputColumnName(layout.inputs[1]) + " from " +
                       WithMinusSign(FormatNumber(FromSolverUnit(unit, fitLo), 6)) + " to " +
                       WithMinusSign(FormatNumber(FromSolverUnit(unit, fitHi), 6)) +
                       (unitText == "%" || unitText.empty() ? "" : " ") + unitText;
        }
        return message;
    }
    message += ": the valid range is " + RangeText(calculator, input.kind, input.unit, si[2]);
    // Numbers for h, s or v would mean nothing at a pressure that is itself out of range, so the
    // whole message is built anew without them.
    if (IsPropertyInput(input.kind) && !pressureOk)
        message = std::string(kTexts[i]) + " " + given(i) +
                  ": the valid range is what states reach at the "
                  "given pressure";
    // The range text covers the input alone; the pairing with Tdb adds a second upper limit, which
    // is named here.
    if (input.kind == InputKind::Twb && layout.solver->first == InputKind::Tdb)
        message += ", and at most Tdb";
    if (input.kind == InputKind::Tdp && layout.solver->first == InputKind::Tdb)
        message += ", and at most Tdb";
    return message;
}

} // namespace quantities
