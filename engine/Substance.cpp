// Virial coefficients, condensed-phase properties, Henry's-law constant and the enhancement factor
// of Hyland & Wexler (1983).
#include "engine/Substance.h"

#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirProperties.h"
#include "engine/Polynomial.h"
#include "engine/UnitConversion.h"
#include "engine/VirialCoefficients.h"

#include <cmath>

using namespace hw;

double Substance::Baa(double tK) const {
    return InverseSeries(kBaa, tK);
}
double Substance::Caaa(double tK) const {
    return InverseSeries(kCaaa, tK);
}
double Substance::Baw(double tK) const {
    return InverseSeries(kBaw, tK);
}
double Substance::Caaw(double tK) const {
    return InverseSeries(kCaaw, tK);
}
double Substance::Caww(double tK) const {
    return hw::Caww(tK);
}
double Substance::Bww(double tK) const {
    return hw::Bww(kR * tK, BPrime(tK));
}
double Substance::Cwww(double tK) const {
    return hw::Cwww(kR * tK, BPrime(tK), CPrime(tK));
}

double Substance::BaaDT(double tK) const {
    return InverseSeriesDT(kBaa, tK);
}
double Substance::CaaaDT(double tK) const {
    return InverseSeriesDT(kCaaa, tK);
}
double Substance::BawDT(double tK) const {
    return InverseSeriesDT(kBaw, tK);
}
double Substance::CaawDT(double tK) const {
    return InverseSeriesDT(kCaaw, tK);
}
double Substance::CawwDT(double tK) const {
    return hw::CawwDT(hw::Caww(tK), tK);
}
double Substance::BwwDT(double tK) const {
    return hw::BwwDT(tK, BPrime(tK), BPrimeDT(tK));
}
double Substance::CwwwDT(double tK) const {
    return hw::CwwwDT(tK, BPrime(tK), CPrime(tK), BPrimeDT(tK), CPrimeDT(tK));
}

double Substance::BPrime(double tK) const {
    return BPrimeFromExp(std::exp(kBPrimeT / tK));
}
double Substance::CPrime(double tK) const {
    return CPrimeFromExp(std::exp(kCPrimeT / tK));
}
double Substance::BPrimeDT(double tK) const {
    return BPrimeDTFromExp(std::exp(kBPrimeT / tK), tK);
}
double Substance::CPrimeDT(double tK) const {
    return CPrimeDTFromExp(std::exp(kCPrimeT / tK), tK);
}

namespace {

double WaterMolarVolumeAt(double tK) {
    const double denominator = Polynomial(kWaterVolumeDenominator, tK);
    if (denominator == 0.0)
        return 0.0;
    return kWaterMolarMassFactor * Polynomial(kWaterVolumeNumerator, tK) / denominator;
}

double IceMolarVolumeAt(double tK) {
    return kWaterMolarMassFactor * Polynomial(kIceVolume, tK);
}

double WaterCompressibilityAt(double tK) {
    const double t = tK - units::kZeroCelsiusK; // °C
    if (t >= 0.0 && t <= 100.0)
        return Polynomial(kWaterCompressibilityLow, t) / (1 + kWaterCompressibilityLowDenominator * t) *
               1e-11;
    if (t > 100.0 && t <= 200.0)
        return Polynomial(kWaterCompressibilityHigh, t) / (1 + kWaterCompressibilityHighDenominator * t) *
               1e-11;
    return 0.0;
}

double IceCompressibilityAt(double tK) {
    return Polynomial(kIceCompressibility, tK) * 1e-11;
}

// Solubility terms of oxygen and nitrogen in water, tau = 1000/T: the fits of D. M. Himmelblau,
// "Solubilities of inert gases in water, 0 °C to near the critical point of water" (1960), in the
// form Hyland & Wexler (1983) use for Henry's law in the enhancement factor.
double HenryO2At(double tK) {
    const double tau = 1000.0 / tK;
    const double a = -0.0512 * tau - 0.1076;
    const double q = a * a + 0.0023772 * (0.8447 * tau - 0.147 * (tau * tau) - 1);
    if (!(q >= 0.0))
        return NOT_COMPUTED; // the fit has no real value far below the ice point
    return std::pow(10.0, -0.00029715 * std::fabs(std::sqrt(q) - a));
}

double HenryN2At(double tK) {
    const double tau = 1000.0 / tK;
    const double a = -0.019 * tau - 0.03741;
    const double q = a * a + 0.4084 * (0.851 * tau - 0.1482 * (tau * tau) - 1);
    if (!(q >= 0.0))
        return NOT_COMPUTED; // below about 240 K
    return std::pow(10.0, -0.05105 * std::fabs(std::sqrt(q) - a));
}

// Air dissolves only in liquid water; air is 22 % oxygen and 78 % nitrogen by mole. From
// 273.15 K to beyond 473.15 K both solubility terms are real and positive.
double HenryConstantAt(double tK) {
    if (tK < units::kZeroCelsiusK)
        return 0.0;
    return 9.86923266716013e-11 * (0.22 / HenryO2At(tK) + 0.78 / HenryN2At(tK));
}

// The enhancement factor is the fixed point f = exp(L(x)), x = (p − f·ps)/p. Newton's method on
// y = ln f converges quadratically from f = 1; a pass whose predicted remaining error in ln f is
// below this has converged to the rounding of the double (f itself is near 1).
constexpr double kEnhancementConverged = 1e-17;
// A safeguard for states at the edge, where f·ps approaches p and the dry-air fraction vanishes:
// there the iteration need not settle, and a call must still return.
constexpr int kMaxEnhancementPasses = 60;

} // namespace

