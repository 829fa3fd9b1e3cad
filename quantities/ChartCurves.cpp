#include "quantities/ChartCurves.h"

#include "engine/MoistAir.h"
#include "engine/MoistAirCalculator.h"
#include "engine/RiddersRoot.h"
#include "engine/SuperheatedAir.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace chart {

ChartRange DefaultRange(bool english) {
    return english ? ChartRange{10.0, 120.0, 0.0, 200.0} : ChartRange{-10.0, 50.0, 0.0, 30.0};
}

double TemperatureShown(double tK, bool english) {
    return english ? units::KelvinToFahrenheit(tK) : tK - units::kZeroCelsiusK;
}

double TemperatureK(double shown, bool english) {
    return english ? units::FahrenheitToKelvin(shown) : shown + units::kZeroCelsiusK;
}

double HumidityShown(double w, bool english) {
    return w * (english ? kGrainsPerPound : kGramsPerKilogram);
}

double HumidityKgPerKg(double shown, bool english) {
    return shown / (english ? kGrainsPerPound : kGramsPerKilogram);
}

double TemperatureOfRecord(double value, bool recordEnglish, bool english) {
    if (recordEnglish == english) {
        return english ? value : value - units::kZeroCelsiusK;
    }
    const double k = recordEnglish ? units::FahrenheitToKelvin(value) : value;
    return TemperatureShown(k, english);
}

double PressureMPaOfRecord(double value, bool recordEnglish) {
    return recordEnglish ? units::PsiToMPa(value) : value;
}

double NiceStep(double span, double count) {
    const double raw = span / std::max(count, 1.0);
    if (!(raw > 0.0) || !std::isfinite(raw)) {
        return 1.0;
    }
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * decade >= raw * (1.0 - 1e-9)) {
            return m * decade;
        }
    }
    return 10.0 * decade;
}

} // namespace chart

