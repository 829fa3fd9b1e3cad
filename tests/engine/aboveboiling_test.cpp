// Moist air above the boiling point at its pressure, checked against an independent calculation:
// the ideal-gas psychrometric relations of the ASHRAE Handbook—Fundamentals (chapter 1, ideal-gas
// humidity ratio, enthalpy and wet-bulb equations) with the saturation pressure of IAPWS-IF97
// (region 4), which share no arithmetic with the real-gas formulation computed here. At 1 atm the
// real mixture lies within a few tenths of a per cent of the ideal one; as the pressure falls the
// virial terms vanish and the volume approaches the ideal gas's.
#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kAtm = 0.101325; // MPa

// Saturation pressure of water, Pa: IAPWS-IF97, region 4 (273.15 K to 647.096 K).
double SaturationPressureIF97(double tK) {
    constexpr double n[] = {0.0,
                            0.11670521452767e4,
                            -0.72421316703206e6,
                            -0.17073846940092e2,
                            0.12020824702470e5,
                            -0.32325550322333e7,
                            0.14915108613530e2,
                            -0.48232657361591e4,
                            0.40511340542057e6,
                            -0.23855557567849,
                            0.65017534844798e3};
    const double th = tK + n[9] / (tK - n[10]);
    const double a = th * th + n[1] * th + n[2];
    const double b = n[3] * th * th + n[4] * th + n[5];
    const double c = n[6] * th * th + n[7] * th + n[8];
    return std::pow(2 * c / (-b + std::sqrt(b * b - 4 * a * c)), 4) * 1e6;
}

struct IdealState {
    double v;   // m³/kg dry air
    double h;   // kJ/kg dry air
    double twb; // °C
    double rh;  // vapour pressure over saturation pressure
};

// The ideal-gas relations at t (°C), W, p (Pa).
IdealState Ideal(double tC, double w, double p) {
    IdealState s{};
    s.v = 287.042 * (tC + 273.15) * (1 + 1.607858 * w) / p;
    s.h = 1.006 * tC + w * (2501 + 1.86 * tC);
    s.rh = w / (0.621945 + w) * p / SaturationPressureIF97(tC + 273.15);
    // The wet bulb: W = ((2501 − 2.326 t*)·Ws* − 1.006 (t − t*)) / (2501 + 1.86 t − 4.186 t*).
    const auto wOfWetBulb = [&](double ts) {
        const double pws = SaturationPressureIF97(ts + 273.15);
        const double ws = 0.621945 * pws / (p - pws);
        return ((2501 - 2.326 * ts) * ws - 1.006 * (tC - ts)) / (2501 + 1.86 * tC - 4.186 * ts);
    };
    // Below the boiling point at p, where saturated air exists.
    double lo = 0.0, hi = tC;
    for (int i = 0; i < 200 && hi - lo > 1e-9; ++i) {
        const double mid = 0.5 * (lo + hi);
        (SaturationPressureIF97(mid + 273.15) < p ? lo : hi) = mid;
    }
    hi = lo - 1e-6;
    lo = 0.0;
    for (int i = 0; i < 200 && hi - lo > 1e-9; ++i) {
        const double mid = 0.5 * (lo + hi);
        (wOfWetBulb(mid) < w ? lo : hi) = mid;
    }
    s.twb = lo;
    return s;
}

TEST(AboveBoiling, AgreesWithTheIdealGasRelationsAtOneAtmosphere) {
    MoistAirCalculator calc;
    for (double tC : {105.0, 125.0, 150.0, 175.0, 200.0}) {
        for (double w : {0.01, 0.1, 0.5}) {
            SCOPED_TRACE(testing::Message() << tC << " °C, W " << w);
            const IdealState ideal = Ideal(tC, w, kAtm * 1e6);
            MoistAirProperties r;
            int code = 0;
            ASSERT_TRUE(calc.CalcTdbWP(tC + 273.15, w, kAtm, r, code, false));
            ASSERT_EQ(code, 0);
            // Beyond 150 °C the constant specific heats of the ideal-gas enthalpy drift from the
            // formulation's by up to 0.7 %.
            const double hTolerance = tC <= 150.0 ? 0.005 : 0.007;
            EXPECT_NEAR(r.Vm / ideal.v, 1.0, 0.005);
            EXPECT_NEAR(r.Hm / ideal.h, 1.0, hTolerance);
            EXPECT_NEAR(r.Twb - 273.15, ideal.twb, 0.2);
            // And back: the W of the ideal relative humidity and of the ideal wet bulb.
            MoistAirProperties back;
            ASSERT_TRUE(calc.CalcTdbRHP(tC + 273.15, 100 * ideal.rh, kAtm, back, code, false));
            EXPECT_EQ(code, 0);
            EXPECT_NEAR(back.W / w, 1.0, 0.005);
            if (tC == 150.0) {
                ASSERT_TRUE(calc.CalcTdbTwbP(tC + 273.15, ideal.twb + 273.15, kAtm, back, code, false));
                EXPECT_NEAR(back.W / w, 1.0, 0.01); // W moves by about 2 % per kelvin of Twb
            }
        }
    }
}

// As the pressure falls the real mixture becomes the ideal one: at 1 kPa the volume agrees to 1e-4.
TEST(AboveBoiling, ApproachesTheIdealGasAtLowPressure) {
    MoistAirCalculator calc;
    for (double tC : {20.0, 60.0, 150.0}) {
        for (double w : {0.001, 0.05}) {
            MoistAirProperties r;
            int code = 0;
            ASSERT_TRUE(calc.CalcTdbWP(tC + 273.15, w, 0.001, r, code, false));
            ASSERT_EQ(code, 0);
            ASSERT_FALSE(calc.CanSaturate(tC + 273.15, 0.001));
            // R/Ma with the molar masses of the formulation, 8.31441 / 28.9645 kJ/(kg·K), over 1 kPa.
            const double ideal = 8.31441 / 28.9645 * (tC + 273.15) * (1 + w / 0.62198) / 1.0;
            EXPECT_NEAR(r.Vm / ideal, 1.0, 1e-4) << tC << " °C, W " << w;
        }
    }
}

} // namespace
