#include "engine/Processes.h"

#include "engine/RiddersRoot.h"
#include "engine/WaterSubstance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFreezingK = 273.15;               // K: the condensate and spray water must stay liquid
constexpr double kLowestK = hw::kLowestTemperature; // K: the domain of the formulation
constexpr double kHighestK = hw::kHighestTemperature;
constexpr double kSteamLowestK = 273.16; // K: the liquid-water saturation line starts here
constexpr double kPaPerMPa = 1000000.0;
constexpr double kPercent = 100.0;
// Two states are at one pressure when their pressures agree to this relative difference: the same
// input gives the same double, and a pressure typed in another unit rounds within it.
constexpr double kPressureMatch = 1e-9;
// The adiabatic-saturation temperature is solved to this (K), and the saturation point on a
// coil's line to this residual (kJ/kg) or bracket width (K).
constexpr double kAdpTolerance = 1e-10;
constexpr double kAdpScanStepK = 5.0;
// A humidity ratio change smaller than this, relative, is no change (kg/kg): a coil that leaves
// W as it is cools sensibly, and its ADP is the entering dew point.
constexpr double kNoWaterChange = 1e-12;
// Two enthalpies (kJ/kg) or humidity ratios (kg/kg) that agree to this relative difference are
// one value: the solvers give a state to about 1e-12, so one state solved from two pairs differs
// by noise that would print as a heat rate of 1e-14 kW or an SHR of 0.99999999999999856.
constexpr double kNoDifference = 1e-9;
// Steam enthalpies accepted: from very wet steam to steam superheated far beyond 200 °C, kJ/kg.
constexpr double kSteamEnthalpyLo = 2000.0;
constexpr double kSteamEnthalpyHi = 4000.0;
// Bisection steps for a steam humidifier's RH target: W halves its bracket each step.
constexpr int kSteamBisections = 200;

// to − from, or 0 when the two agree within kNoDifference.
double Difference(double to, double from) {
    const double d = to - from;
    return std::fabs(d) <= kNoDifference * std::max(std::fabs(to), std::fabs(from)) ? 0.0 : d;
}

bool Usable(double v) {
    return v != NOT_COMPUTED && std::isfinite(v);
}

bool StateUsable(const MoistAirProperties& s) {
    return Usable(s.Tdb) && Usable(s.P) && IsPressureInRange(s.P) && Usable(s.W) && Usable(s.Hm) &&
           Usable(s.Vm) && s.Vm > 0.0 && Usable(s.RH);
}

bool SamePressure(double a, double b) {
    return std::fabs(a - b) <= kPressureMatch * std::max(std::fabs(a), std::fabs(b));
}

// The solvers in SI; a state counts only when it is fully evaluated (no code 4, no NOT_COMPUTED
// in the properties a process uses).
bool SolveWH(MoistAirCalculator& c, double w, double h, double p, MoistAirProperties& r) {
    int code = 0;
    return c.CalcWHP(w, h, p, r, code, false) && code == 0 && StateUsable(r);
}

bool SolveTdbW(MoistAirCalculator& c, double t, double w, double p, MoistAirProperties& r) {
    int code = 0;
    return c.CalcTdbWP(t, w, p, r, code, false) && code == 0 && StateUsable(r);
}

bool SolveTdbRH(MoistAirCalculator& c, double t, double rh, double p, MoistAirProperties& r) {
    int code = 0;
    return c.CalcTdbRHP(t, rh * kPercent, p, r, code, false) && code == 0 && StateUsable(r);
}

bool SolveTdbTwb(MoistAirCalculator& c, double t, double twb, double p, MoistAirProperties& r) {
    int code = 0;
    return c.CalcTdbTwbP(t, twb, p, r, code, false) && code == 0 && StateUsable(r);
}

bool SolveTwbRH(MoistAirCalculator& c, double twb, double rh, double p, MoistAirProperties& r) {
    int code = 0;
    return c.CalcTwbRHP(twb, rh * kPercent, p, r, code, false) && code == 0 && StateUsable(r);
}

ProcessResult Fail(ProcessError e, double given = 0.0, double limit = 0.0, int detail = 0) {
    ProcessResult r;
    r.failure.error = e;
    r.failure.given = given;
    r.failure.limit = limit;
    r.failure.detail = detail;
    return r;
}

