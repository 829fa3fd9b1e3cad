// Agreement with independently published property tables, as a check on the transcription of the
// formulations as a whole: the psychrometric table of saturated moist air at 101.325 kPa of the
// ASHRAE Handbook—Fundamentals, and the IAPWS-95 steam tables and IAPWS-06 ice values. Those
// tables rest on later formulations than the 1983 one computed here, so the tolerances allow for
// the differences between the formulations and for the digits printed, not more.
#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

namespace {

constexpr double kStandardAtmosphere = 0.101325; // MPa

TEST(PublishedValues, SaturatedMoistAirAtTheStandardAtmosphere) {
    struct Row {
        double tC;
        double ws;  // saturation humidity ratio, kg/kg
        double vda; // dry air, m³/kg
        double vs;  // saturated moist air, m³ per kg dry air
        double hda; // dry air, kJ/kg
        double hs;  // saturated moist air, kJ per kg dry air
    };
    const Row table[] = {
        {0.0, 0.003789, 0.7734, 0.7781, 0.000, 9.475},
        {20.0, 0.014758, 0.8302, 0.8498, 20.118, 57.553},
        {30.0, 0.027329, 0.8586, 0.8962, 30.180, 100.004},
    };
    MoistAirCalculator calc;
    for (const Row& row : table) {
        MoistAirProperties r;
        int code = 0;
        ASSERT_TRUE(calc.CalcTdbRHP(row.tC + 273.15, 100, kStandardAtmosphere, r, code, false)) << row.tC;
        EXPECT_EQ(code, 0) << row.tC;
        EXPECT_NEAR(r.Ws / row.ws, 1.0, 3e-4) << row.tC;
        EXPECT_NEAR(r.W / row.ws, 1.0, 3e-4) << row.tC;
        EXPECT_NEAR(r.Va, row.vda, 0.0002) << row.tC;
        EXPECT_NEAR(r.Vm, row.vs, 0.0005) << row.tC;
        EXPECT_NEAR(r.Ha, row.hda, 0.01) << row.tC;
        EXPECT_NEAR(r.Hm, row.hs, 0.03) << row.tC;
    }
}

TEST(PublishedValues, SaturatedWaterAndSteam) {
    struct Row {
        double tC;
        double vf, hf, sf; // saturated liquid: m³/kg, kJ/kg, kJ/(kg·K)
        double vg, hg, sg; // saturated vapour
    };
    const Row table[] = {
        {20.0, 0.0010018, 83.915, 0.29648, 57.757, 2537.4, 8.6660},
        {100.0, 0.0010435, 419.17, 1.3072, 1.6719, 2675.6, 7.3541},
    };
    const WaterSubstance water;
    for (const Row& row : table) {
        const double t = row.tC + 273.15;
        EXPECT_NEAR(water.WaterVolume(t) / row.vf, 1.0, 1e-3) << row.tC;
        EXPECT_NEAR(water.WaterEnthalpy(t), row.hf, 0.2) << row.tC;
        EXPECT_NEAR(water.WaterEntropy(t), row.sf, 0.002) << row.tC;
        EXPECT_NEAR(water.VaporVolume(t) / row.vg, 1.0, 1e-3) << row.tC;
        EXPECT_NEAR(water.VaporEnthalpy(t), row.hg, 0.2) << row.tC;
        EXPECT_NEAR(water.VaporEntropy(t), row.sg, 0.002) << row.tC;
    }
    // Ice at the triple point, on the same reference (liquid at the triple point): about −333.44
    // kJ/kg and −1.2207 kJ/(kg·K).
    EXPECT_NEAR(water.IceEnthalpy(273.16), -333.44, 0.1);
    EXPECT_NEAR(water.IceEntropy(273.16), -1.2207, 0.001);
}

} // namespace
