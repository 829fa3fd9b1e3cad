// Moist air above the temperature at which it can be saturated at its pressure: at the boiling
// point of water at P and above (and in the narrow band just below it where the enhancement factor
// puts saturated air's vapour mole fraction at 1). Such air is an ordinary gas mixture as long as
// its vapour pressure stays below P: dryers, ovens, exhausts. The virial mixture relations of
// Hyland and Wexler hold there unchanged; only what refers to saturation at Tdb (Ws, DS) has no
// meaning, and the relative humidity is the vapour pressure over the saturation pressure,
// RH = xw·P/Ps, whose largest value is P/Ps.
//
// The state is fixed by its vapour mole fraction xw (0 ≤ xw < 1); the wet bulb and the dew point
// lie where saturated air exists, at or below the highest saturable temperature at P.
#pragma once

#include "engine/MoistAirIterations.h"

class MoistAir;

namespace superheated {

/// True when saturated moist air exists at T (K), P (MPa): the saturation pressure is defined and
/// the enhancement-factor equation has a solution (f·Ps ≤ P).
bool CanSaturate(const MoistAir& air, double tK, double pMPa);

/// Vapour mole fraction of the humidity ratio w (kg/kg, ≥ 0).
double MoleFractionOfHumidityRatio(double w);
/// Humidity ratio of the vapour mole fraction x (0 ≤ x < 1); NOT_COMPUTED from x = 1 up.
double HumidityRatioOfMoleFraction(double x);

/// Volume (m³/kg dry air), enthalpy (kJ/kg dry air) and entropy (kJ/(kg·K) per kg dry air) of
/// moist air of vapour mole fraction xw at T (K), P (MPa), from the same virial mixture as
/// MoistAir::Volume, Enthalpy and Entropy; NOT_COMPUTED for xw outside [0, 1).
iterations::MixtureProperties MixtureAtFraction(MoistAir& air, double tK, double xw, double pMPa);

/// Dew point (K) of moist air of humidity ratio w at P: where saturated air holds w, searched
/// from 173.15 K up to topK, the highest saturable temperature at P. NOT_COMPUTED when it lies
/// outside (w = 0 has none).
double DewPointOfHumidityRatio(MoistAir& air, double w, double pMPa, double topK);

/// Wet bulb (K) of the state (T, xw, P) whose enthalpy is h (kJ/kg dry air): the adiabatic-
/// saturation temperature, H(Twb, 1) = h + (Ws(Twb) − W)·hc(Twb), searched from 173.15 K up to
/// topK. NOT_COMPUTED when no such temperature lies there.
double WetBulbOfState(MoistAir& air, double w, double h, double pMPa, double topK);

} // namespace superheated