ProcessResult FailRange(ProcessError e, double given, double lo, double hi) {
    ProcessResult r = Fail(e, given);
    r.failure.lo = lo;
    r.failure.hi = hi;
    return r;
}

// The sensible and latent parts of the enthalpy change from a to b (kJ per kg dry air), along
// the path through (Tdb of the wetter state, W of the drier). False when the state on the way
// cannot be evaluated.
bool SplitEnthalpyChange(MoistAirCalculator& c, const MoistAirProperties& a, const MoistAirProperties& b,
                         double& sensible, double& latent) {
    const bool wetter = b.W >= a.W;
    const double tdb = wetter ? b.Tdb : a.Tdb;
    const double w = wetter ? a.W : b.W;
    MoistAirProperties x;
    if (tdb == (wetter ? a.Tdb : b.Tdb) && w == (wetter ? a.W : b.W))
        x = wetter ? a : b;
    else if (!SolveTdbW(c, tdb, w, a.P, x))
        return false;
    if (wetter) { // a → x at W_a (sensible), x → b at Tdb_b (latent)
        sensible = Difference(x.Hm, a.Hm);
        latent = Difference(b.Hm, x.Hm);
    } else { // a → x at Tdb_a (latent), x → b at W_b (sensible)
        latent = Difference(x.Hm, a.Hm);
        sensible = Difference(b.Hm, x.Hm);
    }
    return true;
}

void SetLeaving(ProcessResult& r, const MoistAirProperties& entering, const MoistAirProperties& leaving,
                double ma) {
    r.ok = true;
    r.leaving = leaving;
    r.dryAirFlow = ma;
    r.leavingVolumeFlow = ma * leaving.Vm;
    r.temperatureChange = leaving.Tdb - entering.Tdb;
}

double Ratio(double a, double b) {
    return b != 0.0 ? a / b : kNoFigure;
}

// The sensible and latent parts of a total heat rate (kW) and their ratio. A latent part within
// kNoDifference of the enthalpies moved (scale, kW) is none: the heat is all sensible.
void SetParts(ProcessResult& r, double sensible, double scale) {
    r.sensibleHeat = sensible;
    r.latentHeat = r.totalHeat - sensible;
    if (std::fabs(r.latentHeat) <= kNoDifference * scale) {
        r.latentHeat = 0.0;
        r.sensibleHeat = r.totalHeat;
    }
    r.shr = Ratio(r.sensibleHeat, r.totalHeat);
}

ProcessResult Mix(MoistAirCalculator& c, const ProcessInput& in, double maA) {
    const MoistAirProperties& a = in.entering;
    const MoistAirProperties& b = in.other;
    const double maB = DryAirFlowOf(in.otherFlow, b);
    if (!(maB > 0.0))
        return Fail(ProcessError::FlowNotPositive, in.otherFlow.value, 0.0, 1);
    if (maB > kMaxDryAirFlow)
        return Fail(ProcessError::FlowTooLarge, maB, kMaxDryAirFlow, 1);
    const double ma = maA + maB;
    const double w = (maA * a.W + maB * b.W) / ma;
    const double h = (maA * a.Hm + maB * b.Hm) / ma;
    MoistAirProperties m;
    if (!SolveWH(c, w, h, a.P, m))
        return Fail(ProcessError::MixtureFog, w, h);
    ProcessResult r;
    SetLeaving(r, a, m, ma);
    r.fractionA = maA / ma;
    return r;
}

ProcessResult Sensible(MoistAirCalculator& c, const ProcessInput& in, double ma) {
    const MoistAirProperties& e = in.entering;
    const bool hasDewPoint = Usable(e.Tdp) && e.W > 0.0;
    MoistAirProperties l;
    if (in.mode == ProcessMode::ToTdb) {
        const double t = in.value1;
        if (!IsTemperatureInRange(t))
            return FailRange(ProcessError::TdbOutOfRange, t, kLowestK, kHighestK);
        if (hasDewPoint && t < e.Tdp)
            return Fail(ProcessError::BelowDewPoint, t, e.Tdp);
        if (!SolveTdbW(c, t, e.W, e.P, l))
            return Fail(ProcessError::NoLeavingState, t);
    } else if (in.mode == ProcessMode::ByHeatRate) {
        const double q = in.value1;
        if (!std::isfinite(q))
            return Fail(ProcessError::HeatRateOutOfRange, q);
        const double h = e.Hm + q / ma;
        if (hasDewPoint) {
            MoistAirProperties dew;
            if (SolveTdbRH(c, e.Tdp, 1.0, e.P, dew) && h < dew.Hm)
                return Fail(ProcessError::HeatRateBelowDewPoint, q, ma * (dew.Hm - e.Hm));
        }
        if (!SolveWH(c, e.W, h, e.P, l))
            return Fail(ProcessError::HeatRateOutOfRange, q);
    } else {
        return Fail(ProcessError::NoLeavingState);
    }
    ProcessResult r;
    SetLeaving(r, e, l, ma);
    r.totalHeat = ma * Difference(l.Hm, e.Hm);
    r.sensibleHeat = r.totalHeat;
    r.latentHeat = 0.0;
    r.shr = Ratio(r.sensibleHeat, r.totalHeat);
    return r;
}

