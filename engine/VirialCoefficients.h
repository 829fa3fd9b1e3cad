// Inline evaluators shared by the formulation objects: the two saturation-pressure equations
// without range tests, and the virial coefficients of the Hyland & Wexler mixture. The Substance
// members and the mixture code use the same functions, so a coefficient computed in one place
// equals, bit for bit, the one computed in another.
#pragma once

#include "engine/HylandWexlerCoefficients.h"
#include "engine/Polynomial.h"

#include <cmath>

namespace hw {

/// Saturation pressure over ice, Pa, without range test.
inline double IceSaturationEquation(double tK) {
    return std::exp(kIceC1 / tK + Polynomial(kIcePolynomial, tK) + kIceC7 * std::log(tK));
}

/// Saturation pressure over liquid water, Pa, without range test.
inline double WaterSaturationEquation(double tK) {
    return std::exp(kWaterC8 / tK + Polynomial(kWaterPolynomial, tK) + kWaterC13 * std::log(tK));
}

inline double BPrimeFromExp(double e) {
    return kBPrime0 - kBPrime1 * e;
}
inline double CPrimeFromExp(double e) {
    return kCPrime0 - kCPrime1 * e;
}
inline double BPrimeDTFromExp(double e, double tK) {
    return kBPrimeDT * e / (tK * tK);
}
inline double CPrimeDTFromExp(double e, double tK) {
    return kCPrimeDT * e / (tK * tK);
}

inline double Caww(double tK) {
    return kCawwScale * std::exp(Polynomial(kCawwExponent, 1.0 / tK));
}
inline double Bww(double rt, double bPrime) {
    return rt * bPrime;
}
inline double Cwww(double rt, double bPrime, double cPrime) {
    return rt * rt * (cPrime + bPrime * bPrime);
}

// Derivative tables of the series in 1/T: d/dT Σ a[i]/T^i = Σ −i·a[i]/T^(i+1) = −(1/T)²·Σ d[i]/T^i.
// The products i·a[i] are exact in binary for these coefficients.
inline constexpr auto kBaaDT = DerivativeCoefficients(kBaa);
inline constexpr auto kCaaaDT = DerivativeCoefficients(kCaaa);
inline constexpr auto kBawDT = DerivativeCoefficients(kBaw);
inline constexpr auto kCaawDT = DerivativeCoefficients(kCaaw);
inline constexpr auto kCawwExponentDT = DerivativeCoefficients(kCawwExponent);

template <std::size_t N>
inline double InverseSeriesDT(const std::array<double, N>& d, double invT) {
    return -(invT * invT) * Polynomial(d, invT);
}

/// All seven virial coefficients at one temperature.
struct VirialCoefficients {
    double baa, caaa, baw, caaw, caww, bww, cwww;
};

inline VirialCoefficients VirialCoefficientsAt(double tK) {
    const double invT = 1.0 / tK;
    const double rt = kR * tK;
    const double bPrime = BPrimeFromExp(std::exp(kBPrimeT / tK));
    const double cPrime = CPrimeFromExp(std::exp(kCPrimeT / tK));
    return {Polynomial(kBaa, invT),
            Polynomial(kCaaa, invT),
            Polynomial(kBaw, invT),
            Polynomial(kCaaw, invT),
            Caww(tK),
            Bww(rt, bPrime),
            Cwww(rt, bPrime, cPrime)};
}

/// Their exact temperature derivatives at one temperature.
struct VirialDerivatives {
    double baa, caaa, baw, caaw, caww, bww, cwww;
};

inline double BwwDT(double tK, double bPrime, double bPrimeDT) {
    return kR * bPrime + kR * tK * bPrimeDT;
}
inline double CwwwDT(double tK, double bPrime, double cPrime, double bPrimeDT, double cPrimeDT) {
    const double rt = kR * tK;
    return 2 * kR * kR * tK * (cPrime + bPrime * bPrime) + rt * rt * (cPrimeDT + 2 * bPrime * bPrimeDT);
}
inline double CawwDT(double caww, double invT) {
    return caww * InverseSeriesDT(kCawwExponentDT, invT);
}

inline VirialDerivatives VirialDerivativesAt(double tK) {
    const double invT = 1.0 / tK;
    const double eB = std::exp(kBPrimeT / tK);
    const double eC = std::exp(kCPrimeT / tK);
    const double bPrime = BPrimeFromExp(eB);
    const double cPrime = CPrimeFromExp(eC);
    const double bPrimeDT = BPrimeDTFromExp(eB, tK);
    const double cPrimeDT = CPrimeDTFromExp(eC, tK);
    return {InverseSeriesDT(kBaaDT, invT),
            InverseSeriesDT(kCaaaDT, invT),
            InverseSeriesDT(kBawDT, invT),
            InverseSeriesDT(kCaawDT, invT),
            CawwDT(Caww(tK), invT),
            BwwDT(tK, bPrime, bPrimeDT),
            CwwwDT(tK, bPrime, cPrime, bPrimeDT, cPrimeDT)};
}

/// Enhancement factor at T (K) and P (MPa) with the virial coefficients already evaluated at T.
/// Defined with Substance::EnhancementFactor, which calls it.
double EnhancementFactorWith(double tK, double pMPa, const VirialCoefficients& v);

} // namespace hw
