// Moist air as a real-gas mixture of dry air and water vapour: Hyland & Wexler (1983), the dry-air
// and moist-air paper ([AIR] in HylandWexlerCoefficients.h). Mole fractions at saturation, mixture
// virial coefficients, volume, enthalpy, entropy and humidity ratio.
// The inverse iterations live in MoistAirIterations.cpp.
#include "engine/MoistAir.h"

#include "engine/DryAir.h"
#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirProperties.h"
#include "engine/Polynomial.h"
#include "engine/VirialCoefficients.h"

#include <cmath>

using namespace hw;

namespace {

double FiniteOrNotComputed(double v) {
    return std::isfinite(v) ? v : NOT_COMPUTED;
}

// MolarVolume with the virial coefficients at T already evaluated; sets the fields.
double MolarVolumeWith(MoistAir& air, double tK, double rh, double pMPa, const VirialCoefficients& v) {
    const double ps = air.SaturationPressure(tK);
    const double f = ps == NOT_COMPUTED
                         ? NOT_COMPUTED
                         : EnhancementFactorWith(tK, pMPa, v, ps, EnhancementPressure::OfMoistAir);
    return air.MolarVolumeFrom(tK, rh, pMPa, ps, f, v);
}

// Enthalpy per kg of dry air, kJ/kg, from the fields and the derivatives at T.
double EnthalpyWith(const MoistAir& air, double tK, double vm, const VirialDerivatives& d) {
    // Per kg of dry air: without dry air (xa <= 0, or the sentinel) there is no such quantity.
    const double xa = air.xa, xw = air.xw;
    if (vm == NOT_COMPUTED || !(xa > 0.0))
        return NOT_COMPUTED;
    const double bmDT = MixtureB(xa, xw, d.baa, d.baw, d.bww);
    const double cmDT = MixtureC(xa, xw, d.caaa, d.caaw, d.caww, d.cwww);
    const double rt = kR * tK;
    const double haIdeal = Polynomial(kMoistDryAirEnthalpy, tK) + kMoistDryAirEnthalpyOffset; // J/mol
    const double hwIdeal = Polynomial(kMoistVaporEnthalpy, tK) + kMoistVaporEnthalpyOffset;   // J/mol
    const double h = (xa * haIdeal + xw * hwIdeal +
                      1e-6 * rt * ((air.Bm - tK * bmDT) / vm + (air.Cm - 0.5 * tK * cmDT) / (vm * vm))) /
                     (kDryAirMolarMass * xa);
    return FiniteOrNotComputed(h);
}

// Entropy per kg of dry air, kJ/(kg·K), from the fields and the derivatives at T.
double EntropyWith(const MoistAir& air, double tK, double pMPa, double vm, const VirialDerivatives& d) {
    const double xa = air.xa, xw = air.xw;
    if (vm == NOT_COMPUTED || !(xa > 0.0))
        return NOT_COMPUTED;
    const double bmDT = MixtureB(xa, xw, d.baa, d.baw, d.bww);
    const double cmDT = MixtureC(xa, xw, d.caaa, d.caaw, d.caww, d.cwww);
    const double p = 1e6 * pMPa;
    const double rt = kR * tK;
    const double lnT = std::log(tK);
    const double saIdeal =
        Polynomial(kMoistDryAirEntropy, tK) + kMoistDryAirEntropyLog * lnT + kMoistDryAirEntropyOffset;
    const double swIdeal =
        Polynomial(kMoistVaporEntropy, tK) + kMoistVaporEntropyLog * lnT + kMoistVaporEntropyOffset;
    double s = xa * saIdeal + xw * swIdeal +
               kRJoule * (xa * std::log(p * vm / (rt * xa)) - std::log(p * kInvStandardAtmosphere));
    // Mixing term of the vapour; absent (not 0·ln 0) for dry air.
    if (xw != 0.0)
        s += kRJoule * xw * std::log(p * vm / (rt * xw));
    s -= kRJoule * ((air.Bm + tK * bmDT) / vm + (air.Cm + tK * cmDT) / (2 * (vm * vm)));
    return FiniteOrNotComputed(s / (kDryAirMolarMass * xa));
}

} // namespace

double MoistAir::SaturationPressure(double tK) const {
    return tK < kTriplePoint ? water.IceSaturationPressure(tK) : water.WaterSaturationPressure(tK);
}