double Substance::WaterMolarVolume(double tK) const {
    return WaterMolarVolumeAt(tK);
}
double Substance::IceMolarVolume(double tK) const {
    return IceMolarVolumeAt(tK);
}
double Substance::WaterCompressibility(double tK) const {
    return WaterCompressibilityAt(tK);
}
double Substance::IceCompressibility(double tK) const {
    return IceCompressibilityAt(tK);
}
double Substance::HenryO2(double tK) const {
    return HenryO2At(tK);
}
double Substance::HenryN2(double tK) const {
    return HenryN2At(tK);
}
double Substance::HenryConstant(double tK) const {
    return HenryConstantAt(tK);
}

double hw::EnhancementFactorWith(double tK, double pMPa, const VirialCoefficients& v) {
    const double ps = tK < units::kZeroCelsiusK ? IceSaturationEquation(tK) : WaterSaturationEquation(tK);
    return EnhancementFactorWith(tK, pMPa, v, ps, EnhancementPressure::OfCondensedPhase);
}

double hw::EnhancementFactorWith(double tK, double pMPa, const VirialCoefficients& v, double psGiven,
                                 EnhancementPressure given) {
    const double p = 1e6 * pMPa; // Pa

    // Condensed phase in equilibrium with the vapour: ice below 273.15 K, liquid water from there.
    // The moist-air saturation pressure switches at 273.16 K instead; between the two points it is
    // the pressure over ice and the liquid one is evaluated here.
    double ps = psGiven;
    if (given == EnhancementPressure::OfMoistAir && tK >= units::kZeroCelsiusK && tK < kTriplePoint)
        ps = WaterSaturationEquation(tK);
    double vc, kappa, k;
    if (tK < units::kZeroCelsiusK) {
        vc = IceMolarVolumeAt(tK);
        kappa = IceCompressibilityAt(tK);
        k = 0.0;
    } else {
        vc = WaterMolarVolumeAt(tK);
        kappa = WaterCompressibilityAt(tK);
        k = HenryConstantAt(tK);
    }

    // ln f of Hyland & Wexler (1983), the moist-air paper: the Poynting term of the condensed
    // phase, Henry's law for the dissolved air, and the second and third virial terms of the
    // mixture, as a function L(x) of the dry-air mole fraction x of saturated air. L is
    // evaluated term by term as the equation is written: its factors (1 − x), (1 − 3x), …
    // nearly vanish in dry states, and an expanded form would lose digits there. Its derivative
    // dL/dx, which only steers Newton's method, is the expanded form
    // −k·p/(1 − k·p·x) + 2·K2·x + 3·K3·x² + 4·K4·x³.
    const double rt = kR * tK;
    const double rt2 = rt * rt;
    const double p2 = p * p;
    const double ps2 = ps * ps;
    const double qB = p / rt;   // factor of the second-virial terms
    const double qC = p2 / rt2; // factor of the third-virial terms
    const double baaBww = v.baa * v.bww, baaBaw = v.baa * v.baw, bwwBaw = v.bww * v.baw;
    const double baa2 = v.baa * v.baa, baw2 = v.baw * v.baw, bww2 = v.bww * v.bww;
    const double k2 = qB * (v.baa - 2 * v.baw + v.bww) + qC * (1.5 * v.caaw - 3 * v.caww + 1.5 * v.cwww -
                                                               baaBww + 6 * bwwBaw - 2 * baw2 - 3 * bww2);
    const double k3 = qC * (v.caaa - 3 * v.caaw + 3 * v.caww - v.cwww + 4 * baaBww - 4 * baaBaw -
                            12 * bwwBaw + 8 * baw2 + 4 * bww2);
    const double k4 = qC * (-3 * baaBww + 6 * baaBaw + 6 * bwwBaw - 1.5 * baa2 - 6 * baw2 - 1.5 * bww2);
    // Poynting term of the compressible condensed phase; it does not depend on the mole fraction.
    const double poynting = vc * ((1 + kappa * ps) * (p - ps) - 0.5 * kappa * (p2 - ps2)) / rt;
    const double kp = k * p; // Henry's law: no air dissolves in ice (k = 0)
    const double psOverP = ps / p;
    const auto lnEnhancement = [&](double x) {
        const double x2 = x * x;
        const double x3 = x2 * x;
        const double x4 = x3 * x;
        const double omx = 1 - x;
        double lnf = poynting;
        if (k != 0.0)
            lnf += std::log(1 - k * x * p);
        lnf += x2 * p * v.baa / rt;
        lnf -= 2 * x2 * p * v.baw / rt;
        lnf -= (p - ps - x2 * p) * v.bww / rt;
        lnf += x3 * p2 * v.caaa / rt2;
        lnf += 3 * x2 * (1 - 2 * x) * p2 * v.caaw / (2 * rt2);
        lnf -= 3 * x2 * omx * p2 * v.caww / rt2;
        lnf -= ((1 + 2 * x) * (omx * omx) * p2 - ps2) * v.cwww / (2 * rt2);
        lnf -= x2 * (1 - 3 * x) * omx * p2 * v.baa * v.bww / rt2;
        lnf -= 2 * x3 * (2 - 3 * x) * p2 * v.baa * v.baw / rt2;
        lnf += 6 * x2 * (omx * omx) * p2 * v.bww * v.baw / rt2;
        lnf -= 3 * x4 * p2 * (v.baa * v.baa) / (2 * rt2);
        lnf -= 2 * x2 * omx * (1 - 3 * x) * p2 * (v.baw * v.baw) / rt2;
        lnf -= (ps2 - (1 + 3 * x) * (omx * omx * omx) * p2) * (v.bww * v.bww) / (2 * rt2);
        return lnf;
    };

    // x is the mole fraction of dry air in saturated moist air; NaN fails the test too.
    if (!((p - ps) / p >= 0.0))
        return NOT_COMPUTED;
    double y = 0.0; // ln f, starting from f = 1
    double f = 1.0;
    for (int pass = 0; pass < kMaxEnhancementPasses; ++pass) {
        const double x = (p - f * ps) / p;
        if (!(x <= 1.0))
            return NOT_COMPUTED;
        const double lnf = lnEnhancement(x);
        double dlnf = x * (2 * k2 + x * (3 * k3 + x * 4 * k4)); // dL/dx
        if (kp != 0.0)
            dlnf -= kp / (1 - kp * x);
        // R(y) = y − L(x(y)), dx/dy = −f·ps/p.
        const double rho = dlnf * f * psOverP;
        const double dy = -(y - lnf) / (1 + rho);
        y += dy;
        f = std::exp(y);
        if (!std::isfinite(f))
            return NOT_COMPUTED;
        // Newton's error after this step is about |R''/(2R')|·dy², with R'' of the order of ρ.
        const double r = std::fabs(rho);
        if (dy * dy * 10 * (r + r * r + 1e-3) <= kEnhancementConverged) {
            // Saturated air with no dry air left (f·ps > p) has no enhancement factor.
            if (!((p - f * ps) / p >= 0.0))
                return NOT_COMPUTED;
            return f;
        }
    }
    return NOT_COMPUTED;
}

double Substance::EnhancementFactor(double tK, double pMPa) const {
    return EnhancementFactorWith(tK, pMPa, VirialCoefficientsAt(tK));
}
