// Dry air as a real gas (Hyland & Wexler 1983, the dry-air and moist-air paper): ideal-gas enthalpy
// and entropy with the virial corrections of Baa and Caaa.
#include "engine/DryAir.h"

#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirProperties.h"
#include "engine/Polynomial.h"
#include "engine/VirialCoefficients.h"

#include <cmath>

using namespace hw;

VolumeResidualValue VolumeResidual(double tK, double pPa, double b, double c, double v) {
    const double rtp = kR * tK / pPa; // ideal-gas molar volume, cm³/mol
    const double v2 = v * v;
    const double v3 = v2 * v;
    return {rtp * (1 + b / v + c / v2) - v, -rtp * (b / v2 + 2 * c / v3) - 1};
}

double SolveVirialVolume(double tK, double pPa, double b, double c, double vStart, double tolerance) {
    // Near the ideal-gas volume F falls as v grows: F > 0 at the low end of the bracket.
    double xl = 0.7 * vStart;
    double xh = 1.3 * vStart;
    double r = vStart;
    double dx = std::fabs(xl - xh);
    double dxOld = dx;
    VolumeResidualValue res = VolumeResidual(tK, pPa, b, c, r);
    for (int step = 0; step < 100; ++step) {
        // Bisect when the Newton step would leave the bracket or shrinks too slowly.
        if (((r - xh) * res.df - res.f) * ((r - xl) * res.df - res.f) >= 0 ||
            std::fabs(2 * res.f) > std::fabs(dxOld * res.df)) {
            dxOld = dx;
            dx = (xl - xh) / 2;
            r = xh + dx;
        } else {
            dxOld = dx;
            dx = res.f / res.df;
            r = r - dx;
        }
        res = VolumeResidual(tK, pPa, b, c, r);
        if (std::fabs(res.f) < tolerance) {
            // Newton's method converges quadratically here: one more step takes the volume from
            // within the tolerance to within rounding.
            const double last = r - res.f / res.df;
            return std::isfinite(last) && last > xl && last < xh ? last : r;
        }
        if (res.f < 0)
            xh = r;
        else
            xl = r;
    }
    return r;
}

DryAir::DryAir() : molarMassFactor(kDryAirMolarMass * 1000) {}

namespace {

// The dry-air object admits P = 0 (the input validation never passes it on).
bool DryAirPressureInRange(double pMPa) {
    return pMPa >= 0.0 && pMPa <= 5.0;
}

// A value that cannot be formed (P = 0 gives an infinite volume) is not computed.
double FiniteOrNotComputed(double v) {
    return std::isfinite(v) ? v : NOT_COMPUTED;
}

} // namespace

double DryAir::Volume(double tK, double pMPa) const {
    if (!IsTemperatureInRange(tK) || !DryAirPressureInRange(pMPa))
        return NOT_COMPUTED;
    const double p = 1e6 * pMPa;
    const double vStart = kDryAirGasConstant * tK / p * molarMassFactor;
    // Residual in cm³/mol; molar volumes are at least about 260 cm³/mol (173.15 K, 5 MPa), so
    // 0.001 cm³/mol is below 4e-6 of the volume everywhere.
    const double v =
        SolveVirialVolume(tK, p, InverseSeries(kBaa, tK), InverseSeries(kCaaa, tK), vStart, 0.001);
    return FiniteOrNotComputed(v / molarMassFactor);
}

double DryAir::Enthalpy(double tK, double v) const {
    if (!IsTemperatureInRange(tK) || v == NOT_COMPUTED)
        return NOT_COMPUTED;
    const double vm = v * molarMassFactor;
    const double rt = kR * tK;
    const double h = Polynomial(kDryAirEnthalpy, tK) +
                     1e-6 * rt *
                         ((InverseSeries(kBaa, tK) - tK * InverseSeriesDT(kBaa, tK)) / vm +
                          (InverseSeries(kCaaa, tK) - 0.5 * tK * InverseSeriesDT(kCaaa, tK)) / (vm * vm));
    return FiniteOrNotComputed(h * 1000 / molarMassFactor);
}

double DryAir::Entropy(double tK, double pMPa, double v) const {
    if (!IsTemperatureInRange(tK) || !DryAirPressureInRange(pMPa) || v == NOT_COMPUTED)
        return NOT_COMPUTED;
    const double p = 1e6 * pMPa;
    const double vm = v * molarMassFactor;
    const double rt = kR * tK;
    const double s =
        Polynomial(kDryAirEntropy, tK) + kDryAirEntropyLog * std::log(tK) -
        kRJoule * std::log(p * kInvStandardAtmosphere) + kRJoule * std::log(p * vm / rt) -
        kRJoule * ((InverseSeries(kBaa, tK) + tK * InverseSeriesDT(kBaa, tK)) / vm +
                   (InverseSeries(kCaaa, tK) + tK * InverseSeriesDT(kCaaa, tK)) / (2 * (vm * vm)));
    return FiniteOrNotComputed(s * 1000 / molarMassFactor);
}