// Saturated state at T and P; its W is Ws(T) and its Hm the enthalpy of saturated air.
bool SaturatedAt(MoistAirCalculator& c, double t, double p, MoistAirProperties& s) {
    return SolveTdbRH(c, t, 1.0, p, s);
}

// The apparatus dew point of a coil: where the straight line through the entering and leaving
// states in the (W, h) plane, extended past the leaving state, meets the saturation curve. On
// that line the leaving state is the mix of the saturated ADP state and the entering state; the
// bypass factor is the entering state's share. False when the line reaches no saturated state
// of the domain.
bool FindAdp(MoistAirCalculator& c, const MoistAirProperties& e, const MoistAirProperties& l,
             MoistAirProperties& adp, double& bf) {
    const double p = e.P;
    if (l.RH >= 1.0) { // leaving saturated: it is its own ADP, nothing bypasses
        adp = l;
        bf = 0.0;
        return true;
    }
    double tHigh = 0.0;
    if (e.W - l.W <= kNoWaterChange * e.W) {
        // Constant W: the line meets saturation at the dew point.
        if (!Usable(e.Tdp) || !SaturatedAt(c, e.Tdp, p, adp))
            return false;
        bf = (l.Hm - adp.Hm) / (e.Hm - adp.Hm);
        return true;
    }
    if (!Usable(l.Tdp))
        return false;
    tHigh = l.Tdp;
    const double slope = (l.Hm - e.Hm) / (l.W - e.W); // kJ/kg per kg/kg along the line
    // Residual: the saturated enthalpy minus the line's enthalpy at the saturated W, kJ/kg.
    // Negative at the leaving state's dew point (the leaving state is warmer than saturated air
    // of its W: the line lies on the unsaturated side), positive once the line has crossed into
    // fog. The first crossing below the leaving state is the ADP.
    bool failed = false;
    auto f = [&](double t) {
        MoistAirProperties s;
        if (!SaturatedAt(c, t, p, s)) {
            failed = true;
            return std::numeric_limits<double>::quiet_NaN();
        }
        return s.Hm - (e.Hm + slope * (s.W - e.W));
    };
    double th = tHigh;
    double fh = f(th);
    if (failed)
        return false;
    double tl = th;
    double fl = fh;
    while (fl < 0.0) {
        if (tl <= kLowestK)
            return false;
        th = tl;
        fh = fl;
        tl = std::max(kLowestK, tl - kAdpScanStepK);
        fl = f(tl);
        if (failed)
            return false;
    }
    const double t = fl == 0.0 ? tl : RiddersRoot(f, tl, th, fl, fh, kAdpTolerance);
    if (!Usable(t) || failed || !SaturatedAt(c, t, p, adp))
        return false;
    bf = (l.Hm - adp.Hm) / (e.Hm - adp.Hm);
    return true;
}

