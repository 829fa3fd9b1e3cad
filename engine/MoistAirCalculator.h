// The engine object through which all calculations are made: the four state-point solvers, the
// mixture evaluation, the range check of a state and the whole-record unit conversions.
#pragma once

#include "engine/DryAir.h"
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
    // 1, 2 or 3 (record all zeros) when an input is out of range; otherwise true, with code 4
    // written when the state is out of range (humidity-dependent properties NOT_COMPUTED).
    // With english the record comes back in English units.
    bool CalcTdbRHP(double tdb, double rhPercent, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbTwbP(double tdb, double twb, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbTdpP(double tdb, double tdp, double p, MoistAirProperties& r, int& code, bool english);
    bool CalcTdbWP(double tdb, double w, double p, MoistAirProperties& r, int& code, bool english);

    /// Completes a record holding Tdb, P, RH (and Twb, Tdp or NOT_COMPUTED) in SI. Always true.
    bool EvaluateMixture(MoistAirProperties& r, bool bad);
    void EvaluateVolumes(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad);
    void EvaluateDensities(MoistAirProperties& r, bool bad);
    void EvaluateEnthalpies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad);
    void EvaluateEntropies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad);

    /// True when the saturation pressure at Tdb (K) does not exceed P (MPa).
    bool IsPointInRange(double tdbK, double pMPa) const;

    /// Whole-record conversions in place; NOT_COMPUTED stays NOT_COMPUTED. Return the record.
    MoistAirProperties& ConvertSIToEnglish(MoistAirProperties& r) const;
    MoistAirProperties& ConvertEnglishToSI(MoistAirProperties& r) const;

private:
    // The checks every solver makes before computing: Tdb (code 1), the second input (code 2; its
    // test passed in as secondInRange), P (code 3), false at the first failure; then the state as a
    // whole (code 4 and bad set, the calculation goes on).
    bool CheckInputs(double tdbK, bool secondInRange, double pMPa, int& code, bool& bad) const;
    // Completes the record and, for an English caller, converts it. Returns true.
    bool FinishSolve(MoistAirProperties& r, bool bad, IterationMemo& memo, bool english);

    // The mixture evaluation on the memo of the solver's iterations for the same (Tdb, P), whose
    // saturation pressure, enhancement factor and virial coefficients at Tdb it shares.
    bool EvaluateMixture(MoistAirProperties& r, bool bad, IterationMemo& memo);
    // The steps with the moist-air volume, enthalpy and entropy already evaluated (mix), or
    // evaluated here when mix is null.
    void EvaluateVolumes(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                         const iterations::MixtureProperties* mix);
    void EvaluateEnthalpies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                            const iterations::MixtureProperties* mix);
    void EvaluateEntropies(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                           const iterations::MixtureProperties* mix);

    DryAir m_dryAir;
    WaterSubstance m_water;
    MoistAir m_moistAir;
};