void MoistAir::SetSaturationFractions(double tK, double pMPa) {
    const double ps = SaturationPressure(tK);
    const double f = EnhancementFactor(tK, pMPa);
    if (ps == NOT_COMPUTED || f == NOT_COMPUTED) {
        xw = NOT_COMPUTED;
        xa = NOT_COMPUTED;
        return;
    }
    const double p = 1e6 * pMPa;
    xw = f * ps / p;
    xa = (p - f * ps) / p;
}

double MoistAir::MolarVolumeFrom(double tK, double rh, double pMPa, double psPa, double f,
                                 const hw::VirialCoefficients& v) {
    if (psPa == NOT_COMPUTED || f == NOT_COMPUTED) {
        xw = xa = Bm = Cm = NOT_COMPUTED;
        return NOT_COMPUTED;
    }
    const double p = 1e6 * pMPa;
    xw = rh * (f * psPa / p); // RH is defined on mole fractions
    xa = 1 - xw;
    Bm = MixtureB(xa, xw, v.baa, v.baw, v.bww);
    Cm = MixtureC(xa, xw, v.caaa, v.caaw, v.caww, v.cwww);
    const double vStart = kDryAirGasConstant * tK / p * kDryAirMolarMass * 1000;
    return FiniteOrNotComputed(SolveVirialVolume(tK, p, Bm, Cm, vStart, 1e-6));
}

double MoistAir::EnthalpyAtVolumeWith(double tK, double vm, const hw::VirialDerivatives& d) const {
    return EnthalpyWith(*this, tK, vm, d);
}

double MoistAir::EntropyAtVolumeWith(double tK, double pMPa, double vm,
                                     const hw::VirialDerivatives& d) const {
    return EntropyWith(*this, tK, pMPa, vm, d);
}

double MoistAir::MolarVolume(double tK, double rh, double pMPa) {
    // One evaluation of the coefficients serves the enhancement factor and the mixing rules.
    return MolarVolumeWith(*this, tK, rh, pMPa, VirialCoefficientsAt(tK));
}

double MoistAir::BmDT(double tK) const {
    const VirialDerivatives d = VirialDerivativesAt(tK);
    return MixtureB(xa, xw, d.baa, d.baw, d.bww);
}

double MoistAir::CmDT(double tK) const {
    const VirialDerivatives d = VirialDerivativesAt(tK);
    return MixtureC(xa, xw, d.caaa, d.caaw, d.caww, d.cwww);
}

double MoistAir::EnthalpyAtVolume(double tK, double vm) const {
    return EnthalpyWith(*this, tK, vm, VirialDerivativesAt(tK));
}

double MoistAir::EntropyAtVolume(double tK, double pMPa, double vm) const {
    return EntropyWith(*this, tK, pMPa, vm, VirialDerivativesAt(tK));
}

double MoistAir::Volume(double tK, double rh, double pMPa) {
    const double vm = MolarVolume(tK, rh, pMPa);
    if (vm == NOT_COMPUTED || !(xa > 0.0))
        return NOT_COMPUTED;
    return FiniteOrNotComputed(vm / (kDryAirMolarMass * 1000 * xa));
}

// EnthalpyAtVolume(T, MolarVolume(T, RH, P)), with the coefficients evaluated once for both.
double MoistAir::Enthalpy(double tK, double rh, double pMPa) {
    const VirialSet v = VirialSetAt(tK);
    return EnthalpyWith(*this, tK, MolarVolumeWith(*this, tK, rh, pMPa, v.c), v.d);
}

double MoistAir::Entropy(double tK, double rh, double pMPa) {
    const VirialSet v = VirialSetAt(tK);
    return EntropyWith(*this, tK, pMPa, MolarVolumeWith(*this, tK, rh, pMPa, v.c), v.d);
}

double MoistAir::HumidityRatio(double tK, double rh, double pMPa) const {
    double ps = SaturationPressure(tK);
    if (ps == NOT_COMPUTED)
        return NOT_COMPUTED;
    const double f =
        EnhancementFactorWith(tK, pMPa, VirialCoefficientsAt(tK), ps, EnhancementPressure::OfMoistAir);
    if (f == NOT_COMPUTED)
        return NOT_COMPUTED;
    const double p = 1e6 * pMPa;
    if (std::fabs(p - ps) < 0.001)
        ps = p;
    const double x = rh * f * ps / p;
    if (!(x < 1.0)) // all vapour, no dry air (NaN fails too)
        return NOT_COMPUTED;
    return FiniteOrNotComputed(kHumidityRatioFactor * x / (1 - x));
}
