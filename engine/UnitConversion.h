// Factors between SI and English units, and the display units of the user interface (°C, bar).
#pragma once

#include "engine/MoistAirProperties.h"

#include <cmath>
#include <initializer_list>

namespace units {

inline constexpr double kZeroCelsiusK =
    273.15; // K at 0 °C; the formulations take ice below it, liquid water from it
inline constexpr double kZeroCelsiusF = 32.0;                     // °F at 0 °C
inline constexpr double kFahrenheitOffset = 459.67;               // °R at 0 °F
inline constexpr double kFahrenheitToKelvin = 0.5555555555555556; // 5/9 rounded to a double
inline constexpr double kKelvinToFahrenheit = 1.8;
inline constexpr double kPsiToMPa = 0.0068948;
inline constexpr double kMPaToPsi = 145.03683935719673;
inline constexpr double kFt3PerLbToM3PerKg = 0.062428;
inline constexpr double kM3PerKgToFt3PerLb = 16.018453258153393;
inline constexpr double kLbPerFt3ToKgPerM3 = 16.018;
inline constexpr double kKgPerM3ToLbPerFt3 = 0.06242976651267324;
inline constexpr double kBtuPerLbToKJPerKg = 2.326;
inline constexpr double kKJPerKgToBtuPerLb = 0.42992261392949266;
inline constexpr double kBtuPerLbFToKJPerKgK = 4.1868;
inline constexpr double kKJPerKgKToBtuPerLbF = 0.23884589662749595;
inline constexpr double kMPaPerBar = 0.1; // input page: bar / 10 = MPa
inline constexpr double kBarPerMPa = 10.0;
inline constexpr double kPercentToFraction = 0.01; // relative humidity is entered in percent

/// °F → K, exactly as the solvers convert their English inputs.
constexpr double FahrenheitToKelvin(double f) {
    return (f + kFahrenheitOffset) * kFahrenheitToKelvin;
}
/// K → °F.
constexpr double KelvinToFahrenheit(double k) {
    return k * kKelvinToFahrenheit - kFahrenheitOffset;
}
/// psi → MPa.
constexpr double PsiToMPa(double psi) {
    return psi * kPsiToMPa;
}
/// °C → K as the input page converts (x + 273.15).
constexpr double CelsiusToKelvin(double c) {
    return c + kZeroCelsiusK;
}
/// bar → MPa as the input page converts (x / 10).
constexpr double BarToMPa(double bar) {
    return bar / 10.0;
}

/// A value converted from the user's units (°C, °F, bar, psi) lands within a few units in the
/// last place of where the bound as written would be: −100 °C is 173.14999999999998 K, 392 °F
/// 473.15000000000003 K. Such a value is the bound. Applied where the inputs are converted, not
/// in the solvers' checks.
inline constexpr int kBoundUlps = 4;
inline double SnapToBound(double x, double lo, double hi) {
    for (double bound : {lo, hi}) {
        // A few ulps are far less than a relative 1e-12: a value farther away (or NaN) is left as
        // it is without stepping through the ulps, which would cost more than the rest of a
        // rejected state.
        if (!(std::fabs(x - bound) <= 1e-12 * std::fabs(bound)))
            continue;
        double near = bound;
        for (int i = 0; i <= kBoundUlps; ++i) {
            if (x == near)
                return bound;
            near = std::nextafter(near, x);
        }
    }
    return x;
}

/// Display conversions of an SI record value; NOT_COMPUTED passes unconverted.
constexpr double KelvinToCelsiusShown(double k) {
    return k == NOT_COMPUTED ? k : k - kZeroCelsiusK;
}
constexpr double MPaToBarShown(double mpa) {
    return mpa == NOT_COMPUTED ? mpa : mpa * kBarPerMPa;
}

/// The value of property `index` (1…35) of an SI record as the tables show it: by the property's
/// display conversion (K to °C, MPa to bar, or as stored). NOT_COMPUTED stays NOT_COMPUTED.
constexpr double DisplayValueSI(int index, double v) {
    switch (PropertyAt(index).siDisplay) {
    case SIDisplay::Celsius:
        return KelvinToCelsiusShown(v);
    case SIDisplay::Bar:
        return MPaToBarShown(v);
    case SIDisplay::AsStored:
        break;
    }
    return v;
}

/// True when property `index` belongs to the condensed phase that cannot exist at the dry-bulb
/// temperature tdb (as stored: K, or °F when english): ice from the freezing point up, liquid
/// water below it. Such a value is shown as not applicable.
constexpr bool IsAbsentPhase(int index, double tdb, bool english) {
    const bool aboveFreezing = tdb >= (english ? kZeroCelsiusF : kZeroCelsiusK);
    const CondensedPhase phase = PropertyAt(index).phase;
    return aboveFreezing ? phase == CondensedPhase::Ice : phase == CondensedPhase::Water;
}

} // namespace units
