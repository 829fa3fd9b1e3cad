// Water substance: saturation pressure over ice and over liquid water (ASHRAE Handbook—Fundamentals,
// Psychrometrics, eqs. 5 and 6, from Hyland & Wexler 1983) and the properties of saturated ice,
// liquid water and vapour.
#pragma once

#include "engine/Substance.h"

/// Volume, enthalpy and entropy of one saturated phase at one temperature.
struct SaturatedPhase {
    double volume;   ///< m³/kg
    double enthalpy; ///< kJ/kg
    double entropy;  ///< kJ/(kg·K)
};

class WaterSubstance : public Substance {
public:
    /// True when 173.15 ≤ T ≤ 273.16 K (the ice equation's domain). NaN fails.
    bool InIceRange(double tK) const;
    /// True when 273.15 ≤ T ≤ 473.15 K (the liquid-water equation's domain). NaN fails.
    bool InWaterRange(double tK) const;

    /// Saturation pressure over ice, Pa; NOT_COMPUTED outside InIceRange.
    double IceSaturationPressure(double tK) const;
    /// Saturation pressure over liquid water, Pa; NOT_COMPUTED outside InWaterRange.
    double WaterSaturationPressure(double tK) const;
    /// dp/dT of the liquid-water equation, Pa/K. No range test: callers test InWaterRange first.
    double WaterSaturationSlope(double tK) const;

    // Saturated ice (InIceRange), liquid water (InWaterRange) and vapour (either range);
    // m³/kg, kJ/kg, kJ/(kg·K); NOT_COMPUTED outside the domain.
    double IceVolume(double tK) const;
    double IceEnthalpy(double tK) const;
    double IceEntropy(double tK) const;
    double WaterVolume(double tK) const;
    double WaterEnthalpy(double tK) const;
    double WaterEntropy(double tK) const;
    double VaporVolume(double tK) const;
    double VaporEnthalpy(double tK) const;
    double VaporEntropy(double tK) const;

    /// The three properties of one phase together, each the same double as its own operation
    /// gives, with the saturation pressure and the exponentials they share evaluated once.
    SaturatedPhase IceAt(double tK) const;
    SaturatedPhase WaterAt(double tK) const;
    SaturatedPhase VaporAt(double tK) const;

    /// Auxiliary function α of the liquid-water enthalpy, kJ/kg (0 outside 273.15…473.15 K).
    double WaterAlpha(double tK) const;
};