namespace {

using chart::HumidityKgPerKg;
using chart::HumidityShown;
using chart::TemperatureK;
using chart::TemperatureShown;

// The formulations' temperature range, K.
constexpr double kLowestK = 173.15;
constexpr double kHighestK = 473.15;
// Temperature steps of the saturation and RH curves per covered range: a round step, so that the
// curves pass exactly through the engine's values at round temperatures, and smooth at any zoom.
constexpr double kCurveSteps = 1000.0;
// Points of the nearly straight wet-bulb, enthalpy and volume lines.
constexpr int kLineSamples = 7;
// Lines per nice span of the view (the covered range holds a few spans).
constexpr double kWetBulbLinesPerSpan = 20.0;
constexpr double kEnthalpyLinesPerSpan = 20.0;
constexpr double kVolumeLinesPerSpan = 25.0;
// Bounds of the enthalpy and volume lines worth trying: about the latent heat of water, kJ/kg,
// and the growth of the volume per kg/kg of vapour (the ratio of the molar masses, 1.61, rounded
// up).
constexpr double kLatentHeatBound = 2700.0;
constexpr double kVolumeGrowthPerW = 1.7;

bool Finite(double v) {
    return v != NOT_COMPUTED && std::isfinite(v);
}

// Root of f on [lo, hi] by the engine's root finder, or NOT_COMPUTED without a sign change.
// The interval is scanned first, so that f may be undefined (non-finite) in parts of it: the
// first sign change between two finite values is the bracket.
template <class F>
double Solve(F f, double lo, double hi, double tolerance) {
    constexpr int kScanSteps = 24;
    double xPrev = lo;
    double fPrev = f(lo);
    for (int i = 1; i <= kScanSteps; ++i) {
        const double x = lo + (hi - lo) * i / kScanSteps;
        const double fx = f(x);
        if (std::isfinite(fPrev) && std::isfinite(fx)) {
            if (fPrev == 0.0) {
                return xPrev;
            }
            if (fx == 0.0) {
                return x;
            }
            if (fPrev * fx < 0.0) {
                return RiddersRoot(f, xPrev, x, fPrev, fx, tolerance);
            }
        }
        xPrev = x;
        fPrev = fx;
    }
    return NOT_COMPUTED;
}

double Residual(double value) {
    return Finite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

class FamilyBuilder {
public:
    FamilyBuilder(double pMPa, bool english, const ChartRange& covered)
        : m_p(pMPa), m_english(english), m_covered(covered) {
        m_tLoK = std::max(kLowestK, TemperatureK(covered.tMin, english));
        m_tHiK = std::min(kHighestK, TemperatureK(covered.tMax, english));
        m_wCap = HumidityKgPerKg(covered.wMax, english);
        // Saturated air exists up to m_topK; above it (at and above the boiling point) the
        // lines go on through air whose vapour pressure stays below P, up to 200 °C.
        MoistAirCalculator calculator;
        m_topK = calculator.HighestTdb(pMPa);
        if (!std::isfinite(m_topK))
            m_topK = kLowestK;
        // The saturated state exists only where the saturation pressure stays below P.
        m_tSatHiK = m_tHiK;
        for (double t = m_tHiK; t > m_tLoK; t -= (m_tHiK - m_tLoK) / 64.0) {
            if (Finite(m_air.HumidityRatio(t, 1.0, m_p))) {
                break;
            }
            m_tSatHiK = t;
        }
        while (m_tSatHiK > m_tLoK && !Finite(m_air.HumidityRatio(m_tSatHiK, 1.0, m_p))) {
            m_tSatHiK -= 0.01;
        }
    }

    // The hottest temperature of the lines: the covered range's, up to 200 °C at any pressure.
    double TopK() const { return m_tHiK; }

    bool Usable() const { return m_tHiK > m_tLoK; }

    // The formulation along the lines: below m_topK the moist-air object's, above it air that
    // cannot be saturated, whose RH is its vapour pressure over Ps (xw = RH·Ps/P).
    bool Above(double tK) const { return tK > m_topK; }
    double FractionAbove(double tK, double rh) const {
        return rh * m_air.SaturationPressure(tK) / (1e6 * m_p);
    }
    double HumidityRatio(double tK, double rh) {
        if (Above(tK))
            return superheated::HumidityRatioOfMoleFraction(FractionAbove(tK, rh));
        return m_air.HumidityRatio(tK, rh, m_p);
    }
    double RHFromHumidityRatio(double tK, double w) {
        if (Above(tK))
            return superheated::MoleFractionOfHumidityRatio(w) * (1e6 * m_p) / m_air.SaturationPressure(tK);
        return m_air.RHFromHumidityRatio(tK, w, m_p);
    }
    // The RH at tK of the state whose wet bulb is twbK; NOT_COMPUTED where there is none.
    double RHFromWetBulb(double tK, double twbK) {
        if (!Above(tK))
            return m_air.RHFromWetBulb(tK, twbK, m_p);
        const SaturatedState wb = iterations::EvaluateSaturatedState(m_air, twbK, m_p);
        auto balance = [&](double x) {
            const double h = superheated::MixtureAtFraction(m_air, tK, x, m_p).enthalpy;
            const double w = superheated::HumidityRatioOfMoleFraction(x);
            if (!Finite(h) || !Finite(w) || !Finite(wb.h) || !Finite(wb.ws) || !Finite(wb.hc))
                return std::numeric_limits<double>::quiet_NaN();
            return (h - (wb.h - (wb.ws - w) * wb.hc)) / std::max(1.0, std::fabs(wb.h));
        };
        const double x = superheated::MoleFractionWhere(
            balance, std::min(superheated::kLargestMoleFraction, m_air.SaturationPressure(tK) / (1e6 * m_p)));
        return std::isfinite(x) ? x * (1e6 * m_p) / m_air.SaturationPressure(tK) : NOT_COMPUTED;
    }
    // The wet bulb of dry air at tK.
    double DryWetBulb(double tK) {
        if (!Above(tK))
            return m_air.WetBulbFromRH(tK, 0.0, m_p);
        const double h = superheated::MixtureAtFraction(m_air, tK, 0.0, m_p).enthalpy;
        return superheated::WetBulbOfState(m_air, 0.0, h, m_p, m_topK);
    }

    std::pair<double, double> Shown(double tK, double w) const {
        return {TemperatureShown(tK, m_english), HumidityShown(w, m_english)};
    }

    // Saturation (rh 1) and the RH lines: the engine's humidity ratio along the covered range,
    // up to a little beyond its top.
    ChartCurve HumidityCurve(double rh) {
        ChartCurve curve;
        curve.kind = rh >= 1.0 ? ChartCurve::Saturation : ChartCurve::RelativeHumidity;
        curve.value = rh * 100.0;
        const double lo = m_covered.tMin;
        const double step = chart::NiceStep(m_covered.TSpan(), kCurveSteps);
        for (double k = 0.0;; k += 1.0) {
            const double shown = lo + k * step;
            if (shown > m_covered.tMax + 1e-9 * step) {
                break;
            }
            const double t = std::max(TemperatureK(shown, m_english), kLowestK);
            // Saturation ends where saturated air does (at the boiling point); the RH lines go on
            // while the vapour pressure stays below P.
            if (rh >= 1.0 ? t > m_tSatHiK : t > m_tHiK) {
                break;
            }
            const double w = HumidityRatio(t, rh);
            if (!Finite(w)) {
                break;
            }
            curve.points.emplace_back(shown, HumidityShown(w, m_english));
            if (w > 2.0 * m_wCap) {
                break; // the rest lies far above the chart
            }
        }
        return curve;
    }

    // A wet-bulb line: from saturation at Twb to the dry air whose wet bulb is Twb.
    ChartCurve WetBulbLine(double twbK) {
        ChartCurve curve;
        curve.kind = ChartCurve::WetBulb;
        curve.value = TemperatureShown(twbK, m_english);
        auto dryEnd = [this, twbK](double t) { return Residual(DryWetBulb(t)) - twbK; };
        // Where dry air of that wet bulb would be hotter than the mixture can be at P, the line
        // ends at the hottest state instead.
        double tDry = Solve(dryEnd, twbK, TopK(), 1e-7);
        const bool reachesDry = Finite(tDry);
        if (!reachesDry) {
            tDry = TopK();
        }
        if (!(tDry > twbK)) {
            return curve;
        }
        for (int i = 0; i < kLineSamples; ++i) {
            const double t = twbK + (tDry - twbK) * i / (kLineSamples - 1);
            double rh = 0.0;
            if (i == 0) {
                rh = 1.0;
            } else if (i < kLineSamples - 1 || !reachesDry) {
                rh = RHFromWetBulb(t, twbK);
            }
            const double w = Finite(rh) ? HumidityRatio(t, std::clamp(rh, 0.0, 1.0)) : NOT_COMPUTED;
            if (Finite(w)) {
                curve.points.push_back(Shown(t, w));
            }
        }
        return curve;
    }

    // A line of constant moist-air property (enthalpy or volume per kg dry air): from dry air
    // (W = 0) up to saturation, or to a little above the chart's top where saturation lies higher.
    template <class Property>
    ChartCurve ConstantLine(ChartCurve::Kind kind, double shownValue, double siValue, Property property) {
        ChartCurve curve;
        curve.kind = kind;
        curve.value = shownValue;
        auto atRh = [&](double t, double rh) { return Residual(property(t, rh)) - siValue; };
        double tDry = Solve([&](double t) { return atRh(t, 0.0); }, kLowestK, TopK(), 1e-8);
        const bool reachesDry = Finite(tDry);
        if (!reachesDry) {
            // Dry air of that value would be hotter than the mixture can be at P: the line ends
            // at the hottest state, if it gets there at all.
            if (!(atRh(TopK(), 0.0) < 0.0)) {
                return curve;
            }
            tDry = TopK();
        }
        const double wTop = 1.2 * m_wCap;
        double tEnd =
            Solve([&](double t) { return atRh(t, 1.0); }, kLowestK, std::min(m_tSatHiK, tDry), 1e-8);
        double rhEndCap = 1.0;
        if (!Finite(tEnd) || HumidityRatio(tEnd, 1.0) > wTop) {
            // Ends at the humidity ratio wTop instead of at saturation.
            const double lo = Finite(tEnd) ? tEnd : kLowestK;
            auto atTop = [&](double t) {
                const double rh = RHFromHumidityRatio(t, wTop);
                return Finite(rh) && rh <= 1.0 ? atRh(t, rh) : std::numeric_limits<double>::quiet_NaN();
            };
            tEnd = Solve(atTop, lo + 1e-6, tDry, 1e-8);
            if (!Finite(tEnd)) {
                return curve;
            }
            rhEndCap = RHFromHumidityRatio(tEnd, wTop);
        }
        for (int i = 0; i < kLineSamples; ++i) {
            const double t = tEnd + (tDry - tEnd) * i / (kLineSamples - 1);
            double rh = 0.0;
            if (i == 0) {
                rh = rhEndCap;
            } else if (i < kLineSamples - 1 || !reachesDry) {
                const double rhMax = std::min(1.0, RHFromHumidityRatio(t, wTop));
                rh = Solve([&](double r) { return atRh(t, r); }, 0.0, Finite(rhMax) ? rhMax : 1.0, 1e-10);
            }
            const double w = Finite(rh) ? HumidityRatio(t, std::clamp(rh, 0.0, 1.0)) : NOT_COMPUTED;
            if (Finite(w)) {
                curve.points.push_back(Shown(t, w));
            }
        }
        return curve;
    }

    double Enthalpy(double tK, double rh) {
        if (Above(tK))
            return superheated::MixtureAtFraction(m_air, tK, FractionAbove(tK, rh), m_p).enthalpy;
        return m_air.Enthalpy(tK, rh, m_p);
    }
    double Volume(double tK, double rh) {
        if (Above(tK))
            return superheated::MixtureAtFraction(m_air, tK, FractionAbove(tK, rh), m_p).volume;
        return m_air.Volume(tK, rh, m_p);
    }

    double m_p;
    bool m_english;
    ChartRange m_covered;
    double m_tLoK = 0.0, m_tHiK = 0.0, m_tSatHiK = 0.0, m_wCap = 0.0, m_topK = 0.0;
    MoistAir m_air;
};

std::string FormatValue(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buffer;
}

// The multiples of step within [lo, hi].
std::vector<double> Multiples(double lo, double hi, double step) {
    std::vector<double> values;
    if (!(step > 0.0) || !(hi >= lo)) {
        return values;
    }
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + 1e-9 * step; k += 1.0) {
        values.push_back(k * step);
        if (values.size() > 400) {
            break; // a degenerate range; never in use
        }
    }
    return values;
}

} // namespace

