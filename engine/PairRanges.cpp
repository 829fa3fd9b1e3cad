// The range that fits: the values the second input of a pair can take at the first, found along
// the line of states that the first input fixes at P. Each line is walked through a solver of the
// first input with a parameter of the line (RH along constant Tdb, W along a wet-bulb line, Tdb
// along the others), sampled evenly; the extremes are refined where they lie inside the line, and
// where the line ends inside its parameter range (a state stops existing) its end is found by
// bisection.

#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirCalculator.h"
#include "engine/SolverTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kSamples = 48;
constexpr int kRefinements = 40;

double ValueOf(const MoistAirProperties& r, InputQuantity q) {
    switch (q) {
    case InputQuantity::Tdb:
        return r.Tdb;
    case InputQuantity::Twb:
        return r.Twb;
    case InputQuantity::Tdp:
        return r.Tdp;
    case InputQuantity::RH:
        return IsComputed(r.RH) ? r.RH * 100.0 : NOT_COMPUTED;
    case InputQuantity::W:
        return r.W;
    case InputQuantity::h:
        return r.Hm;
    case InputQuantity::s:
        return r.Sm;
    case InputQuantity::v:
        return r.Vm;
    case InputQuantity::P:
        return r.P;
    }
    return NOT_COMPUTED;
}

} // namespace

bool MoistAirCalculator::RangeAlong(InputQuantity q1, double x1, InputQuantity q2, double pMPa, double& lo,
                                    double& hi) {
    using Q = InputQuantity;
    if (!IsPressureInRange(pMPa) || q1 == q2 || q1 == Q::P || q2 == Q::P)
        return false;
    // The parameter of the line and the solver that gives its states.
    Q param = Q::Tdb;
    double uLo = hw::kLowestTemperature;
    double uHi = hw::kHighestTemperature;
    switch (q1) {
    case Q::Tdb:
        param = Q::RH;
        uLo = 0.0;
        uHi = 100.0;
        if (!CanSaturate(x1, pMPa)) {
            const double ps = m_moistAir.SaturationPressure(x1);
            uHi = std::min(100.0, 100.0 * (1e6 * pMPa) / ps * (1.0 - 1e-9));
        }
        break;
    case Q::Twb: {
        param = Q::W;
        uLo = 0.0;
        uHi = m_moistAir.HumidityRatio(x1, 1.0, pMPa);
        if (!IsComputed(uHi) || !std::isfinite(uHi))
            return false;
        uHi = std::min(uHi, 1.0);
        break;
    }
    case Q::Tdp:
        uLo = x1;
        break;
    default:
        break;
    }
    const SolverInfo* solver = FindSolver(q1, param);
    if (!solver)
        return false;
    const bool firstIsQ1 = solver->first == q1;
    // q2 at parameter u, or NaN where the line has no state.
    auto at = [&](double u) {
        MoistAirProperties r;
        int code = 0;
        const bool ok = firstIsQ1 ? (this->*solver->solve)(x1, u, pMPa, r, code, false)
                                  : (this->*solver->solve)(u, x1, pMPa, r, code, false);
        const double v = ok && code == 0 ? ValueOf(r, q2) : NOT_COMPUTED;
        return IsComputed(v) && std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
    };

    std::vector<double> us(kSamples + 1);
    std::vector<double> values(kSamples + 1);
    for (int k = 0; k <= kSamples; ++k) {
        us[static_cast<std::size_t>(k)] = k == kSamples ? uHi : uLo + (uHi - uLo) * k / kSamples;
        values[static_cast<std::size_t>(k)] = at(us[static_cast<std::size_t>(k)]);
    }
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    const auto note = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (double v : values)
        note(v);
    if (!(lo <= hi))
        return false;
    // Where the line starts or stops existing between two samples: its end, by bisection.
    for (std::size_t k = 0; k + 1 < values.size(); ++k) {
        const bool a = std::isfinite(values[k]);
        const bool b = std::isfinite(values[k + 1]);
        if (a == b)
            continue;
        double good = a ? us[k] : us[k + 1];
        double bad = a ? us[k + 1] : us[k];
        for (int i = 0; i < kRefinements; ++i) {
            const double mid = 0.5 * (good + bad);
            (std::isfinite(at(mid)) ? good : bad) = mid;
        }
        note(at(good));
    }
    // An extreme inside the line (q2 need not be monotonic along it): golden-section search
    // between the neighbours of the extreme sample.
    for (int sign : {1, -1}) {
        std::size_t best = values.size();
        for (std::size_t k = 0; k < values.size(); ++k)
            if (std::isfinite(values[k]) && (best == values.size() || sign * values[k] > sign * values[best]))
                best = k;
        if (best == 0 || best + 1 >= values.size() || !std::isfinite(values[best - 1]) ||
            !std::isfinite(values[best + 1]))
            continue;
        constexpr double kGolden = 0.6180339887498949;
        double a = us[best - 1];
        double b = us[best + 1];
        for (int i = 0; i < kRefinements; ++i) {
            const double c = b - kGolden * (b - a);
            const double d = a + kGolden * (b - a);
            const double fc = at(c);
            const double fd = at(d);
            note(fc);
            note(fd);
            if (!(std::isfinite(fc) && std::isfinite(fd)))
                break;
            if (sign * fc > sign * fd)
                b = d;
            else
                a = c;
        }
    }
    return true;
}
