// Saturation pressures and saturated ice, liquid water and vapour: Hyland & Wexler (1983),
// "Formulations for the thermodynamic properties of the saturated phases of H2O from 173.15 K to
// 473.15 K" (coefficients in HylandWexlerCoefficients.h, [H2O]).
// Reference state: saturated liquid water at the triple point, 273.16 K.
#include "engine/WaterSubstance.h"

#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirProperties.h"
#include "engine/Polynomial.h"
#include "engine/UnitConversion.h"
#include "engine/VirialCoefficients.h"

#include <cmath>

using namespace hw;

// Written with >= and <= so that NaN fails.
bool WaterSubstance::InIceRange(double tK) const {
    // The ice and liquid domains overlap from 273.15 to 273.16 K: a temperature such as 273.155
    // passes this test and InWaterRange. A caller that needs a single phase must choose it, as
    // VaporSaturationPressure does.
    return tK >= kLowestTemperature && tK <= kTriplePoint;
}
bool WaterSubstance::InWaterRange(double tK) const {
    return tK >= units::kZeroCelsiusK && tK <= kHighestTemperature;
}

double WaterSubstance::IceSaturationPressure(double tK) const {
    if (!InIceRange(tK))
        return NOT_COMPUTED;
    return IceSaturationEquation(tK);
}

double WaterSubstance::WaterSaturationPressure(double tK) const {
    if (!InWaterRange(tK))
        return NOT_COMPUTED;
    return WaterSaturationEquation(tK);
}

double WaterSubstance::WaterSaturationSlope(double tK) const {
    // No range test of its own: its callers have tested InWaterRange.
    // d(ln p)/dT = −C8/T² + C10 + 2·C11·T + 3·C12·T² + C13/T
    static constexpr auto kDerivative = DerivativeCoefficients(kWaterPolynomial);
    // The equation gives ln p, so dp/dT = p · d(ln p)/dT. The reciprocal term travels as
    // Polynomial's third argument in the pressure equation, and its derivative −C8/T² travels the
    // same way here.
    return WaterSaturationEquation(tK) *
           (Polynomial(kDerivative, tK, -kWaterC8 / (tK * tK)) + kWaterC13 / tK);
}

double WaterSubstance::IceVolume(double tK) const {
    if (!InIceRange(tK))
        return NOT_COMPUTED;
    return Polynomial(kIceVolume, tK);
}

double WaterSubstance::IceEnthalpy(double tK) const {
    if (!InIceRange(tK))
        return NOT_COMPUTED;
    // The range is already tested, so the bare equation is called instead of
    // IceSaturationPressure, which would test again.
    return Polynomial(kIceEnthalpy, tK) + kIceEnthalpyPressure * IceSaturationEquation(tK);
}

double WaterSubstance::IceEntropy(double tK) const {
    if (!InIceRange(tK))
        return NOT_COMPUTED;
    // The pressure term below takes the difference from one standard atmosphere, 101325 Pa, times
    // the temperature derivative of the ice volume; 0.001 turns J into kJ. At 273.16 K, with pi
    // near 611 Pa, it adds about 1.8e-5 kJ/(kg·K).
    const double pi = IceSaturationEquation(tK);
    // The last factor is the printed fit's own: its 7.43288e-10 is not exactly 2 × 3.71611e-10.
    return Polynomial(kIceEntropy, tK) + kIceEntropyLog * std::log(tK) +
           0.001 * (101325 - pi) * (7.43288e-10 * tK - 2.49936e-8);
}

double WaterSubstance::WaterVolume(double tK) const {
    if (!InWaterRange(tK))
        return NOT_COMPUTED;
    const double denominator = Polynomial(kWaterVolumeDenominator, tK);
    // A zero denominator gives volume 0 instead of an infinity; the v·dp/dT terms of WaterEnthalpy
    // and WaterEntropy then become 0 as well.
    if (denominator == 0.0)
        return 0.0;
    return Polynomial(kWaterVolumeNumerator, tK) / denominator;
}