std::string ChartCurve::Id() const {
    switch (kind) {
    case Saturation:
        return "saturation";
    case RelativeHumidity:
        return "rh-" + FormatValue(value);
    case WetBulb:
        return "twb-" + FormatValue(value);
    case Enthalpy:
        return "h-" + FormatValue(value);
    case Volume:
        return "v-" + FormatValue(value);
    }
    return "curve";
}

const char* ChartCurve::ClassName() const {
    switch (kind) {
    case Saturation:
        return "curve saturation";
    case RelativeHumidity:
        return "curve rh";
    case WetBulb:
        return "curve wet-bulb";
    case Enthalpy:
        return "curve enthalpy";
    case Volume:
        return "curve volume";
    }
    return "curve";
}

const ChartCurve* ChartFamilies::Find(ChartCurve::Kind kind, double value) const {
    for (const ChartCurve& curve : curves) {
        if (curve.kind == kind && std::fabs(curve.value - value) <= 1e-9 * std::max(1.0, std::fabs(value))) {
            return &curve;
        }
    }
    return nullptr;
}

ChartCoverage CoveredRange(const ChartRange& view, bool english) {
    // Round margins of at least half the view. The covered range is fixed by the cell of that
    // size in which the view's centre lies: a view no wider than two margins whose centre stays
    // in the cell lies inside [cell − margin, cell + 2 margins], so pans within the cell need no
    // new lines. One margin more on each side leaves room for the labels.
    const double tMargin = chart::NiceStep(std::max(view.TSpan(), 1e-6), 2.0);
    const double wMargin = chart::NiceStep(std::max(view.WSpan(), 1e-6), 2.0);
    const double tCell = std::floor((view.tMin + view.tMax) / 2.0 / tMargin) * tMargin;
    const double wCell = std::floor((view.wMin + view.wMax) / 2.0 / wMargin) * wMargin;
    ChartCoverage coverage;
    ChartRange& covered = coverage.range;
    covered.tMin = std::max(tCell - 2.0 * tMargin, TemperatureShown(kLowestK, english));
    covered.tMax = std::min(tCell + 3.0 * tMargin, TemperatureShown(kHighestK, english));
    covered.wMin = std::max(0.0, wCell - 2.0 * wMargin);
    covered.wMax = std::max(wCell + 3.0 * wMargin, wMargin);
    coverage.tNice = 2.0 * tMargin;
    return coverage;
}

