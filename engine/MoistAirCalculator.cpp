// The calculator: the four state-point solvers, the mixture evaluation that completes a record
// from Tdb, Twb, Tdp, P and RH, the range check of a state and the whole-record unit conversions.

#include "engine/MoistAirCalculator.h"

#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirIterations.h"
#include "engine/SuperheatedAir.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPaToMPa = 0.000001;
// Relative rounding of a humidity ratio at saturation: a W above Ws by no more than this is
// saturated air, as it comes back from a printed or converted saturated state.
constexpr double kSaturationRounding = 1e-9;

/// A derived temperature outside the range of the formulations is not a result.
void CheckTemperature(double& tK) {
    if (!IsTemperatureInRange(tK))
        tK = NOT_COMPUTED;
}

/// A derived relative humidity outside 0…1 is not a result, and without it the humidity-dependent
/// properties cannot be evaluated: the state becomes a bad point. So an RH of NOT_COMPUTED always
/// comes with `bad`, and the solvers' `bad` tests alone keep what depends on it NOT_COMPUTED.
void CheckRelativeHumidity(double& rh, bool& bad) {
    if (!IsFractionInRange(rh)) {
        rh = NOT_COMPUTED;
        bad = true;
    }
}

/// Reciprocal of a volume; 0 stays 0 (the phase was not evaluated) and NOT_COMPUTED stays.
double DensityOf(double volume) {
    if (volume == 0.0 || volume == NOT_COMPUTED)
        return volume;
    return 1.0 / volume;
}

double SIFromEnglish(QuantityKind kind, double v) {
    switch (kind) {
    case QuantityKind::Temperature:
        return units::FahrenheitToKelvin(v);
    case QuantityKind::Pressure:
        return v * units::kPsiToMPa;
    case QuantityKind::Dimensionless:
        return v;
    case QuantityKind::SpecificVolume:
        return v * units::kFt3PerLbToM3PerKg;
    case QuantityKind::Density:
        return v * units::kLbPerFt3ToKgPerM3;
    case QuantityKind::SpecificEnthalpy:
        return v * units::kBtuPerLbToKJPerKg;
    case QuantityKind::SpecificEntropy:
        return v * units::kBtuPerLbFToKJPerKgK;
    }
    return v;
}

double EnglishFromSI(QuantityKind kind, double v) {
    switch (kind) {
    case QuantityKind::Temperature:
        return units::KelvinToFahrenheit(v);
    case QuantityKind::Pressure:
        return v * units::kMPaToPsi;
    case QuantityKind::Dimensionless:
        return v;
    case QuantityKind::SpecificVolume:
        return v * units::kM3PerKgToFt3PerLb;
    case QuantityKind::Density:
        return v * units::kKgPerM3ToLbPerFt3;
    case QuantityKind::SpecificEnthalpy:
        return v * units::kKJPerKgToBtuPerLb;
    case QuantityKind::SpecificEntropy:
        return v * units::kKJPerKgKToBtuPerLbF;
    }
    return v;
}

} // namespace

struct MoistAirCalculator::StateParts {
    iterations::MixtureProperties mix;
    SaturatedPhase condensed; ///< ice below 273.15 K, liquid water from there
    SaturatedPhase vapour;
};

// ---- Range check of the state ---------------------------------------------------------------

bool MoistAirCalculator::IsPointInRange(double tdbK, double pMPa) const {
    const double p = pMPa * 1000000.0;
    const double ps = m_moistAir.SaturationPressure(tdbK);
    // The saturation pressure at Tdb must not exceed the total pressure (NaN fails).
    const double margin = (p - ps) / p;
    return margin >= 0.0 && margin <= 1.0;
}

// ---- Mixture evaluation ---------------------------------------------------------------------

bool MoistAirCalculator::EvaluateMixture(MoistAirProperties& r, bool bad) {
    IterationMemo memo(r.Tdb, r.P);
    return EvaluateMixture(r, bad, memo);
}

