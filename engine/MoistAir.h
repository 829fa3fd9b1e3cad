// Moist air as a real-gas mixture of dry air and water vapour (Hyland & Wexler 1983): saturation
// pressure, humidity ratio, volume, enthalpy and entropy per kg of dry air, and the inverse
// iterations for dew point, wet bulb and relative humidity.
#pragma once

#include "engine/Substance.h"
#include "engine/WaterSubstance.h"

namespace hw {
struct VirialCoefficients;
struct VirialDerivatives;
} // namespace hw

class MoistAir : public Substance {
public:
    // Scratch state of the most recent SetSaturationFractions or MolarVolume (non-reentrant).
    double Bm = 0.0; ///< second virial coefficient of the mixture, cm³/mol
    double Cm = 0.0; ///< third virial coefficient of the mixture, cm⁶/mol²
    double xa = 0.0; ///< mole fraction of dry air
    double xw = 0.0; ///< mole fraction of water vapour

    /// Saturation pressure in Pa: over ice below 273.16 K, over liquid water from 273.16 K;
    /// NOT_COMPUTED outside 173.15…473.15 K.
    double SaturationPressure(double tK) const;

    /// Sets xw and xa to the mole fractions of saturated moist air at T (K), P (MPa).
    void SetSaturationFractions(double tK, double pMPa);
    /// Molar volume of the mixture at T (K), RH (fraction), P (MPa), cm³/mol; sets xw, xa, Bm, Cm.
    double MolarVolume(double tK, double rh, double pMPa);
    /// MolarVolume from the saturation pressure psPa (Pa), the enhancement factor f at (T, P) and
    /// the virial coefficients at T, evaluated by the caller (NOT_COMPUTED when ps or f is).
    double MolarVolumeFrom(double tK, double rh, double pMPa, double psPa, double f,
                           const hw::VirialCoefficients& v);
    /// EnthalpyAtVolume and EntropyAtVolume with the virial derivatives at T given.
    double EnthalpyAtVolumeWith(double tK, double vm, const hw::VirialDerivatives& d) const;
    double EntropyAtVolumeWith(double tK, double pMPa, double vm, const hw::VirialDerivatives& d) const;
    /// Temperature derivatives of Bm and Cm for the current xa, xw.
    double BmDT(double tK) const;
    double CmDT(double tK) const;
    /// Enthalpy per kg of dry air, kJ/kg, for the current fields at molar volume vm (cm³/mol).
    double EnthalpyAtVolume(double tK, double vm) const;
    /// Entropy per kg of dry air, kJ/(kg·K), for the current fields.
    double EntropyAtVolume(double tK, double pMPa, double vm) const;

    /// Specific volume, m³ per kg of dry air. NOT_COMPUTED when the enhancement factor is, or when
    /// no dry air is left (xa ≤ 0).
    double Volume(double tK, double rh, double pMPa);
    /// Enthalpy, kJ per kg of dry air (NOT_COMPUTED as Volume).
    double Enthalpy(double tK, double rh, double pMPa);
    /// Entropy, kJ/(kg·K) per kg of dry air (NOT_COMPUTED as Volume).
    double Entropy(double tK, double rh, double pMPa);
    /// Humidity ratio, kg water per kg dry air. Does not touch the fields. NOT_COMPUTED when the
    /// enhancement factor is, or when the vapour mole fraction reaches 1.
    double HumidityRatio(double tK, double rh, double pMPa) const;

    // Inverse iterations (temperatures in K, P in MPa, RH as a fraction). Each returns
    // NOT_COMPUTED when it finds no bracket, when the root finder fails, or when a formulation
    // value it needs is NOT_COMPUTED or not finite.
    double DewPointFromRH(double tdbK, double rh, double pMPa);
    double WetBulbFromRH(double tdbK, double rh, double pMPa);
    double RHFromWetBulb(double tdbK, double twbK, double pMPa);
    double RHFromDewPoint(double tdbK, double tdpK, double pMPa);
    double RHFromHumidityRatio(double tdbK, double w, double pMPa);

    /// The water substance through which saturation pressures and condensed-phase enthalpies
    /// are evaluated.
    WaterSubstance water;
};
