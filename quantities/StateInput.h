// The inputs of a state as tavrel-calc, the window's import and Python read them: their names, their units,
// the input combination they select, and their conversion to the units the solvers take.
#pragma once

#include "engine/SolverTable.h"
#include "quantities/PropertyTexts.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quantities {

/// A quantity that can be given as an input: the quantities of the solver table.
using InputKind = InputQuantity;

/// The units inputs can be given in.
/// Ratio is a humidity ratio written without a unit: the same number in kg/kg and lb/lb.
/// Fraction is a relative humidity as a fraction 0…1 ("dimensionless", as point lists write it).
enum class InputUnit {
    Celsius,
    Kelvin,
    Fahrenheit,
    Percent,
    KgPerKg,
    LbPerLb,
    Ratio,
    Bar,
    MPa,
    Psi,
    KJPerKg,    ///< h, SI
    BtuPerLb,   ///< h, English
    KJPerKgK,   ///< s, SI
    BtuPerLbF,  ///< s, English
    M3PerKg,    ///< v, SI
    Ft3PerLb,   ///< v, English
    Fraction,   ///< RH as a fraction
    AltitudeM,  ///< P given as an altitude of the standard atmosphere, m (the input Z)
    AltitudeFt, ///< the same in ft
};

/// One input: what it is and the unit its numbers are in.
struct InputColumn {
    InputKind kind;
    InputUnit unit;
};

/// A complete set of inputs: the solver of the pair, its unit system and the three inputs in the
/// order the solver takes them (its first input, its second, P).
struct InputLayout {
    const SolverInfo* solver = nullptr;
    UnitSystem system = UnitSystem::SI;
    std::array<InputColumn, 3> inputs{};
};

/// The symbol of an input as users write it ("Tdb", "RH", ...).
const char* InputName(InputKind kind);
/// The symbol of an input as given: "Z" for the pressure given as an altitude, else InputName.
const char* InputColumnName(const InputColumn& input);
/// The input's name by symbol, ignoring case; nothing for an unknown name. "Z", the altitude
/// above sea level, names the pressure input P given in m or ft (IsAltitudeName).
std::optional<InputKind> InputKindFromName(std::string_view name);
/// True for "Z" (either case): the pressure as an altitude of the standard atmosphere.
bool IsAltitudeName(std::string_view name);
/// Said after the list of input names in messages about an unknown input.
inline constexpr std::string_view kAltitudeNote = " (and Z, the altitude in m or ft, in place of P)";
/// "Tdb, Twb, Tdp, RH, W, h, s, v, P".
std::string InputNameList();

/// The unit's text as printed ("°C", "K", "%", "kg/kg", "bar", "kJ/kgK", "m3/kg", ...).
const char* InputUnitText(InputUnit unit);
/// The unit's short spelling for CSV headers and examples ("C", "K", "F", "%", "kg/kg", ...).
const char* InputUnitSpelling(InputUnit unit);
/// Parses a unit for an input ("C", "°C", "degC", "K", "bar", ...; case ignored). An empty text
/// is accepted for W only (kg/kg and lb/lb are the same number). With altitude (the input was
/// named Z) the pressure takes m or ft and nothing else. On failure error says which units the
/// input takes.
std::optional<InputUnit> ParseInputUnit(InputKind kind, std::string_view text, std::string& error,
                                        bool altitude = false);
/// "C, K (SI) or F (English)" and the like: the units an input takes.
std::string ValidUnitsText(InputKind kind);
/// The unit system a unit belongs to; nothing for %, a bare humidity ratio and an altitude (both
/// systems).
std::optional<UnitSystem> SystemOfUnit(InputUnit unit);

/// Checks a set of inputs and orders them for the solver. Needs two of Tdb, Twb, Tdp, RH, W, h,
/// s, v that fix a state (not Tdp with W), and P, each once, all in one unit system; english
/// requires English units (and selects English where the units leave it open). On failure error
/// says what is wrong.
std::optional<InputLayout> MakeInputLayout(std::span<const InputColumn> inputs, bool english,
                                           std::string& error);

/// The three values in the solver's SI units: temperatures in K (°C + 273.15, °F converted as the
/// solvers convert it), pressure in MPa (bar / 10, psi converted; an altitude as the standard
/// atmosphere's pressure there, NaN outside -500 m … 11,000 m, which the solvers refuse as their
/// third input), RH in percent (a fraction times 100), W as given, h,
/// s and v in kJ/kg, kJ/(kg·K), m³/kg. A converted value within a few units in the last place of
/// a bound of its range is that bound: −100 °C reaches the solver as 173.15 K, 392 °F as 473.15 K.
std::array<double, 3> ToSolverUnits(const InputLayout& layout, const std::array<double, 3>& values);

/// The user's message for a solver that did not converge (code 5): the inputs, and that nothing
/// is stored.
std::string NotConvergedMessage(const InputLayout& layout, const std::array<double, 3>& values);

/// The user's message for a solver's input code (1, 2 or 3): the input page's text, then the
/// input with its value and its valid range in the units it was given in; for an input within
/// its range that no state has together with the other input (or at this P), that instead.
std::string InputErrorMessage(MoistAirCalculator& calculator, const InputLayout& layout,
                              const std::array<double, 3>& values, int code);

/// The range of an input in a unit, as text: "-100 to 200 °C", "0 to 100 %"; for h, s and v what
/// the domain reaches at pMPa ("about -100.6 to 3.05e+06 kJ/kg at this pressure").
std::string RangeText(MoistAirCalculator& calculator, InputKind kind, InputUnit unit, double pMPa);

/// A number's text with the proper minus sign (U+2212) in place of a leading hyphen-minus: for
/// the range texts of messages, which are UTF-8 anyway (°C, m³).
std::string WithMinusSign(std::string number);

/// Examples, e.g. "Tdb=20C RH=50% P=1.01325bar", for messages and help.
inline constexpr std::string_view kExampleState = "Tdb=20C RH=50% P=1.01325bar";

} // namespace quantities