bool MoistAirCalculator::EvaluateMixture(MoistAirProperties& r, bool bad, IterationMemo& memo) {
    // memo is for (r.Tdb, r.P): the solvers make it for the state they store.
    // Saturation pressures at the three characteristic temperatures, MPa.
    const auto saturationMPa = [this](double tK) {
        if (tK == NOT_COMPUTED)
            return NOT_COMPUTED;
        const double ps = m_moistAir.SaturationPressure(tK);
        return ps == NOT_COMPUTED ? NOT_COMPUTED : ps * kPaToMPa;
    };
    const double psPa = memo.SaturationPressureAtTdb(m_moistAir);
    r.Ps = r.Tdb == NOT_COMPUTED || psPa == NOT_COMPUTED ? NOT_COMPUTED : psPa * kPaToMPa;
    r.Pwb = saturationMPa(r.Twb);
    r.Pdp = saturationMPa(r.Tdp);

    // The humidity-dependent properties exist only where the composition can be formed: not for
    // a bad point, not where the enhancement factor gives out just below boiling, not where the
    // vapour would be all of the mixture, and not where the moist-air formulation cannot give a
    // volume, enthalpy or entropy per kilogram of dry air (no dry air left).
    bool humidityBad = bad;
    double f = NOT_COMPUTED;
    double xw = 0.0;
    if (!humidityBad) {
        f = memo.EnhancementFactorAtTdb(m_moistAir);
        humidityBad = f == NOT_COMPUTED || r.Ps == NOT_COMPUTED;
    }
    if (!humidityBad) {
        xw = r.RH * r.Ps * f / r.P;
        humidityBad = !(xw < 1.0);
    }
    iterations::MixtureProperties mix{NOT_COMPUTED, NOT_COMPUTED, NOT_COMPUTED};
    if (!humidityBad) {
        mix = memo.MixtureAtTdb(m_moistAir, r.RH);
        humidityBad =
            mix.volume == NOT_COMPUTED || mix.enthalpy == NOT_COMPUTED || mix.entropy == NOT_COMPUTED;
    }

    // Composition.
    if (humidityBad) {
        r.Xw = r.Xa = r.Ww = r.Wa = r.W = r.Ws = r.DS = NOT_COMPUTED;
    } else {
        r.Xw = xw;
        r.Xa = 1 - xw;
        r.W = hw::kHumidityRatioFactor * xw / (1 - xw); // xw < 1 here
        // Mass fractions of vapour and of dry air in the moist air: per kilogram of dry air the
        // mixture weighs 1 + W kilograms.
        r.Ww = r.W / (1 + r.W);
        r.Wa = 1 / (1 + r.W);
        const double xws = f * r.Ps / r.P; // vapour mole fraction at saturation
        if (xws != 1.0)
            r.Ws = hw::kHumidityRatioFactor * xws / (1 - xws);
        if (r.Ws != 0.0)
            r.DS = r.W / r.Ws;
    }

    EvaluateSteps(r.Tdb, r.RH, r.P, r, humidityBad, mix);
    return true;
}

void MoistAirCalculator::EvaluateSteps(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                                       const iterations::MixtureProperties& mix) {
    // The saturated phases at Tdb, each evaluated once for its three properties.
    const StateParts parts{mix, tdbK < units::kZeroCelsiusK ? m_water.IceAt(tdbK) : m_water.WaterAt(tdbK),
                           m_water.VaporAt(tdbK)};
    EvaluateVolumes(tdbK, rh, pMPa, r, bad, &parts);
    EvaluateDensities(r, bad);
    EvaluateEnthalpies(tdbK, rh, pMPa, r, bad, &parts);
    EvaluateEntropies(tdbK, rh, pMPa, r, bad, &parts);
}

void MoistAirCalculator::EvaluateVolumes(double tdbK, double rh, double pMPa, MoistAirProperties& r,
                                         bool bad) {
    EvaluateVolumes(tdbK, rh, pMPa, r, bad, nullptr);
}

void MoistAirCalculator::EvaluateVolumes(double tdbK, double rh, double pMPa, MoistAirProperties& r, bool bad,
                                         const StateParts* parts) {
    r.Va = m_dryAir.Volume(tdbK, pMPa);
    if (tdbK < units::kZeroCelsiusK)
        r.Vi = parts ? parts->condensed.volume : m_water.IceVolume(tdbK);
    else
        r.Vw = parts ? parts->condensed.volume : m_water.WaterVolume(tdbK);
    r.Vv = parts ? parts->vapour.volume : m_water.VaporVolume(tdbK);
    if (bad)
        r.Vm = NOT_COMPUTED;
    else
        r.Vm = parts ? parts->mix.volume : m_moistAir.Volume(tdbK, rh, pMPa);
}

