// The line families of the psychrometric chart (saturation, relative humidity, wet bulb, enthalpy,
// specific volume), computed by the engine at the chart's pressure, and the state under a place
// of the chart. Everything here is in the chart's display units: temperatures in °C (English °F),
// humidity ratios in g/kg (English grains per lb), enthalpies in kJ/kg (Btu/lb), specific volumes
// in m³/kg (ft³/lb). Standard C++ only.
#pragma once

#include "engine/MoistAirProperties.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

/// A rectangle of the chart in display units: dry-bulb temperature and humidity ratio.
struct ChartRange {
    double tMin = 0.0, tMax = 0.0; ///< °C or °F
    double wMin = 0.0, wMax = 0.0; ///< g/kg or grains/lb
    friend bool operator==(const ChartRange&, const ChartRange&) = default;
    double TSpan() const { return tMax - tMin; }
    double WSpan() const { return wMax - wMin; }
    bool Contains(double t, double w) const { return t >= tMin && t <= tMax && w >= wMin && w <= wMax; }
};

namespace chart {

/// Humidity ratio: display units per kg/kg (g/kg, or grains per lb: 7000 grains make a pound).
inline constexpr double kGramsPerKilogram = 1000.0;
inline constexpr double kGrainsPerPound = 7000.0;

/// The ranges a chart opens with: SI −10…50 °C and 0…30 g/kg, English 10…120 °F and 0…200 gr/lb.
ChartRange DefaultRange(bool english);

/// Display temperature of a temperature in K, and back.
double TemperatureShown(double tK, bool english);
double TemperatureK(double shown, bool english);
/// Display humidity ratio of a humidity ratio in kg/kg, and back.
double HumidityShown(double w, bool english);
double HumidityKgPerKg(double shown, bool english);

/// A value of a state record (SI or English, as `recordEnglish` says) in the chart's display units.
double TemperatureOfRecord(double value, bool recordEnglish, bool english);
double PressureMPaOfRecord(double value, bool recordEnglish);

/// A round step (1, 2 or 5 times a power of ten) of at least span / count.
double NiceStep(double span, double count);

} // namespace chart

/// One line of the chart: its kind, the value it stands for and its course in display units.
struct ChartCurve {
    enum Kind { Saturation, RelativeHumidity, WetBulb, Enthalpy, Volume };
    Kind kind = Saturation;
    double value = 0.0; ///< RH in %, Twb in °C/°F, h in kJ/kg or Btu/lb, v in m³/kg or ft³/lb
    std::vector<std::pair<double, double>> points; ///< (Tdb, W) in display units, by rising Tdb
    /// Identifier of the line in drawings and files: "saturation", "rh-50", "twb-20", "h-40",
    /// "v-0.86".
    std::string Id() const;
    /// CSS-style class of the line: "curve saturation", "curve rh", ...
    const char* ClassName() const;
};

/// Every line of the chart for one pressure, unit system and covered range.
struct ChartFamilies {
    double pMPa = 0.0;
    bool english = false;
    ChartRange covered;
    double tNice = 0.0; ///< the round temperature span the line spacing is chosen for
    double wetBulbStep = 0.0, enthalpyStep = 0.0, volumeStep = 0.0;
    std::vector<ChartCurve> curves;
    const ChartCurve* Find(ChartCurve::Kind kind, double value) const;
};

/// Computes the chart's lines at pMPa over `covered` (display units of the system): the
/// saturation curve and RH 10…90 % from the engine's humidity ratio; wet-bulb, enthalpy and
/// volume lines where the engine's wet bulb, enthalpy and volume take round values. Below the
/// triple point the saturation is over ice, as the engine computes it.
struct ChartCoverage {
    ChartRange range;   ///< where the lines are computed
    double tNice = 0.0; ///< round temperature span of the view (sets the line spacing)
};
ChartFamilies ComputeChartFamilies(double pMPa, bool english, const ChartCoverage& coverage);

/// The range whose lines serve a view of `view`: the view grown by round margins of at least
/// half its size on every side, snapped to multiples of them, so that a pan within the margins
/// needs no new lines.
ChartCoverage CoveredRange(const ChartRange& view, bool english);

/// The curve families computed once per (pressure, unit system, covered range) and kept.
class CChartCurveCache {
public:
    /// The families for a view of `view`; computed when the key differs from the last ones.
    const ChartFamilies& Get(double pMPa, bool english, const ChartRange& view);
    /// How many times families were computed (for tests and benchmarks).
    int Computations() const { return m_computations; }
    void Clear() { m_entries.clear(); }

private:
    static constexpr std::size_t kKept = 4;
    std::vector<ChartFamilies> m_entries; ///< most recent first
    int m_computations = 0;
};

/// The state of moist air at a place of the chart, in display units (English: the engine's
/// English record), or valid false when the engine computes none there.
struct ChartState {
    bool valid = false;
    double tdb = 0.0, w = 0.0, rh = 0.0, twb = 0.0, tdp = 0.0, h = 0.0, v = 0.0;
};
ChartState StateAt(double tShown, double wShown, double pMPa, bool english);
