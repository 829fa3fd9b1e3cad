// Functions shared by the three formulation objects of the Hyland–Wexler (1983) real-gas model:
// virial coefficients of dry air, water vapour and their interactions with exact temperature
// derivatives, condensed-phase volumes and compressibilities, Henry's-law constant and the
// enhancement factor. All are stateless: results depend on the arguments only.
#pragma once

/// Base class of DryAir, WaterSubstance and MoistAir. Holds no data.
class Substance {
public:
    virtual ~Substance() = default;

    // Second virial coefficients in cm³/mol, third in cm⁶/mol²; T in K. No range tests.
    double Baa(double tK) const;  ///< dry air, B
    double Caaa(double tK) const; ///< dry air, C
    double Baw(double tK) const;  ///< air–water interaction, B
    double Caaw(double tK) const; ///< air–air–water interaction, C
    double Caww(double tK) const; ///< air–water–water interaction, C
    double Bww(double tK) const;  ///< water vapour, B = RT·B′
    double Cwww(double tK) const; ///< water vapour, C = (RT)²·(C′ + B′²)

    // Exact first derivatives with respect to T (per K).
    double BaaDT(double tK) const;
    double CaaaDT(double tK) const;
    double BawDT(double tK) const;
    double CaawDT(double tK) const;
    double CawwDT(double tK) const;
    double BwwDT(double tK) const;
    double CwwwDT(double tK) const;

    /// Pressure-series coefficients of water vapour: B′ in 1/Pa, C′ in 1/Pa², and derivatives.
    double BPrime(double tK) const;
    double CPrime(double tK) const;
    double BPrimeDT(double tK) const;
    double CPrimeDT(double tK) const;

    /// Molar volume of saturated liquid water, cm³/mol (0 when the fit's denominator is 0).
    double WaterMolarVolume(double tK) const;
    /// Molar volume of ice, cm³/mol.
    double IceMolarVolume(double tK) const;
    /// Isothermal compressibility of liquid water, 1/Pa; 0 outside 0…200 °C.
    double WaterCompressibility(double tK) const;
    /// Isothermal compressibility of ice, 1/Pa.
    double IceCompressibility(double tK) const;

    /// Dimensionless Henry's-law terms of oxygen and nitrogen.
    double HenryO2(double tK) const;
    double HenryN2(double tK) const;
    /// Henry's-law constant of air dissolved in liquid water, 1/Pa; 0 below 273.15 K.
    double HenryConstant(double tK) const;

    /// Enhancement factor f at T (K) and total pressure P (MPa), by successive substitution;
    /// NOT_COMPUTED when f·ps exceeds P (no dry air left), when the mole fraction leaves 0…1,
    /// or when the substitution does not settle within its safety bound of passes.
    double EnhancementFactor(double tK, double pMPa) const;
};