// α is fitted in three pieces, and each boundary temperature belongs to the piece below it.
// WaterEntropy and WaterAt split at the same two temperatures, so the limits must move together.
double WaterSubstance::WaterAlpha(double tK) const {
    if (tK >= units::kZeroCelsiusK && tK <= kWaterPieceLow)
        return Polynomial(kWaterAlphaLow, tK) -
               0.563473 * std::pow(10.0, -0.036 * (tK - units::kZeroCelsiusK));
    if (tK > kWaterPieceLow && tK <= kWaterPieceHigh)
        return Polynomial(kWaterAlphaHigh, tK);
    // The correction starts from 0 at kWaterPieceHigh, so it adds no jump there. The exponent 3.1
    // is not an integer, and std::pow gives NaN for a negative base, so this term must stay behind
    // the test.
    if (tK > kWaterPieceHigh && tK <= kHighestTemperature)
        return Polynomial(kWaterAlphaHigh, tK) - 6.059e-7 * std::pow(tK - kWaterPieceHigh, 3.1);
    // NaN also ends here, since it fails all three comparisons. WaterEnthalpy and WaterAt test the
    // range first and do not receive this 0.
    return 0.0;
}

// Enthalpy is α, a constant offset and the Clapeyron term T·v·dp/dT. The range test also serves
// WaterSaturationSlope, which has none.
double WaterSubstance::WaterEnthalpy(double tK) const {
    if (!InWaterRange(tK))
        return NOT_COMPUTED;
    // T·v·dp/dT in J/kg, converted to kJ/kg.
    return WaterAlpha(tK) - 0.01214 + 0.001 * tK * WaterVolume(tK) * WaterSaturationSlope(tK);
}

double WaterSubstance::WaterEntropy(double tK) const {
    if (!InWaterRange(tK))
        return NOT_COMPUTED;
    // The same v·dp/dT as in WaterEnthalpy, without the factor T, which makes it an entropy in
    // kJ/(kg·K).
    const double u = 0.001 * WaterVolume(tK) * WaterSaturationSlope(tK);
    const double lnT = std::log(tK);
    // The range test has settled the lower and upper ends, so the two inner limits are enough to
    // pick the piece.
    if (tK <= kWaterPieceLow)
        return Polynomial(kWaterEntropyLow, tK) + kWaterEntropyLowLog * lnT -
               0.001976361 * std::exp(-0.0865209 * (tK - units::kZeroCelsiusK)) + u;
    if (tK <= kWaterPieceHigh)
        return Polynomial(kWaterEntropyHigh, tK) + kWaterEntropyHighLog * lnT + u;
    const double d = tK - kWaterPieceHigh;
    return Polynomial(kWaterEntropyHigh, tK) + kWaterEntropyHighLog * lnT - 2.02367e-9 * (d * d * d) + u;
}

namespace {

// Saturation pressure of the vapour properties: over ice up to and including 273.16 K.
// The caller has tested that T lies in the ice or the liquid range.
double VaporSaturationPressure(double tK) {
    // At 273.155 K, which lies in both domains, the vapour takes the ice equation, while
    // WaterSaturationPressure uses the liquid one at that temperature.
    return tK <= kTriplePoint ? IceSaturationEquation(tK) : WaterSaturationEquation(tK);
}

} // namespace

double WaterSubstance::VaporVolume(double tK) const {
    if (!InIceRange(tK) && !InWaterRange(tK))
        return NOT_COMPUTED;
    // The ideal-gas volume R_w·T/p_s is multiplied by the compressibility factor 1 + B'p + C'p², a
    // virial series in pressure.
    const double ps = VaporSaturationPressure(tK);
    const double bPrime = BPrime(tK);
    const double cPrime = CPrime(tK);
    // R_w·T/p_s is in kJ/(kg·Pa); 1000 gives m³/kg.
    return 1000 * kWaterVaporGasConstant * tK * (1 + bPrime * ps + cPrime * (ps * ps)) / ps;
}

double WaterSubstance::VaporEnthalpy(double tK) const {
    if (!InIceRange(tK) && !InWaterRange(tK))
        return NOT_COMPUTED;
    // The polynomial is corrected for real-gas behaviour by −R_w·T²·(p·dB'/dT + p²/2·dC'/dT). The
    // half comes from integrating the C' term over pressure from zero to p_s.
    const double ps = VaporSaturationPressure(tK);
    return Polynomial(kVaporEnthalpy, tK) -
           kWaterVaporGasConstant * (tK * tK) * (ps * BPrimeDT(tK) + 0.5 * (ps * ps) * CPrimeDT(tK));
}

