/*
 * Solves one state by sending three input values to the calculator method that fits their
 * combination, and checks a solved record for values left open.
 */
#include "cli/Solve.h"

namespace cli {

StateResult SolveState(MoistAirCalculator& calculator, const InputLayout& layout,
                       const std::array<double, 3>& values) {
    StateResult result;
    // The solver gets the converted copy, while values stays as given for the error message.
    const std::array<double, 3> x = ToSolverUnits(layout, values);
    const bool english = layout.system == UnitSystem::English;
    // Tdb and P are the first and third argument in each case; the combination tells what the
    // second one means.
    switch (layout.combination) {
    case Combination::TdbRHP:
        result.ok = calculator.CalcTdbRHP(x[0], x[1], x[2], result.record, result.code, english);
        break;
    case Combination::TdbTwbP:
        result.ok = calculator.CalcTdbTwbP(x[0], x[1], x[2], result.record, result.code, english);
        break;
    case Combination::TdbTdpP:
        result.ok = calculator.CalcTdbTdpP(x[0], x[1], x[2], result.record, result.code, english);
        break;
    case Combination::TdbWP:
        result.ok = calculator.CalcTdbWP(x[0], x[1], x[2], result.record, result.code, english);
        break;
    }
    if (!result.ok)
        result.error = InputErrorMessage(layout, values, result.code);
    return result;
}

bool HasUndeterminedValues(const MoistAirProperties& r) {
    // Records are indexed from 1.
    for (int i = 1; i <= kPropertyCount; ++i)
        if (r[i] == NOT_COMPUTED)
            return true;
    return false;
}

} // namespace cli