ProcessResult Coil(MoistAirCalculator& c, const ProcessInput& in, double ma) {
    const MoistAirProperties& e = in.entering;
    const double p = e.P;
    MoistAirProperties l;
    MoistAirProperties adp;
    double bf = kNoFigure;
    bool haveAdp = false;
    if (in.mode == ProcessMode::LeavingTdbRH || in.mode == ProcessMode::LeavingTdbW) {
        const double t = in.value1;
        if (!IsTemperatureInRange(t))
            return FailRange(ProcessError::TdbOutOfRange, t, kLowestK, kHighestK);
        if (!(t < e.Tdb))
            return Fail(ProcessError::CoilNotColder, t, e.Tdb);
        if (t < kFreezingK)
            return Fail(ProcessError::CondensateFreezes, t, kFreezingK);
        MoistAirProperties sat;
        if (!SaturatedAt(c, t, p, sat))
            return Fail(ProcessError::NoLeavingState, t);
        if (in.mode == ProcessMode::LeavingTdbRH) {
            if (!IsFractionInRange(in.value2))
                return Fail(ProcessError::RHOutOfRange, in.value2);
            if (!SolveTdbRH(c, t, in.value2, p, l))
                return Fail(ProcessError::NoLeavingState, t);
        } else {
            const double w = in.value2;
            if (!IsFractionInRange(w))
                return Fail(ProcessError::WOutOfRange, w);
            if (w > sat.W)
                return Fail(ProcessError::LeavingSupersaturated, w, sat.W);
            if (!SolveTdbW(c, t, w, p, l))
                return Fail(ProcessError::NoLeavingState, t);
        }
        if (Difference(l.W, e.W) > 0.0) // a leaving W within noise of the entering one is a dry coil
            return Fail(ProcessError::CoilWetter, l.W, e.W);
        // A coil leaves the air on the line from the entering state to its apparatus dew point; a
        // line that never meets saturation is no coil (the load between the two states still is).
        if (!FindAdp(c, e, l, adp, bf))
            return Fail(ProcessError::CoilHasNoAdp, t);
        // The coil surface sits at the ADP: below 0 °C it frosts.
        if (adp.Tdb < kFreezingK)
            return Fail(ProcessError::CondensateFreezes, adp.Tdb, kFreezingK, 1);
        haveAdp = true;
    } else if (in.mode == ProcessMode::AdpBf) {
        const double tAdp = in.value1;
        bf = in.value2;
        if (!IsTemperatureInRange(tAdp))
            return FailRange(ProcessError::TdbOutOfRange, tAdp, kLowestK, kHighestK);
        if (!Usable(e.Tdp) || tAdp > e.Tdp)
            return Fail(ProcessError::AdpAboveDewPoint, tAdp, Usable(e.Tdp) ? e.Tdp : kNoFigure);
        if (!(bf >= 0.0 && bf < 1.0))
            return Fail(ProcessError::BypassOutOfRange, bf);
        if (tAdp < kFreezingK)
            return Fail(ProcessError::CondensateFreezes, tAdp, kFreezingK, 1);
        if (!SaturatedAt(c, tAdp, p, adp))
            return Fail(ProcessError::NoLeavingState, tAdp);
        // The leaving state: the entering air in the share BF, mixed with saturated air at the ADP.
        const double w = bf * e.W + (1.0 - bf) * adp.W;
        const double h = bf * e.Hm + (1.0 - bf) * adp.Hm;
        if (bf == 0.0)
            l = adp;
        else if (!SolveWH(c, w, h, p, l))
            return Fail(ProcessError::AdpLineInFog, tAdp, bf);
        // The condensate leaves at the leaving temperature; below 0 °C it would be frost.
        if (l.Tdb < kFreezingK)
            return Fail(ProcessError::CondensateFreezes, l.Tdb, kFreezingK);
        haveAdp = true;
    } else {
        return Fail(ProcessError::NoLeavingState);
    }

    ProcessResult r;
    SetLeaving(r, e, l, ma);
    const double condensate = ma * Difference(e.W, l.W);
    const double hw = l.Hw; // liquid water at the leaving dry-bulb temperature, kJ/kg
    r.waterFlow = condensate;
    r.waterEnthalpy = hw;
    // Heat removed: what the air brings in minus what leaves with the air and the condensate.
    r.totalHeat = ma * Difference(e.Hm, l.Hm) - condensate * hw;
    double sensible = 0.0;
    double latent = 0.0;
    if (SplitEnthalpyChange(c, e, l, sensible, latent))
        SetParts(r, -ma * sensible, ma * std::max(std::fabs(e.Hm), std::fabs(l.Hm)));
    if (haveAdp) {
        r.adp = adp;
        r.adpK = adp.Tdb;
        r.bypassFactor = bf;
    }
    return r;
}