void MoistAirCalculator::EvaluateDensities(MoistAirProperties& r, bool bad) {
    r.Da = DensityOf(r.Va);
    r.Di = DensityOf(r.Vi);
    r.Dw = DensityOf(r.Vw);
    r.Dv = DensityOf(r.Vv);
    if (r.Vm != 0.0)
        r.Dm = bad ? NOT_COMPUTED : DensityOf(r.Vm);
}

void MoistAirCalculator::EvaluateEnthalpies(double tdbK, double rh, double pMPa, MoistAirProperties& r,
                                            bool bad) {
    EvaluateEnthalpies(tdbK, rh, pMPa, r, bad, nullptr);
}

void MoistAirCalculator::EvaluateEnthalpies(double tdbK, double rh, double pMPa, MoistAirProperties& r,
                                            bool bad, const StateParts* parts) {
    r.Ha = m_dryAir.Enthalpy(tdbK, r.Va);
    if (tdbK < units::kZeroCelsiusK)
        r.Hi = parts ? parts->condensed.enthalpy : m_water.IceEnthalpy(tdbK);
    else
        r.Hw = parts ? parts->condensed.enthalpy : m_water.WaterEnthalpy(tdbK);
    r.Hv = parts ? parts->vapour.enthalpy : m_water.VaporEnthalpy(tdbK);
    if (bad)
        r.Hm = NOT_COMPUTED;
    else
        r.Hm = parts ? parts->mix.enthalpy : m_moistAir.Enthalpy(tdbK, rh, pMPa);
}

void MoistAirCalculator::EvaluateEntropies(double tdbK, double rh, double pMPa, MoistAirProperties& r,
                                           bool bad) {
    EvaluateEntropies(tdbK, rh, pMPa, r, bad, nullptr);
}

void MoistAirCalculator::EvaluateEntropies(double tdbK, double rh, double pMPa, MoistAirProperties& r,
                                           bool bad, const StateParts* parts) {
    r.Sa = m_dryAir.Entropy(tdbK, pMPa, r.Va);
    if (tdbK < units::kZeroCelsiusK)
        r.Si = parts ? parts->condensed.entropy : m_water.IceEntropy(tdbK);
    else
        r.Sw = parts ? parts->condensed.entropy : m_water.WaterEntropy(tdbK);
    r.Sv = parts ? parts->vapour.entropy : m_water.VaporEntropy(tdbK);
    if (bad)
        r.Sm = NOT_COMPUTED;
    else
        r.Sm = parts ? parts->mix.entropy : m_moistAir.Entropy(tdbK, rh, pMPa);
}

// ---- Unit conversion ------------------------------------------------------------------------

MoistAirProperties& MoistAirCalculator::ConvertSIToEnglish(MoistAirProperties& r) const {
    for (const PropertyInfo& info : kProperties) {
        double& v = r[info.index];
        if (v != NOT_COMPUTED)
            v = EnglishFromSI(info.kind, v);
    }
    return r;
}

MoistAirProperties& MoistAirCalculator::ConvertEnglishToSI(MoistAirProperties& r) const {
    for (const PropertyInfo& info : kProperties) {
        double& v = r[info.index];
        if (v != NOT_COMPUTED)
            v = SIFromEnglish(info.kind, v);
    }
    return r;
}

// ---- Solvers --------------------------------------------------------------------------------
//
// Each solver zero-fills the record, takes English inputs into SI, validates Tdb, the second
// input and P in this order (codes 1, 2, 3: return false, record all zeros), checks the state as
// a whole (code 4: the calculation goes on as a bad point), finds the missing defining quantities
// and completes the record with the mixture evaluation.

bool MoistAirCalculator::CheckInputs(double tdbK, bool secondInRange, double pMPa, int& code,
                                     bool& bad) const {
    if (!IsTemperatureInRange(tdbK)) {
        code = CALC_ARG1_OUT_OF_RANGE;
        return false;
    }
    if (!secondInRange) {
        code = CALC_ARG2_OUT_OF_RANGE;
        return false;
    }
    if (!IsPressureInRange(pMPa)) {
        code = CALC_ARG3_OUT_OF_RANGE;
        return false;
    }
    // A Tdb at which saturated air cannot exist at P is not refused here: the solvers take such a
    // state from its humidity (SolveAboveSaturation), with code 4 only where it cannot exist.
    bad = false;
    return true;
}

