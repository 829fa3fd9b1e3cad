/*
 * Evaluates a power law for pressure against altitude in kPa, from which the MPa value follows by
 * division.
 */
#include "engine/StandardAtmosphere.h"

#include <cmath>

namespace atmosphere {

namespace {
constexpr double kSeaLevelPressureKPa = 101.325;
constexpr double kLapseFactorPerM = 2.25577e-5; // 1/m
constexpr double kExponent = 5.2559;
constexpr double kKPaPerMPa = 1000.0;
} // namespace

double StandardAtmospherePressureKPa(double altitudeM) {
    // Above about 44,331 m the base is negative and pow returns NaN.
    return kSeaLevelPressureKPa * std::pow(1.0 - kLapseFactorPerM * altitudeM, kExponent);
}

double StandardAtmospherePressureMPa(double altitudeM) {
    return StandardAtmospherePressureKPa(altitudeM) / kKPaPerMPa;
}

} // namespace atmosphere