ChartFamilies ComputeChartFamilies(double pMPa, bool english, const ChartCoverage& coverage) {
    const ChartRange& covered = coverage.range;
    ChartFamilies families;
    families.pMPa = pMPa;
    families.english = english;
    families.covered = covered;
    families.tNice = coverage.tNice;
    FamilyBuilder b(pMPa, english, covered);
    if (!b.Usable() || !IsPressureInRange(pMPa)) {
        return families;
    }
    families.curves.push_back(b.HumidityCurve(1.0));
    for (int percent = 10; percent <= 90; percent += 10) {
        families.curves.push_back(b.HumidityCurve(percent / 100.0));
    }

    // Line spacing from the nice span of the view the covered range was grown from.
    const double tNice = coverage.tNice;
    families.wetBulbStep = chart::NiceStep(tNice, kWetBulbLinesPerSpan);
    for (double twb : Multiples(covered.tMin, covered.tMax, families.wetBulbStep)) {
        const double twbK = TemperatureK(twb, english);
        if (twbK < b.m_tLoK || twbK > b.m_tSatHiK ||
            b.m_air.HumidityRatio(twbK, 1.0, pMPa) > b.m_wCap * 1.5) {
            continue;
        }
        ChartCurve line = b.WetBulbLine(twbK);
        line.value = twb;
        if (line.points.size() >= 2) {
            families.curves.push_back(std::move(line));
        }
    }

    // Enthalpy and volume: round values from the dry coldest corner of the covered range to a
    // generous bound above its wet warm corner (lines that do not reach the range are dropped).
    // The spacing follows how much h and v change across the view's round temperature span.
    const double tLoK = b.m_tLoK;
    const double hFactor = english ? units::kKJPerKgToBtuPerLb : 1.0;
    const double vFactor = english ? units::kM3PerKgToFt3PerLb : 1.0;
    // (The mixture's properties exist only where the saturation pressure stays below P, so the
    // differences are taken over a cold interval and scaled.)
    constexpr double kRefK = 253.15;
    const double tNiceK = english ? tNice * units::kFahrenheitToKelvin : tNice;
    const double dT = std::min(tNiceK, 40.0);
    const double dh = (b.Enthalpy(kRefK + dT, 0.0) - b.Enthalpy(kRefK, 0.0)) * hFactor * tNiceK / dT;
    const double dv = (b.Volume(kRefK + dT, 0.0) - b.Volume(kRefK, 0.0)) * vFactor * tNiceK / dT;
    const double tTopK = b.TopK();
    const double hLo = b.Enthalpy(tLoK, 0.0) * hFactor;
    const double hHi = (b.Enthalpy(tTopK, 0.0) + kLatentHeatBound * b.m_wCap) * hFactor;
    const double vLo = b.Volume(tLoK, 0.0) * vFactor;
    const double vHi = b.Volume(tTopK, 0.0) * (1.0 + kVolumeGrowthPerW * b.m_wCap) * vFactor;
    families.enthalpyStep = Finite(dh) && dh > 0.0 ? chart::NiceStep(1.5 * dh, kEnthalpyLinesPerSpan) : 0.0;
    families.volumeStep = Finite(dv) && dv > 0.0 ? chart::NiceStep(1.5 * dv, kVolumeLinesPerSpan) : 0.0;
    const auto reaches = [&covered](const ChartCurve& line) {
        return std::any_of(line.points.begin(), line.points.end(),
                           [&covered](const auto& p) { return covered.Contains(p.first, p.second); });
    };
    if (families.enthalpyStep > 0.0 && Finite(hLo) && Finite(hHi) && hHi > hLo) {
        for (double h : Multiples(hLo, hHi, families.enthalpyStep)) {
            ChartCurve line = b.ConstantLine(ChartCurve::Enthalpy, h, h / hFactor,
                                             [&b](double t, double rh) { return b.Enthalpy(t, rh); });
            if (line.points.size() >= 2 && reaches(line)) {
                families.curves.push_back(std::move(line));
            }
        }
    }
    if (families.volumeStep > 0.0 && Finite(vLo) && Finite(vHi) && vHi > vLo) {
        for (double v : Multiples(vLo, vHi, families.volumeStep)) {
            ChartCurve line = b.ConstantLine(ChartCurve::Volume, v, v / vFactor,
                                             [&b](double t, double rh) { return b.Volume(t, rh); });
            if (line.points.size() >= 2 && reaches(line)) {
                families.curves.push_back(std::move(line));
            }
        }
    }
    return families;
}

