/*
 * Interprets the three inputs of a state: their names, units and unit system, and the conversion
 * of their values for the solver. ParseInputUnit reads a unit for a known kind of input, and
 * MakeInputLayout puts three such inputs into the fixed order Tdb, second input, P and settles one
 * unit system. ToSolverUnits and InputErrorMessage rely on that order, since they match values and
 * error codes to inputs by position. Ranges are only described here, for messages; the solver's
 * error code is what reports a value outside them.
 */
#include "cli/StateInput.h"

#include "cli/NumberText.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cctype>

namespace cli {

namespace {

struct InputInfo {
    InputKind kind;
    const char* name;
    const char* meaning;
};

// Info indexes this table with the numeric value of an InputKind, so the rows must stand in the
// order of the enumerators. The same order shows in InputNameList: "Tdb, RH, Twb, Tdp, W, P".
constexpr std::array<InputInfo, 6> kInputs = {{
    {InputKind::Tdb, "Tdb", "the dry-bulb temperature"},
    {InputKind::RH, "RH", "the relative humidity"},
    {InputKind::Twb, "Twb", "the wet-bulb temperature"},
    {InputKind::Tdp, "Tdp", "the dew-point temperature"},
    {InputKind::W, "W", "the humidity ratio"},
    {InputKind::P, "P", "the total pressure"},
}};

const InputInfo& Info(InputKind kind) {
    return kInputs[static_cast<std::size_t>(kind)];
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal with three iterators reads as many
    // characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower needs a value that fits unsigned char; the bytes of "°" would be
               // negative where char is signed.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsTemperature(InputKind kind) {
    return kind == InputKind::Tdb || kind == InputKind::Twb || kind == InputKind::Tdp;
}

// True for RH, Twb, Tdp and W, the inputs of which a state takes exactly one beside Tdb and P.
bool IsSecondInput(InputKind kind) {
    return kind != InputKind::Tdb && kind != InputKind::P;
}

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
// "dimensionless" marks a fraction, which ToSolverUnits multiplies by 100; a bare number without a
// unit is refused for RH by ParseInputUnit.
constexpr UnitSpelling kRHSpellings[] = {{"%", InputUnit::Percent}, {"dimensionless", InputUnit::Fraction}};
// The long spellings equal the humidity ratio units in kPropertyTexts, so a unit copied from
// printed results is accepted too.
constexpr UnitSpelling kWSpellings[] = {{"kg/kg", InputUnit::KgPerKg},
                                        {"lb/lb", InputUnit::LbPerLb},
                                        {"(kg moisture)/(kg dry air)", InputUnit::KgPerKg},
                                        {"(lb moisture)/(lb dry air)", InputUnit::LbPerLb}};
constexpr UnitSpelling kPressureSpellings[] = {
    {"bar", InputUnit::Bar}, {"MPa", InputUnit::MPa}, {"psi", InputUnit::Psi}};

// The default covers the three temperatures, which share one list. The spans refer to constant
// arrays with static lifetime, so callers may keep them.
std::span<const UnitSpelling> SpellingsOf(InputKind kind) {
    switch (kind) {
    case InputKind::RH:
        return kRHSpellings;
    case InputKind::W:
        return kWSpellings;
    case InputKind::P:
        return kPressureSpellings;
    default:
        return kTemperatureSpellings;
    }
}

// The unit in which a range is stated for an input given in `unit` within `system`.
const char* RangeText(InputKind kind, InputUnit unit) {
    // These texts must agree with the limits the solver tests. The bounds are one range in several
    // units: -148 °F is (-148 - 32) / 1.8 = -100 °C, or 173.15 K, and 50 bar is 5 MPa.
    switch (kind) {
    case InputKind::RH:
        return unit == InputUnit::Fraction ? "0 to 1 (a fraction)" : "0 to 100 %";
    case InputKind::W:
        return unit == InputUnit::LbPerLb ? "0 to 1 lb/lb" : "0 to 1 kg/kg";
    case InputKind::P:
        switch (unit) {
        case InputUnit::Bar:
            return "0.00001 to 50 bar (tested as 0.000001 to 5 MPa after dividing by 10)";
        case InputUnit::Psi:
            return "about 0.000145 to 725.18 psi (tested as 0.000001 to 5 MPa after conversion)";
        default:
            return "0.000001 to 5 MPa";
        }
    default:
        switch (unit) {
        case InputUnit::Celsius:
            return "-100 to 200 °C (tested as 173.15 to 473.15 K after adding 273.15)";
        case InputUnit::Fahrenheit:
            return "-148 to 392 °F (tested as 173.15 to 473.15 K after conversion)";
        default:
            return "173.15 to 473.15 K";
        }
    }
}

} // namespace

const char* InputName(InputKind kind) {
    return Info(kind).name;
}

// Case is ignored, so "tdb" and "TDB" both give InputKind::Tdb; an unknown or empty name gives
// nullopt.
std::optional<InputKind> InputKindFromName(std::string_view name) {
    for (const InputInfo& info : kInputs)
        if (EqualsIgnoringCase(name, info.name))
            return info.kind;
    return std::nullopt;
}

std::string InputNameList() {
    std::string list;
    for (const InputInfo& info : kInputs) {
        if (!list.empty())
            list += ", ";
        list += info.name;
    }
    return list;
}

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
    // Ratio stands for a humidity ratio given without a unit, so there is nothing to show.
    // InputErrorMessage fills in lb/lb or kg/kg from the system of the state.
    case InputUnit::Ratio:
        return "";
    case InputUnit::Bar:
        return "bar";
    case InputUnit::MPa:
        return "MPa";
    case InputUnit::Psi:
        return "psi";
    case InputUnit::Fraction:
        return "dimensionless";
    }
    return "";
}

