// The engine object through which all calculations are made: the state-point solvers (one per pair
// of the quantities Tdb, Twb, Tdp, RH, W, h, s, v, each with P), the mixture evaluation, the range
// check of a state and the whole-record unit conversions.
#pragma once

#include "engine/DryAir.h"
#include "engine/InputQuantity.h"
#include "engine/MoistAir.h"
#include "engine/MoistAirProperties.h"
#include "engine/WaterSubstance.h"

class IterationMemo;
namespace iterations {
struct MixtureProperties;
}

class MoistAirCalculator {
public:
    MoistAirCalculator() = default;
    virtual ~MoistAirCalculator() = default;

    // Solvers. Inputs: Tdb and Twb/Tdp in K (°F when english), RH in percent, W in kg/kg,
    // P in MPa (psi when english). The record is zero-filled first. Return false with code
    // 1, 2 or 3 (record all zeros) when an input is out of range, code 2 also when no state of
    // moist air has the second input with Tdb (W above saturation, Twb below dry air's wet bulb,
    // or a Twb below 0 °C of air whose wet bulb is over water), and code 5 when an iteration did
    // not converge; otherwise true, with code 4 written when the state is out of range
    // (humidity-dependent properties NOT_COMPUTED). With english the record comes back in
    // English units.
    bool CalcTdbRHP(double tdb, double rhPercent, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbTwbP(double tdb, double twb, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbTdpP(double tdb, double tdp, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbWP(double tdb, double w, double p, MoistAirProperties& r, int& code, bool english);

    // Solvers of the other pairs, in the same frame. Inputs in the solver units of the four above
    // and h in kJ/kg (Btu/lb when english), s in kJ/(kg·K) (Btu/(lb·°F)), v in m³/kg (ft³/lb), all
    // three per kg of dry air. Each reduces its pair to (Tdb, RH) by bracketed root finding and
    // completes the record as CalcTdbRHP does there; a given Twb, Tdp or RH is stored as given.
    // Checks: the first input (code 1), the second (code 2), P (code 3), each against its own
    // range; then, at P, a first input that no state of the domain has (code 1) and a pair that
    // no state has together (code 2). All of these return false with the record all zeros.
    // With Tdb given, a state whose saturation pressure exceeds P writes code 4 as above.
    bool CalcTdbHP(double tdb, double h, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbSP(double tdb, double s, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbVP(double tdb, double v, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTwbTdpP(double twb, double tdp, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTwbRHP(double twb, double rhPercent, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTwbWP(double twb, double w, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTwbHP(double twb, double h, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTwbSP(double twb, double s, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTwbVP(double twb, double v, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdpRHP(double tdp, double rhPercent, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcRHWP(double rhPercent, double w, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcRHHP(double rhPercent, double h, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcRHSP(double rhPercent, double s, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcRHVP(double rhPercent, double v, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcWHP(double w, double h, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcWSP(double w, double s, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcWVP(double w, double v, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdpHP(double tdp, double h, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdpSP(double tdp, double s, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdpVP(double tdp, double v, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcHSP(double h, double s, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcHVP(double h, double v, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcSVP(double s, double v, double p, MoistAirProperties& r, int& code, bool english);

    /// Highest dry-bulb temperature of the domain at P (MPa), K: 473.15 K, or just below the
    /// boiling point where saturated moist air can still be evaluated; NaN for a P out of range.
    double HighestTdb(double pMPa);
    /// The values of h, s or v (SI, per kg dry air) that states of the domain reach at P (MPa):
    /// dry air at 173.15 K to saturated air at HighestTdb. False when they cannot be evaluated.
    bool ReachableRange(InputQuantity q, double pMPa, double& lo, double& hi);

    /// The values that the second input q2 of a pair takes over the states whose first input q1
    /// is x1, at P: along the line that x1 fixes (constant Tdb, Twb, Tdp, RH, W, h, s or v). All
    /// in the solvers' SI units (RH in percent). False when no state has x1 at P.
    bool RangeAlong(InputQuantity q1, double x1, InputQuantity q2, double pMPa, double& lo, double& hi);

    /// Completes a record holding Tdb, P, RH (and Twb, Tdp or NOT_COMPUTED) in SI. Always true.
    bool EvaluateMixture(MoistAirProperties& r, bool bad);
    void EvaluateVolumes(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad);
    void EvaluateDensities(MoistAirProperties& r, bool bad);
    void EvaluateEnthalpies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad);
    void EvaluateEntropies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad);

    /// True when the saturation pressure at Tdb (K) does not exceed P (MPa).
    bool IsPointInRange(double tdbK, double pMPa) const;
    /// True when saturated moist air exists at Tdb (K) and P (MPa). Where it does not (at and above
    /// the boiling point) a state is still computed from its humidity: its RH is xw·P/Ps and its
    /// Ws and DS are NOT_COMPUTED, as they do not apply (IsNotApplicable).
    bool CanSaturate(double tdbK, double pMPa) const;

    /// Whole-record conversions in place; NOT_COMPUTED stays NOT_COMPUTED. Return the record.
    MoistAirProperties& ConvertSIToEnglish(MoistAirProperties& r) const;
    MoistAirProperties& ConvertEnglishToSI(MoistAirProperties& r) const;

private:
    // The checks every solver makes before computing: Tdb (code 1), the second input (code 2; its
    // test passed in as secondInRange), P (code 3), false at the first failure. bad comes back
    // false: a state above saturation is taken by SolveAboveSaturation.
    bool CheckInputs(double tdbK, bool secondInRange, double pMPa, int& code, bool& bad) const;
    // Completes the record and, for an English caller, converts it. Returns true.
    bool FinishSolve(MoistAirProperties& r, bool bad, IterationMemo& memo, bool english);
    // The same, unless a root search on the memo did not converge: then the record is cleared,
    // code CALC_NOT_CONVERGED written and false returned.
    bool FinishSolve(MoistAirProperties& r, bool bad, IterationMemo& memo, bool english, int& code);
    // Clears the record, writes code why and returns false: the inputs are refused.
    static bool Refuse(MoistAirProperties& r, int& code, int why);
    // Whether Twb (K) is the wet bulb of the state (Tdb, RH found for it, P): false for an RH of
    // NOT_COMPUTED (Twb below dry air's) and for a Twb over ice of a state that has its wet bulb
    // over water.
    bool HasWetBulb(double tdbK, double twbK, double rh, double pMPa, IterationMemo& memo);

    // The mixture evaluation on the memo of the solver's iterations for the same (Tdb, P), whose
    // saturation pressure, enhancement factor and virial coefficients at Tdb it shares.
    bool EvaluateMixture(MoistAirProperties& r, bool bad, IterationMemo& memo);
    // What the steps share, evaluated once for the state: the moist air's volume, enthalpy and
    // entropy, and those of the condensed phase and of the vapour at Tdb.
    struct StateParts;
    // Volumes, densities, enthalpies and entropies of the record with the moist air's volume,
    // enthalpy and entropy (mix) already evaluated.
    void EvaluateSteps(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                       const iterations::MixtureProperties& mix);
    // The steps with the parts already evaluated, or evaluated here when parts is null.
    void EvaluateVolumes(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                         const StateParts* parts);
    void EvaluateEnthalpies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                            const StateParts* parts);
    void EvaluateEntropies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                           const StateParts* parts);

    // The pair solvers: inputs (x1 of q1, x2 of q2, P) as the callers give them.
    bool SolvePair(InputQuantity q1, double x1, InputQuantity q2, double x2, double p, MoistAirProperties& r,
                   int& code, bool english);
    // Completes the record of the state (Tdb, RH as a fraction, P) as CalcTdbRHP does; a given
    // Twb or Tdp (else NOT_COMPUTED) is stored instead of the one the iterations would find.
    bool CompleteState(double tdbK, double rh, double pMPa, double givenTwb, double givenTdp,
                       MoistAirProperties& r, int& code, bool english);

    // States at a Tdb where saturated air cannot exist at P (at and above the boiling point): the
    // second input (SI; RH as a fraction) fixes the vapour mole fraction. Code 4 (a bad point, as
    // IsPointInRange's) for a state whose vapour pressure would reach P or Ps, code 2 for an h, s, v
    // or Twb that no humidity at Tdb gives. Returns as the solvers do.
    bool SolveAboveSaturation(InputQuantity q2, double x2, double tdbK, double pMPa, MoistAirProperties& r,
                              int& code, bool english);
    // Completes the record of the state (Tdb, xw, P) that cannot be saturated: RH = xw·P/Ps, Ws and
    // DS NOT_COMPUTED (they do not apply), the wet bulb and the dew point where saturated air
    // exists. A given Twb or Tdp (else NOT_COMPUTED) is stored as given.
    bool CompleteAboveSaturation(double tdbK, double xw, double pMPa, double givenTwb, double givenTdp,
                                 MoistAirProperties& r, bool english);

    DryAir m_dryAir;
    WaterSubstance m_water;
    MoistAir m_moistAir;
    // HighestTdb of the last pressure asked for: a pure function of P, kept because a run of
    // states usually shares one pressure (bit pattern compared; NaN never matches).
    double m_topPressure = -1.0;
    double m_topTdb = 0.0;
};