const ChartFamilies& CChartCurveCache::Get(double pMPa, bool english, const ChartRange& view) {
    const ChartCoverage coverage = CoveredRange(view, english);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ChartFamilies& f = m_entries[i];
        if (f.pMPa == pMPa && f.english == english && f.covered == coverage.range &&
            f.tNice == coverage.tNice) {
            if (i != 0) {
                std::rotate(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(i),
                            m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            }
            return m_entries.front();
        }
    }
    ++m_computations;
    m_entries.insert(m_entries.begin(), ComputeChartFamilies(pMPa, english, coverage));
    if (m_entries.size() > kKept) {
        m_entries.pop_back();
    }
    return m_entries.front();
}

ChartState StateAt(double tShown, double wShown, double pMPa, bool english) {
    ChartState state;
    if (wShown < 0.0) {
        return state;
    }
    MoistAirCalculator calculator;
    MoistAirProperties r;
    int code = 0;
    const double tdb = english ? tShown : TemperatureK(tShown, false);
    const double p = english ? pMPa * units::kMPaToPsi : pMPa;
    if (!calculator.CalcTdbWP(tdb, HumidityKgPerKg(wShown, english), p, r, code, english) || code != 0) {
        return state;
    }
    if (!IsComputed(r.RH) || !IsComputed(r.Twb) || !IsComputed(r.Tdp) || !IsComputed(r.Hm) ||
        !IsComputed(r.Vm)) {
        return state;
    }
    state.valid = true;
    state.tdb = tShown;
    state.w = wShown;
    state.rh = r.RH * 100.0;
    state.twb = chart::TemperatureOfRecord(r.Twb, english, english);
    state.tdp = chart::TemperatureOfRecord(r.Tdp, english, english);
    state.h = r.Hm;
    state.v = r.Vm;
    return state;
}