ProcessResult Evaporative(MoistAirCalculator& c, const ProcessInput& in, double ma) {
    const MoistAirProperties& e = in.entering;
    if (!Usable(e.Twb))
        return Fail(ProcessError::StateNotComputed, 0.0, 0.0, 0);
    if (e.Twb < kFreezingK)
        return Fail(ProcessError::WetBulbFreezes, e.Twb, kFreezingK);
    MoistAirProperties l;
    if (in.mode == ProcessMode::ToRH) {
        const double rh = in.value1;
        if (!IsFractionInRange(rh))
            return Fail(ProcessError::RHOutOfRange, rh);
        if (rh < e.RH)
            return Fail(ProcessError::RHBelowEntering, rh, e.RH);
        if (rh == e.RH)
            l = e;
        else if (!SolveTwbRH(c, e.Twb, rh, e.P, l))
            return Fail(ProcessError::NoLeavingState, rh);
    } else if (in.mode == ProcessMode::ByEfficiency) {
        const double eff = in.value1;
        if (!(eff >= 0.0 && eff <= 1.0))
            return Fail(ProcessError::EfficiencyOutOfRange, eff);
        // The efficiency is the share of the wet-bulb depression the air is cooled through.
        const double t = e.Tdb - eff * (e.Tdb - e.Twb);
        if (eff == 0.0)
            l = e;
        else if (eff == 1.0) {
            if (!SaturatedAt(c, e.Twb, e.P, l))
                return Fail(ProcessError::NoLeavingState, t);
        } else if (!SolveTdbTwb(c, t, e.Twb, e.P, l))
            return Fail(ProcessError::NoLeavingState, t);
    } else {
        return Fail(ProcessError::NoLeavingState);
    }
    MoistAirProperties wet;
    if (!SaturatedAt(c, e.Twb, e.P, wet))
        return Fail(ProcessError::NoLeavingState, e.Twb);
    ProcessResult r;
    SetLeaving(r, e, l, ma);
    r.waterFlow = ma * Difference(l.W, e.W);
    r.waterEnthalpy = wet.Hw; // the spray water, supplied at the wet-bulb temperature
    return r;
}

// The saturation temperature of liquid water at a pressure (MPa), K; NaN when none.
double SaturationTemperature(const WaterSubstance& water, double pMPa) {
    const double target = pMPa * kPaPerMPa;
    auto f = [&](double t) {
        const double ps = water.WaterSaturationPressure(t);
        return Usable(ps) ? (ps - target) / target : std::numeric_limits<double>::quiet_NaN();
    };
    const double fl = f(kSteamLowestK);
    const double fh = f(kHighestK);
    if (fl == 0.0)
        return kSteamLowestK;
    if (fh == 0.0)
        return kHighestK;
    const double t = RiddersRoot(f, kSteamLowestK, kHighestK, fl, fh, 1e-13);
    return Usable(t) ? t : kNoFigure;
}

ProcessResult Steam(MoistAirCalculator& c, const ProcessInput& in, double ma) {
    const MoistAirProperties& e = in.entering;
    const double p = e.P;
    WaterSubstance water;
    double hs = 0.0;
    if (in.steam == SteamSupply::SaturatedAtPressure) {
        const double lo = water.WaterSaturationPressure(kSteamLowestK) / kPaPerMPa;
        const double hi = water.WaterSaturationPressure(kHighestK) / kPaPerMPa;
        if (!(in.steamValue >= lo && in.steamValue <= hi))
            return FailRange(ProcessError::SteamPressureOutOfRange, in.steamValue, lo, hi);
        const double ts = SaturationTemperature(water, in.steamValue);
        if (!Usable(ts))
            return FailRange(ProcessError::SteamPressureOutOfRange, in.steamValue, lo, hi);
        // Steam below the air's pressure cannot flow into it.
        if (in.steamValue < p)
            return Fail(ProcessError::SteamBelowAirPressure, in.steamValue, p);
        hs = water.VaporEnthalpy(ts);
    } else {
        hs = in.steamValue;
        if (!(hs >= kSteamEnthalpyLo && hs <= kSteamEnthalpyHi))
            return FailRange(ProcessError::SteamEnthalpyOutOfRange, hs, kSteamEnthalpyLo, kSteamEnthalpyHi);
    }
    // Along the steam line every kg of water added brings hs with it: h = h1 + (W − W1)·hs.
    auto stateAt = [&](double w, MoistAirProperties& s) {
        return SolveWH(c, w, e.Hm + (w - e.W) * hs, p, s);
    };
    MoistAirProperties l;
    if (in.mode == ProcessMode::ToW) {
        const double w = in.value1;
        if (!IsFractionInRange(w))
            return Fail(ProcessError::WOutOfRange, w);
        if (w < e.W)
            return Fail(ProcessError::WBelowEntering, w, e.W);
        if (w == e.W)
            l = e;
        else if (!stateAt(w, l))
            return Fail(ProcessError::NoLeavingState, w);
    } else if (in.mode == ProcessMode::ToRH) {
        const double rh = in.value1;
        if (!IsFractionInRange(rh))
            return Fail(ProcessError::RHOutOfRange, rh);
        if (rh < e.RH)
            return Fail(ProcessError::RHBelowEntering, rh, e.RH);
        // RH rises along the line until the air saturates; beyond, no state exists. Bracket the
        // target between a W whose RH is below it and one whose RH is above it (or that has no
        // state), then bisect on W.
        double lo = e.W;
        MoistAirProperties best = e;
        double hi = std::max(2.0 * e.W, e.W + 0.001);
        MoistAirProperties s;
        for (;;) {
            if (hi > 1.0)
                hi = 1.0;
            if (!stateAt(hi, s) || s.RH >= rh)
                break;
            lo = hi;
            best = s;
            if (hi == 1.0)
                return Fail(ProcessError::RHNotReachable, rh, s.RH);
            hi = e.W + 2.0 * (hi - e.W);
        }
        for (int i = 0; i < kSteamBisections && hi - lo > 1e-15 * hi; ++i) {
            const double mid = 0.5 * (lo + hi);
            if (stateAt(mid, s) && s.RH <= rh) {
                lo = mid;
                best = s;
            } else {
                hi = mid;
            }
        }
        // The last state found below the target; when the domain ends before it is reached, say so.
        if (rh - best.RH > 1e-9)
            return Fail(ProcessError::RHNotReachable, rh, best.RH);
        l = best;
    } else {
        return Fail(ProcessError::NoLeavingState);
    }
    ProcessResult r;
    SetLeaving(r, e, l, ma);
    r.waterFlow = ma * Difference(l.W, e.W);
    r.waterEnthalpy = hs;
    return r;
}

