// The inverse iterations of the moist-air formulation (dew point, wet bulb and relative humidity
// from the other state quantities), and the memo through which the iterations of one state point
// share the pure per-temperature results of the formulation.
//
// Every result the memo hands out is the very double the formulation computes for the same
// arguments: it only saves evaluating the same function at the same (T, P) again. The memo
// lives for one calculation (one solver call or one public iteration call) and is then dropped.
#pragma once

#include "engine/VirialCoefficients.h"

#include <limits>
#include <optional>

class MoistAir;

/// Saturated moist air at one temperature and the memo's total pressure: what the wet-bulb energy
/// balance and the dew-point scan need there. Each value is NOT_COMPUTED where the formulation
/// cannot give it (near the boiling point the enhancement factor fails).
struct SaturatedState {
    double tK = 0.0;
    double ws = 0.0; ///< saturation humidity ratio Ws(T), kg water per kg dry air
    double h = 0.0;  ///< enthalpy of saturated moist air H(T, 1, P), kJ per kg dry air
    double hc = 0.0; ///< enthalpy of the condensed phase, ice below 273.15 K, liquid above, kJ/kg
};

namespace iterations {
/// Volume, enthalpy and entropy of one moist-air state.
struct MixtureProperties {
    double volume;   ///< MoistAir::Volume, m³ per kg dry air
    double enthalpy; ///< MoistAir::Enthalpy, kJ per kg dry air
    double entropy;  ///< MoistAir::Entropy, kJ/(kg·K) per kg dry air
};
} // namespace iterations

/// Pure results of the formulation at one dry-bulb temperature Tdb (K) and total pressure P
/// (MPa), filled lazily: the saturation pressure, the enhancement factor and the virial
/// coefficients at Tdb, which every iteration of one state needs, and the mixture at the last
/// relative humidity asked for.
class IterationMemo {
public:
    IterationMemo(double tdbK, double pMPa) : m_tdbK(tdbK), m_pMPa(pMPa) {}

    double TdbK() const { return m_tdbK; }
    double PMPa() const { return m_pMPa; }
    /// True when the memo belongs to this (Tdb, P); compared bit for bit.
    bool IsFor(double tdbK, double pMPa) const { return tdbK == m_tdbK && pMPa == m_pMPa; }

    /// Set when a root search of an iteration on this memo bracketed a root but did not
    /// converge on it: the iteration's NOT_COMPUTED is then a failure of the calculation, not a
    /// quantity the state lacks, and the solver reports it as such.
    void MarkNotConverged() { m_notConverged = true; }
    bool NotConverged() const { return m_notConverged; }

    /// SaturationPressure(Tdb), Pa.
    double SaturationPressureAtTdb(MoistAir& air);
    /// EnhancementFactor(Tdb, P).
    double EnhancementFactorAtTdb(MoistAir& air);
    /// HumidityRatio(Tdb, rh, P), from the memoised saturation pressure and enhancement factor.
    double HumidityRatioAtTdb(MoistAir& air, double rh);
    /// MoistAir::Volume, Enthalpy and Entropy at (Tdb, rh, P) from the memoised values; the last
    /// one is kept.
    const iterations::MixtureProperties& MixtureAtTdb(MoistAir& air, double rh);

private:
    double m_tdbK;
    double m_pMPa;
    bool m_notConverged = false;

    std::optional<double> m_ps;
    std::optional<double> m_f;
    std::optional<hw::VirialSet> m_virial;
    double m_mixRH = std::numeric_limits<double>::quiet_NaN();
    iterations::MixtureProperties m_mix{};
};

namespace iterations {

// The five iterations on a memo for (tdbK, pMPa); the memo must be for that state (IsFor). Each
// returns what the MoistAir member of the same name returns.
double DewPointFromRH(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo);
double WetBulbFromRH(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo);
double RHFromWetBulb(MoistAir& air, double tdbK, double twbK, double pMPa, IterationMemo& memo);
double RHFromDewPoint(MoistAir& air, double tdbK, double tdpK, double pMPa, IterationMemo& memo);
double RHFromHumidityRatio(MoistAir& air, double tdbK, double w, double pMPa, IterationMemo& memo);

/// MoistAir::HumidityRatio(T, rh, P) from the saturation pressure psPa (Pa, as
/// MoistAir::SaturationPressure gives it at T) and the enhancement factor f (as
/// Substance::EnhancementFactor gives it at T, P): the same expression, so the same double, with
/// the two expensive parts evaluated once for many humidities at one temperature.
double HumidityRatioFrom(double psPa, double f, double rh, double pMPa);

/// MoistAir::Volume, Enthalpy and Entropy at (T, rh, P), all three from one molar-volume
/// solution, as those operations define them.
MixtureProperties MixtureAt(MoistAir& air, double tK, double rh, double pMPa);
/// The same from the saturation pressure psPa (Pa) and the enhancement factor f at (T, P) and the
/// virial coefficients at T, evaluated by the caller.
MixtureProperties MixtureWith(MoistAir& air, double tK, double rh, double pMPa, double psPa, double f,
                              const hw::VirialSet& v);

/// Saturated state at T (K), P (MPa). The saturation humidity ratio is formed from the vapour
/// mole fraction that the enthalpy evaluation leaves in air.xw (f·ps/p at RH 1, the same double
/// HumidityRatio forms), so the enhancement factor is evaluated once for both.
SaturatedState EvaluateSaturatedState(MoistAir& air, double tK, double pMPa);

} // namespace iterations
