#include "quantities/Solve.h"

namespace quantities {

bool SolveValues(MoistAirCalculator& calculator, const InputLayout& layout,
                 const std::array<double, 3>& values, MoistAirProperties& record, int& code) {
    // Inputs in SI, solved in SI: the conversion then snaps a domain bound (−100 °C, 392 °F)
    // onto the range; an English result is the SI record converted, as the solver converts it.
    const std::array<double, 3> x = ToSolverUnits(layout, values);
    code = 0;
    const bool ok = (calculator.*layout.solver->solve)(x[0], x[1], x[2], record, code, false);
    if (ok && layout.system == UnitSystem::English)
        calculator.ConvertSIToEnglish(record);
    return ok;
}

StateResult SolveState(MoistAirCalculator& calculator, const InputLayout& layout,
                       const std::array<double, 3>& values) {
    StateResult result;
    result.ok = SolveValues(calculator, layout, values, result.record, result.code);
    if (!result.ok)
        result.error = InputErrorMessage(calculator, layout, values, result.code);
    return result;
}

bool HasUndeterminedValues(const MoistAirProperties& r) {
    for (int i = 1; i <= kPropertyCount; ++i)
        if (r[i] == NOT_COMPUTED && !IsNotApplicable(r, i))
            return true;
    return false;
}

bool IsAboveSaturation(const MoistAirProperties& r) {
    return IsNotApplicable(r, 13);
}

const char* AboveSaturationNote() {
    return "Tdb is at or above the highest temperature at which air can be saturated at this pressure "
           "(the boiling point): Ws and DS do not apply (N/A), and RH is the vapour pressure over the "
           "saturation pressure at Tdb.";
}

} // namespace quantities
