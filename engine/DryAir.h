// Dry air as a real gas: ideal-gas properties plus the virial coefficients Baa and Caaa.
#pragma once

#include "engine/Substance.h"

/// Residual of the virial equation of state p·v/(RT) = 1 + B/v + C/v² and its derivative.
struct VolumeResidualValue {
    double f;  ///< F(v) = (RT/p)·(1 + B/v + C/v²) − v, cm³/mol
    double df; ///< F′(v)
};

/// F(v) and F′(v) for T in K, p in Pa, B in cm³/mol, C in cm⁶/mol², v in cm³/mol.
VolumeResidualValue VolumeResidual(double tK, double pPa, double b, double c, double v);

/// Molar volume (cm³/mol) solving the virial equation by bracketed Newton–Raphson with bisection
/// as safeguard, from the bracket [0.7, 1.3]·vStart; returns the last iterate after 100 steps.
double SolveVirialVolume(double tK, double pPa, double b, double c, double vStart, double tolerance);

class DryAir : public Substance {
public:
    DryAir();

    /// Molar mass of dry air in g/mol times 1000: m³/kg × this = cm³/mol.
    double molarMassFactor;

    /// Specific volume, m³/kg; NOT_COMPUTED unless 173.15 ≤ T ≤ 473.15 K and 0 ≤ P ≤ 5 MPa.
    double Volume(double tK, double pMPa) const;
    /// Specific enthalpy, kJ/kg, from the volume of the same state; NOT_COMPUTED when T is out
    /// of range or v is NOT_COMPUTED. Zero at 273.15 K and 101325 Pa.
    double Enthalpy(double tK, double v) const;
    /// Specific entropy, kJ/(kg·K); NOT_COMPUTED when T or P is out of range or v is NOT_COMPUTED.
    double Entropy(double tK, double pMPa, double v) const;
};
