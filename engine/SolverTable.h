// One table of the state-point solvers: for each input combination its two inputs (P is always
// the third), the calculator member that solves it, and each input's name, units and range. The
// command line, the input page's function objects and the tests all read it.
#pragma once

#include "engine/InputQuantity.h"
#include "engine/MoistAirCalculator.h"

#include <array>
#include <optional>
#include <span>

/// A solver member: (first, second, P, record, code, english) as the calculator declares them.
using SolverMember = bool (MoistAirCalculator::*)(double, double, double, MoistAirProperties&, int&, bool);

/// One input quantity: how it is named and in which units the solvers take it.
struct InputQuantityInfo {
    InputQuantity quantity;
    const char* symbol; ///< "Tdb", "RH", "h", ... as users write it
    const char* name;   ///< "Dry-bulb temperature", ...
    QuantityKind kind;  ///< how it converts between the systems
    const char* siUnit; ///< the solver's SI unit: "K", "%", "kg/kg", "kJ/kg", "kJ/(kg·K)", "m³/kg", "MPa"
    const char* englishUnit; ///< the solver's English unit: "°F", "%", "lb/lb", "Btu/lb", ...
    /// Inclusive range in the solver's SI unit; for h, s and v it depends on P (ReachableRange),
    /// and these two are NaN.
    double lo;
    double hi;
};

/// One solver of the table.
struct SolverInfo {
    int entry;            ///< 1-based entry of the input page's function list
    const char* name;     ///< "TdbRHP", ... (the member is "Calc" + name)
    InputQuantity first;  ///< the solver's first input
    InputQuantity second; ///< the solver's second input
    SolverMember solve;
};

/// The 27 solvers in the order of the function list.
extern const std::array<SolverInfo, 27> kSolvers;
/// The nine input quantities in the order of InputQuantity.
extern const std::array<InputQuantityInfo, 9> kInputQuantities;

const InputQuantityInfo& InputInfo(InputQuantity q);
/// The solver of a pair, in either order; null for a pair that fixes no state (Tdp with W, a
/// quantity with itself, P).
const SolverInfo* FindSolver(InputQuantity a, InputQuantity b);
/// The solver of a function-list entry (1…27); null outside.
const SolverInfo* SolverOfEntry(int entry);

/// Range of an input in its solver SI unit at the pressure pMPa: the fixed range, or for h, s
/// and v what the domain reaches at P. False when P is out of range for h, s, v.
bool InputRangeAt(MoistAirCalculator& calculator, InputQuantity q, double pMPa, double& lo, double& hi);

/// An input given in English units in its solver SI unit, as a solver called with english takes
/// it: temperatures °F → K, h, s and v by the record's factors, P psi → MPa; RH (percent) and W
/// (the same ratio in both systems) as given. The fronts convert through the quantities layer's
/// unit table instead, which holds the same factors.
double EnglishInputToSI(InputQuantity q, double x);

/// Two quantities that both give only the water content of the air (Tdp and W) fix no state.
bool IsWaterContentPair(InputQuantity a, InputQuantity b);