double WaterSubstance::VaporEntropy(double tK) const {
    if (!InIceRange(tK) && !InWaterRange(tK))
        return NOT_COMPUTED;
    const double ps = VaporSaturationPressure(tK);
    // Each exponential serves both a coefficient and its derivative. The sums B' + T·dB'/dT and C'
    // + T·dC'/dT below are the derivatives of T·B' and T·C'.
    const double eB = std::exp(kBPrimeT / tK);
    const double eC = std::exp(kCPrimeT / tK);
    return Polynomial(kVaporEntropy, tK) + kVaporEntropyLog * std::log(tK) -
           kWaterVaporGasConstant * std::log(ps) -
           kWaterVaporGasConstant * ps * (BPrimeFromExp(eB) + tK * BPrimeDTFromExp(eB, tK)) -
           0.5 * kWaterVaporGasConstant * (ps * ps) * (CPrimeFromExp(eC) + tK * CPrimeDTFromExp(eC, tK));
}

// Repeats the expressions of IceVolume, IceEnthalpy and IceEntropy term for term. Rounding depends
// on the order of operations, so an edit to one copy has to be made in the other to keep the
// results identical.
SaturatedPhase WaterSubstance::IceAt(double tK) const {
    if (!InIceRange(tK))
        return {NOT_COMPUTED, NOT_COMPUTED, NOT_COMPUTED};
    const double pi = IceSaturationEquation(tK);
    return {Polynomial(kIceVolume, tK), Polynomial(kIceEnthalpy, tK) + kIceEnthalpyPressure * pi,
            Polynomial(kIceEntropy, tK) + kIceEntropyLog * std::log(tK) +
                0.001 * (101325 - pi) * (7.43288e-10 * tK - 2.49936e-8)};
}

SaturatedPhase WaterSubstance::WaterAt(double tK) const {
    if (!InWaterRange(tK))
        return {NOT_COMPUTED, NOT_COMPUTED, NOT_COMPUTED};
    const double v = WaterVolume(tK);
    const double slope = WaterSaturationSlope(tK);
    // Written out rather than as tK * u: the different grouping could round differently from
    // WaterEnthalpy in the last place.
    const double enthalpy = WaterAlpha(tK) - 0.01214 + 0.001 * tK * v * slope;
    const double u = 0.001 * v * slope;
    const double lnT = std::log(tK);
    double entropy;
    if (tK <= kWaterPieceLow) {
        entropy = Polynomial(kWaterEntropyLow, tK) + kWaterEntropyLowLog * lnT -
                  0.001976361 * std::exp(-0.0865209 * (tK - units::kZeroCelsiusK)) + u;
    } else if (tK <= kWaterPieceHigh) {
        entropy = Polynomial(kWaterEntropyHigh, tK) + kWaterEntropyHighLog * lnT + u;
    } else {
        const double d = tK - kWaterPieceHigh;
        entropy =
            Polynomial(kWaterEntropyHigh, tK) + kWaterEntropyHighLog * lnT - 2.02367e-9 * (d * d * d) + u;
    }
    return {v, enthalpy, entropy};
}

SaturatedPhase WaterSubstance::VaporAt(double tK) const {
    if (!InIceRange(tK) && !InWaterRange(tK))
        return {NOT_COMPUTED, NOT_COMPUTED, NOT_COMPUTED};
    // One pressure and two exponentials feed all three properties; the separate vapour operations
    // evaluate them again on each call.
    const double ps = VaporSaturationPressure(tK);
    const double eB = std::exp(kBPrimeT / tK);
    const double eC = std::exp(kCPrimeT / tK);
    const double bPrime = BPrimeFromExp(eB);
    const double cPrime = CPrimeFromExp(eC);
    const double bPrimeDT = BPrimeDTFromExp(eB, tK);
    const double cPrimeDT = CPrimeDTFromExp(eC, tK);
    return {1000 * kWaterVaporGasConstant * tK * (1 + bPrime * ps + cPrime * (ps * ps)) / ps,
            Polynomial(kVaporEnthalpy, tK) -
                kWaterVaporGasConstant * (tK * tK) * (ps * bPrimeDT + 0.5 * (ps * ps) * cPrimeDT),
            Polynomial(kVaporEntropy, tK) + kVaporEntropyLog * std::log(tK) -
                kWaterVaporGasConstant * std::log(ps) -
                kWaterVaporGasConstant * ps * (bPrime + tK * bPrimeDT) -
                0.5 * kWaterVaporGasConstant * (ps * ps) * (cPrime + tK * cPrimeDT)};
}
