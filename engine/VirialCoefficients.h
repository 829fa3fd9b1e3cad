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
    return std::exp(Polynomial(kIcePolynomial, tK, kIceC1 / tK) + kIceC7 * std::log(tK));
}

/// Saturation pressure over liquid water, Pa, without range test.
inline double WaterSaturationEquation(double tK) {
    return std::exp(Polynomial(kWaterPolynomial, tK, kWaterC8 / tK) + kWaterC13 * std::log(tK));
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
    return kCawwScale * std::exp(InverseSeries(kCawwExponent, tK));
}
inline double Bww(double rt, double bPrime) {
    return rt * bPrime;
}
inline double Cwww(double rt, double bPrime, double cPrime) {
    return rt * rt * (cPrime + bPrime * bPrime);
}

/// All seven virial coefficients at one temperature.
struct VirialCoefficients {
    double baa, caaa, baw, caaw, caww, bww, cwww;
};

inline VirialCoefficients VirialCoefficientsAt(double tK) {
    const double rt = kR * tK;
    const double bPrime = BPrimeFromExp(std::exp(kBPrimeT / tK));
    const double cPrime = CPrimeFromExp(std::exp(kCPrimeT / tK));
    return {InverseSeries(kBaa, tK),
            InverseSeries(kCaaa, tK),
            InverseSeries(kBaw, tK),
            InverseSeries(kCaaw, tK),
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
inline double CawwDT(double caww, double tK) {
    return caww * InverseSeriesDT(kCawwExponent, tK);
}

/// The exponential parts B'(T), C'(T) of the water–water coefficients and their temperature
/// derivatives, from which both the coefficients and their derivatives are formed.
struct WaterVirialTerms {
    double bPrime, cPrime, bPrimeDT, cPrimeDT;
};

inline WaterVirialTerms WaterVirialTermsAt(double tK) {
    const double eB = std::exp(kBPrimeT / tK);
    const double eC = std::exp(kCPrimeT / tK);
    return {BPrimeFromExp(eB), CPrimeFromExp(eC), BPrimeDTFromExp(eB, tK), CPrimeDTFromExp(eC, tK)};
}

/// The seven derivatives at tK from the water terms and Caww, both evaluated at tK.
inline VirialDerivatives VirialDerivativesWith(double tK, const WaterVirialTerms& w, double caww) {
    return {InverseSeriesDT(kBaa, tK),
            InverseSeriesDT(kCaaa, tK),
            InverseSeriesDT(kBaw, tK),
            InverseSeriesDT(kCaaw, tK),
            CawwDT(caww, tK),
            BwwDT(tK, w.bPrime, w.bPrimeDT),
            CwwwDT(tK, w.bPrime, w.cPrime, w.bPrimeDT, w.cPrimeDT)};
}

inline VirialDerivatives VirialDerivativesAt(double tK) {
    return VirialDerivativesWith(tK, WaterVirialTermsAt(tK), Caww(tK));
}

/// Coefficients and derivatives together, sharing the exponentials: for a state's enthalpy and
/// entropy, which need both at the same temperature.
struct VirialSet {
    VirialCoefficients c;
    VirialDerivatives d;
};

inline VirialSet VirialSetAt(double tK) {
    const double rt = kR * tK;
    const WaterVirialTerms w = WaterVirialTermsAt(tK);
    const double caww = Caww(tK);
    return {{InverseSeries(kBaa, tK), InverseSeries(kCaaa, tK), InverseSeries(kBaw, tK),
             InverseSeries(kCaaw, tK), caww, Bww(rt, w.bPrime), Cwww(rt, w.bPrime, w.cPrime)},
            VirialDerivativesWith(tK, w, caww)};
}

// Mixing rules of the mixture: B is quadratic, C cubic in the mole fractions of dry air (xa) and
// water vapour (xw). Also applied to the derivatives. Products are formed left to right as written.
inline double MixtureB(double xa, double xw, double baa, double baw, double bww) {
    return xa * xa * baa + 2 * xa * xw * baw + xw * xw * bww;
}
inline double MixtureC(double xa, double xw, double caaa, double caaw, double caww, double cwww) {
    return xa * xa * xa * caaa + 3 * xa * xa * xw * caaw + 3 * xa * xw * xw * caww + xw * xw * xw * cwww;
}

/// Enhancement factor at T (K) and P (MPa) with the virial coefficients already evaluated at T.
/// Defined with Substance::EnhancementFactor, which calls it.
double EnhancementFactorWith(double tK, double pMPa, const VirialCoefficients& v);

/// What the saturation pressure handed to EnhancementFactorWith is.
enum class EnhancementPressure {
    OfCondensedPhase, ///< over ice below 273.15 K, over liquid water from 273.15 K
    OfMoistAir,       ///< MoistAir::SaturationPressure: over ice below 273.16 K (must not be NOT_COMPUTED)
};

/// As above, reusing a saturation pressure at T (Pa) already evaluated by the caller; the result is
/// the same, bit for bit.
double EnhancementFactorWith(double tK, double pMPa, const VirialCoefficients& v, double psPa,
                             EnhancementPressure given);

} // namespace hw
