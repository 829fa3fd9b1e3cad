// Pressure of the standard atmosphere at an altitude, for users who know where they are rather
// than the barometer reading.
#pragma once

namespace atmosphere {

/// The standard atmosphere at sea level, MPa: the pressure used where none is given.
inline constexpr double kStandardPressureMPa = 0.101325;

/// Altitudes for which the standard-atmosphere formula below holds, m (the troposphere).
inline constexpr double kMinAltitudeM = -500.0;
inline constexpr double kMaxAltitudeM = 11000.0;
/// One foot, m (international foot).
inline constexpr double kMetresPerFoot = 0.3048;

/// True when the altitude (m) lies within kMinAltitudeM … kMaxAltitudeM.
constexpr bool IsAltitudeInRange(double altitudeM) {
    return altitudeM >= kMinAltitudeM && altitudeM <= kMaxAltitudeM;
}

/// Pressure of the standard atmosphere at altitude Z (m above sea level), kPa:
/// p = 101.325 (1 - 2.25577e-5 Z)^5.2559 (ASHRAE Handbook - Fundamentals, psychrometrics
/// chapter, eq. 3). Valid from -500 m to 11,000 m; the caller checks the range.
double StandardAtmospherePressureKPa(double altitudeM);

/// The same in MPa, the engine's pressure unit.
double StandardAtmospherePressureMPa(double altitudeM);

/// Feet to metres.
constexpr double FeetToMetres(double feet) {
    return feet * kMetresPerFoot;
}

} // namespace atmosphere