bool MoistAirCalculator::Refuse(MoistAirProperties& r, int& code, int why) {
    r = MoistAirProperties{};
    code = why;
    return false;
}

bool MoistAirCalculator::FinishSolve(MoistAirProperties& r, bool bad, IterationMemo& memo, bool english,
                                     int& code) {
    // A root search that bracketed its root and lost it leaves a quantity undetermined that the
    // state has: that is a failure of the calculation, not a state to store.
    if (memo.NotConverged())
        return Refuse(r, code, CALC_NOT_CONVERGED);
    return FinishSolve(r, bad, memo, english);
}

bool MoistAirCalculator::FinishSolve(MoistAirProperties& r, bool bad, IterationMemo& memo, bool english) {
    EvaluateMixture(r, bad, memo);
    if (english)
        ConvertSIToEnglish(r);
    return true;
}

bool MoistAirCalculator::CalcTdbRHP(double tdb, double rhPercent, double p, MoistAirProperties& r, int& code,
                                    bool english) {
    r = MoistAirProperties{};
    if (english) {
        tdb = units::FahrenheitToKelvin(tdb);
        p = units::PsiToMPa(p);
    }
    bool bad = false;
    if (!CheckInputs(tdb, IsPercentInRange(rhPercent), p, code, bad))
        return false;
    if (!superheated::CanSaturate(m_moistAir, tdb, p))
        return SolveAboveSaturation(InputQuantity::RH, rhPercent * units::kPercentToFraction, tdb, p, r, code,
                                    english);

    IterationMemo memo(tdb, p);
    r.Tdb = tdb;
    r.P = p;
    r.RH = rhPercent * units::kPercentToFraction;
    r.Twb = bad ? NOT_COMPUTED : iterations::WetBulbFromRH(m_moistAir, tdb, r.RH, p, memo);
    CheckTemperature(r.Twb);
    r.Tdp = bad ? NOT_COMPUTED : iterations::DewPointFromRH(m_moistAir, tdb, r.RH, p, memo);
    CheckTemperature(r.Tdp);

    return FinishSolve(r, bad, memo, english, code);
}

bool MoistAirCalculator::HasWetBulb(double tdbK, double twbK, double rh, double pMPa, IterationMemo& memo) {
    // Drier than dry air: no relative humidity has this wet bulb. (Where the formulation gives
    // out near the boiling point, the state is kept with its humidity undetermined.)
    if (rh == NOT_COMPUTED) {
        const double dryWetBulb = iterations::WetBulbFromRH(m_moistAir, tdbK, 0.0, pMPa, memo);
        return !(dryWetBulb != NOT_COMPUTED && twbK < dryWetBulb);
    }
    // Just below 0 °C a state can balance over ice at Twb and also over water at or above 0 °C:
    // its wet bulb is then the one over water, and Twb is not its wet bulb. It has one over
    // water when its enthalpy reaches the balance over water at 0 °C, which rises with T.
    if (twbK < units::kZeroCelsiusK && tdbK >= units::kZeroCelsiusK) {
        const SaturatedState zero =
            iterations::EvaluateSaturatedState(m_moistAir, units::kZeroCelsiusK, pMPa);
        const double w = memo.HumidityRatioAtTdb(m_moistAir, rh);
        const double h = m_moistAir.Enthalpy(tdbK, rh, pMPa);
        if (zero.h != NOT_COMPUTED && zero.ws != NOT_COMPUTED && w != NOT_COMPUTED && h != NOT_COMPUTED &&
            h >= zero.h - (zero.ws - w) * zero.hc)
            return false;
    }
    return true;
}

