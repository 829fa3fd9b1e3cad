// One state through the matching solver of the calculator.
#pragma once

#include "engine/MoistAirCalculator.h"
#include "quantities/StateInput.h"

#include <array>
#include <string>

namespace quantities {

struct StateResult {
    bool ok = false;           ///< the solver accepted the inputs (code 4 included)
    int code = 0;              ///< the solver's result code: 0, or 1…4
    MoistAirProperties record; ///< in the layout's unit system (K/MPa or °F/psi)
    std::string error;         ///< for a rejected input: the message naming it and its range
};

/// The solver of the layout on values in the layout's units, without a message: the values are
/// converted to the solver's SI units (ToSolverUnits), solved in SI and, for an English layout,
/// the record converted to English units. Returns the solver's result with its code (0 to 4).
/// Every way of computing a state (one state, batch, the Python arrays) goes through here, so
/// they give the same numbers.
bool SolveValues(MoistAirCalculator& calculator, const InputLayout& layout,
                 const std::array<double, 3>& values, MoistAirProperties& record, int& code);

/// Converts the values (in the layout's units) to the solver's SI units and calls the solver of
/// the layout's combination, in English units when the layout is English.
StateResult SolveState(MoistAirCalculator& calculator, const InputLayout& layout,
                       const std::array<double, 3>& values);

/// True when a successful record holds NOT_COMPUTED anywhere (an iteration found no answer or
/// the state is out of range), other than the values that do not apply (IsNotApplicable).
bool HasUndeterminedValues(const MoistAirProperties& r);

/// True for a record of air whose Tdb lies where it cannot be saturated at its pressure (at and
/// above the boiling point): its Ws and DS do not apply.
bool IsAboveSaturation(const MoistAirProperties& r);
/// The note that says so, for the window's status bar and tavrel-calc's standard error.
const char* AboveSaturationNote();

} // namespace quantities
