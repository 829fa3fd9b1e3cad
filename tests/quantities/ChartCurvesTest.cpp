// The chart's line families above the boiling point: the lines reach 200 °C at any pressure and
// the saturation line ends where saturated air does.
#include "quantities/ChartCurves.h"

#include "engine/MoistAirCalculator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

double HottestPoint(const ChartCurve& curve) {
    double t = -1e9;
    for (const auto& p : curve.points)
        t = std::max(t, p.first);
    return t;
}

TEST(ChartCurves, LinesReach200CAtAnyPressureAndSaturationEndsAtTheBoilingPoint) {
    for (double p : {0.101325, 0.5, 0.01}) {
        SCOPED_TRACE(p);
        ChartCoverage coverage;
        coverage.range = ChartRange{0.0, 200.0, 0.0, 300.0};
        coverage.tNice = 100.0;
        const ChartFamilies f = ComputeChartFamilies(p, false, coverage);
        MoistAirCalculator calc;
        const double topC = calc.HighestTdb(p) - 273.15;
        double hottestEnthalpy = -1e9;
        double hottestWetBulbLine = -1e9;
        int saturationCurves = 0;
        for (const ChartCurve& c : f.curves) {
            if (c.kind == ChartCurve::Enthalpy)
                hottestEnthalpy = std::max(hottestEnthalpy, HottestPoint(c));
            if (c.kind == ChartCurve::WetBulb)
                hottestWetBulbLine = std::max(hottestWetBulbLine, HottestPoint(c));
            if (c.kind == ChartCurve::Saturation) {
                ++saturationCurves;
                ASSERT_FALSE(c.points.empty());
                EXPECT_LE(HottestPoint(c), topC);
            }
        }
        EXPECT_EQ(saturationCurves, 1);
        EXPECT_GT(hottestEnthalpy, 199.0);
        EXPECT_GT(hottestWetBulbLine, topC + 20.0);
        // Every point of every line above the top is a state that exists: the engine computes it.
        for (const ChartCurve& c : f.curves) {
            for (const auto& [t, wGramsPerKg] : c.points) {
                if (!(t > topC + 1e-6 && t <= 200.0 && wGramsPerKg <= 1000.0))
                    continue;
                MoistAirProperties r;
                int code = 0;
                ASSERT_TRUE(calc.CalcTdbWP(t + 273.15, wGramsPerKg / 1000.0, p, r, code, false));
                EXPECT_EQ(code, 0) << c.Id() << " at " << t << " °C, " << wGramsPerKg << " g/kg";
            }
        }
    }
}

} // namespace