// Gives plain ASCII for the temperatures, where InputUnitText has the degree sign. The results are
// spellings ParseInputUnit accepts for the matching input, so a unit written this way can be read
// back.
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

std::string ValidUnitsText(InputKind kind) {
    switch (kind) {
    case InputKind::RH:
        return "% (percent) or dimensionless (a fraction 0 to 1)";
    case InputKind::W:
        return "kg/kg (SI), lb/lb (English) or none";
    case InputKind::P:
        return "bar, MPa (SI) or psi (English)";
    default:
        return "C, K (SI) or F (English)";
    }
}

// Sets error only when it returns nullopt. Surrounding blanks are dropped before the test for an
// empty text, so a unit of blanks counts as missing.
std::optional<InputUnit> ParseInputUnit(InputKind kind, std::string_view text, std::string& error) {
    text = Trim(text);
    if (text.empty()) {
        // W alone may come without a unit, since a ratio of masses has the same number in both
        // systems.
        if (kind == InputKind::W)
            return InputUnit::Ratio;
        error = std::string(InputName(kind)) + ": the unit is missing; give one of " + ValidUnitsText(kind);
        return std::nullopt;
    }
    for (const UnitSpelling& spelling : SpellingsOf(kind))
        if (EqualsIgnoringCase(text, spelling.text))
            return spelling.unit;
    error = std::string(InputName(kind)) + ": unknown unit \"" + std::string(text) + "\"; give one of " +
            ValidUnitsText(kind);
    return std::nullopt;
}

// A nullopt means the unit fits either system and so has no say in the choice. The default takes
// the remaining units, Celsius, Kelvin, KgPerKg, Bar and MPa, as SI; a new English or neutral unit
// needs its own case.
std::optional<UnitSystem> SystemOfUnit(InputUnit unit) {
    switch (unit) {
    case InputUnit::Fahrenheit:
    case InputUnit::LbPerLb:
    case InputUnit::Psi:
        return UnitSystem::English;
    case InputUnit::Percent:
    case InputUnit::Ratio:
    case InputUnit::Fraction:
        return std::nullopt;
    default:
        return UnitSystem::SI;
    }
}

// Accepts the inputs in any order. Each goes into one of three slots, and a layout results only
// when all three are filled once and their units agree; otherwise error says why and nullopt is
// returned.
std::optional<InputLayout> MakeInputLayout(std::span<const InputColumn> inputs, bool english,
                                           std::string& error) {
    const InputColumn* tdb = nullptr;
    const InputColumn* second = nullptr;
    const InputColumn* pressure = nullptr;
    for (const InputColumn& input : inputs) {
        // Whatever is neither Tdb nor P competes for the second slot, so RH together with Twb is
        // caught as a conflict just like RH given twice.
        const InputColumn** slot = input.kind == InputKind::Tdb ? &tdb
                                   : input.kind == InputKind::P ? &pressure
                                                                : &second;
        if (*slot != nullptr) {
            if ((*slot)->kind == input.kind)
                error = std::string(InputName(input.kind)) + " is given twice";
            else
                error = std::string(InputName((*slot)->kind)) + " and " + InputName(input.kind) +
                        " are both given: give exactly one of RH, Twb, Tdp, W";
            return std::nullopt;
        }
        *slot = &input;
    }
    // The gaps are gathered first, so one message names all missing inputs. With only RH given, it
    // lists Tdb and P.
    if (tdb == nullptr || second == nullptr || pressure == nullptr) {
        std::string missing;
        if (tdb == nullptr)
            missing = "Tdb (the dry-bulb temperature)";
        if (second == nullptr)
            missing += std::string(missing.empty() ? "" : ", ") +
                       "one of RH, Twb, Tdp, W (relative humidity, wet-bulb, dew point, humidity ratio)";
        if (pressure == nullptr)
            missing += std::string(missing.empty() ? "" : ", ") + "P (the total pressure)";
        error = "missing input: " + missing + "; for example " + std::string(kExampleState);
        return std::nullopt;
    }

    InputLayout layout;
    // From here on the order is fixed. The inputs are copied, so the layout does not depend on the
    // caller's span.
    layout.inputs = {*tdb, *second, *pressure};
    switch (second->kind) {
    case InputKind::RH:
        layout.combination = Combination::TdbRHP;
        break;
    case InputKind::Twb:
        layout.combination = Combination::TdbTwbP;
        break;
    case InputKind::Tdp:
        layout.combination = Combination::TdbTdpP;
        break;
    // Only W is left, since Tdb and P never enter the second slot.
    default:
        layout.combination = Combination::TdbWP;
        break;
    }

    // One unit system for the whole state: the solver takes either all-SI or all-English values.
    const InputColumn* firstSI = nullptr;
    const InputColumn* firstEnglish = nullptr;
    // Keeps the first input of each system so that the message can name a concrete pair: Tdb in C
    // with P in psi reads "Tdb in °C (SI) but P in psi (English)".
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
                " (English); give all inputs in SI (C or K, bar or MPa) "
                "or all in English units (F, psi)";
        return std::nullopt;
    }
    // Neutral units pass here: RH in percent or W without a unit goes with --english as long as no
    // other input is in SI.
    if (english && firstSI != nullptr) {
        error = std::string("--english takes English units (F, psi, lb/lb), but ") +
                InputName(firstSI->kind) + " is in " + InputUnitText(firstSI->unit);
        return std::nullopt;
    }
    layout.system = (english || firstEnglish != nullptr) ? UnitSystem::English : UnitSystem::SI;
    return layout;
}