bool MoistAirCalculator::CalcTdbTwbP(double tdb, double twb, double p, MoistAirProperties& r, int& code,
                                     bool english) {
    r = MoistAirProperties{};
    if (english) {
        tdb = units::FahrenheitToKelvin(tdb);
        twb = units::FahrenheitToKelvin(twb);
        p = units::PsiToMPa(p);
    }
    bool bad = false;
    if (!CheckInputs(tdb, IsTemperatureInRange(twb) && twb <= tdb, p, code, bad))
        return false;
    if (!superheated::CanSaturate(m_moistAir, tdb, p))
        return SolveAboveSaturation(InputQuantity::Twb, twb, tdb, p, r, code, english);

    IterationMemo memo(tdb, p);
    r.Tdb = tdb;
    r.Twb = twb;
    r.P = p;
    r.RH = bad ? NOT_COMPUTED : iterations::RHFromWetBulb(m_moistAir, tdb, twb, p, memo);
    if (!bad && !memo.NotConverged() && !HasWetBulb(tdb, twb, r.RH, p, memo))
        return Refuse(r, code, CALC_ARG2_OUT_OF_RANGE);
    CheckRelativeHumidity(r.RH, bad);
    r.Tdp = bad ? NOT_COMPUTED : iterations::DewPointFromRH(m_moistAir, tdb, r.RH, p, memo);
    CheckTemperature(r.Tdp);

    return FinishSolve(r, bad, memo, english, code);
}

bool MoistAirCalculator::CalcTdbTdpP(double tdb, double tdp, double p, MoistAirProperties& r, int& code,
                                     bool english) {
    r = MoistAirProperties{};
    if (english) {
        tdb = units::FahrenheitToKelvin(tdb);
        tdp = units::FahrenheitToKelvin(tdp);
        p = units::PsiToMPa(p);
    }
    bool bad = false;
    if (!CheckInputs(tdb, IsTemperatureInRange(tdp) && tdp <= tdb, p, code, bad))
        return false;
    if (!superheated::CanSaturate(m_moistAir, tdb, p))
        return SolveAboveSaturation(InputQuantity::Tdp, tdp, tdb, p, r, code, english);

    IterationMemo memo(tdb, p);
    r.Tdb = tdb;
    r.Tdp = tdp;
    r.P = p;
    r.RH = bad ? NOT_COMPUTED : iterations::RHFromDewPoint(m_moistAir, tdb, tdp, p, memo);
    CheckRelativeHumidity(r.RH, bad);
    r.Twb = bad ? NOT_COMPUTED : iterations::WetBulbFromRH(m_moistAir, tdb, r.RH, p, memo);
    CheckTemperature(r.Twb);

    return FinishSolve(r, bad, memo, english, code);
}

bool MoistAirCalculator::CalcTdbWP(double tdb, double w, double p, MoistAirProperties& r, int& code,
                                   bool english) {
    r = MoistAirProperties{};
    if (english) {
        tdb = units::FahrenheitToKelvin(tdb);
        p = units::PsiToMPa(p);
    }
    bool bad = false;
    if (!CheckInputs(tdb, IsFractionInRange(w), p, code, bad))
        return false;
    if (!superheated::CanSaturate(m_moistAir, tdb, p))
        return SolveAboveSaturation(InputQuantity::W, w, tdb, p, r, code, english);

    // The given W is not stored: the mixture evaluation forms the record's W from the RH found.
    IterationMemo memo(tdb, p);
    if (!bad) {
        // More water than saturated air at Tdb holds is no state of moist air (a W a rounding
        // above saturation, as a printed saturated state can give, is saturated air).
        const double ws = memo.HumidityRatioAtTdb(m_moistAir, 1.0);
        if (ws != NOT_COMPUTED && std::isfinite(ws)) {
            if (w > ws * (1.0 + kSaturationRounding))
                return Refuse(r, code, CALC_ARG2_OUT_OF_RANGE);
            w = std::min(w, ws);
        }
    }
    r.Tdb = tdb;
    r.P = p;
    r.RH = bad ? NOT_COMPUTED : iterations::RHFromHumidityRatio(m_moistAir, tdb, w, p, memo);
    CheckRelativeHumidity(r.RH, bad);
    r.Twb = bad ? NOT_COMPUTED : iterations::WetBulbFromRH(m_moistAir, tdb, r.RH, p, memo);
    CheckTemperature(r.Twb);
    r.Tdp = bad ? NOT_COMPUTED : iterations::DewPointFromRH(m_moistAir, tdb, r.RH, p, memo);
    CheckTemperature(r.Tdp);

    return FinishSolve(r, bad, memo, english, code);
}