ProcessResult Load(MoistAirCalculator& c, const ProcessInput& in, double ma) {
    const MoistAirProperties& a = in.entering;
    const MoistAirProperties& b = in.other;
    ProcessResult r;
    SetLeaving(r, a, b, ma);
    r.totalHeat = ma * Difference(b.Hm, a.Hm);
    r.waterFlow = ma * Difference(b.W, a.W);
    double sensible = 0.0;
    double latent = 0.0;
    if (SplitEnthalpyChange(c, a, b, sensible, latent))
        SetParts(r, ma * sensible, ma * std::max(std::fabs(a.Hm), std::fabs(b.Hm)));
    return r;
}

} // namespace

double DryAirFlowOf(const AirFlow& flow, const MoistAirProperties& state) {
    if (flow.kind == AirFlow::DryAirMass)
        return flow.value;
    // Vm is m³ of moist air per kg of dry air.
    return Usable(state.Vm) && state.Vm > 0.0 ? flow.value / state.Vm : kNoFigure;
}

ProcessResult RunProcess(MoistAirCalculator& calculator, const ProcessInput& in) {
    const bool twoStates = in.kind == ProcessKind::Mixing || in.kind == ProcessKind::Load;
    if (!StateUsable(in.entering))
        return Fail(ProcessError::StateNotComputed, 0.0, 0.0, 0);
    if (twoStates) {
        if (!StateUsable(in.other))
            return Fail(ProcessError::StateNotComputed, 0.0, 0.0, 1);
        if (!SamePressure(in.entering.P, in.other.P))
            return Fail(ProcessError::DifferentPressures, in.entering.P, in.other.P);
    }
    const double ma = DryAirFlowOf(in.flow, in.entering);
    if (!(ma > 0.0) || std::isnan(ma))
        return Fail(ProcessError::FlowNotPositive, in.flow.value, 0.0, 0);
    if (ma > kMaxDryAirFlow)
        return Fail(ProcessError::FlowTooLarge, ma, kMaxDryAirFlow, 0);
    switch (in.kind) {
    case ProcessKind::Mixing:
        return Mix(calculator, in, ma);
    case ProcessKind::Sensible:
        return Sensible(calculator, in, ma);
    case ProcessKind::Coil:
        return Coil(calculator, in, ma);
    case ProcessKind::Evaporative:
        return Evaporative(calculator, in, ma);
    case ProcessKind::Steam:
        return Steam(calculator, in, ma);
    default:
        return Load(calculator, in, ma);
    }
}