std::array<double, 3> ToSolverUnits(const InputLayout& layout, const std::array<double, 3>& values) {
    std::array<double, 3> converted = values;
    for (std::size_t i = 0; i < 3; ++i) {
        switch (layout.inputs[i].unit) {
        case InputUnit::Celsius:
            converted[i] = units::CelsiusToKelvin(values[i]);
            break;
        case InputUnit::Bar:
            converted[i] = units::BarToMPa(values[i]);
            break;
        case InputUnit::Fraction:
            converted[i] = values[i] * 100.0; // the solvers take RH in percent
            break;
        default:
            // K and MPa are the solver's SI units; °F and psi go to the solver as they are (it
            // converts them itself); RH stays in percent and W in kg/kg.
            break;
        }
    }
    return converted;
}

std::string InputErrorMessage(const InputLayout& layout, const std::array<double, 3>& values, int code) {
    static constexpr const char* kTexts[] = {"The first argument is out of the range!",
                                             "The second argument is out of the range!",
                                             "The third argument is out of the range!"};
    // Codes 1 to 3 name the argument at fault, counted in layout order. Any other code has no
    // single input to blame and must not be used as an index below.
    if (code < 1 || code > 3)
        return "The point is out of the range!";
    const std::size_t i = static_cast<std::size_t>(code - 1);
    const InputColumn& input = layout.inputs[i];
    std::string unit = InputUnitText(input.unit);
    if (input.unit == InputUnit::Ratio)
        unit = layout.system == UnitSystem::English ? "lb/lb" : "kg/kg";
    // A fraction is shown as a bare number, because "dimensionless" after it would not read as a
    // unit.
    if (input.unit == InputUnit::Fraction)
        unit.clear();
    std::string message = kTexts[i];
    message += " ";
    message += InputName(input.kind);
    message += " = " + FormatShortest(values[i]) + (unit == "%" || unit.empty() ? "" : " ") + unit;
    message += ": the valid range is ";
    message += RangeText(input.kind, input.unit);
    // Holds for Twb and Tdp only, which cannot exceed the dry-bulb temperature.
    if (IsTemperature(input.kind) && IsSecondInput(input.kind))
        message += ", and at most Tdb";

    // A value on a bound as written can fall just outside once converted (-100 °C is
    // 173.14999999999998 K): say so, since the range as printed would seem to allow it.
    double low = 0.0;
    double high = 0.0;
    const char* solverUnit = "K";
    switch (input.unit) {
    case InputUnit::Celsius:
        low = -100.0;
        high = 200.0;
        break;
    case InputUnit::Fahrenheit:
        low = -148.0;
        high = 392.0;
        break;
    case InputUnit::Bar:
        low = 0.00001;
        high = 50.0;
        solverUnit = "MPa";
        break;
    // The added note is for Celsius, Fahrenheit and bar; for other units the message is complete
    // here.
    default:
        return message;
    }
    // A second temperature above Tdb was refused for that reason, so blaming the conversion would
    // mislead. Pressure is not a second input and is never compared with Tdb.
    const bool aboveTdb = IsSecondInput(input.kind) && values[i] > values[0];
    if (values[i] >= low && values[i] <= high && !aboveTdb) {
        // ToSolverUnits leaves Fahrenheit as it is because the solver converts it, so the kelvin
        // value has to be worked out here.
        double converted = ToSolverUnits(layout, values)[i];
        if (input.unit == InputUnit::Fahrenheit)
            converted = units::FahrenheitToKelvin(values[i]);
        // Printed with 17 digits because a shorter form could round back to the bound and hide the
        // very difference the note explains.
        message += "; " + FormatShortest(values[i]) + " " + unit + " converts to " +
                   FormatNumber(converted, 17) + " " + solverUnit + ", just outside it";
    }
    return message;
}

} // namespace cli
