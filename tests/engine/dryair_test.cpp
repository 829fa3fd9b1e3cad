// Dry air as a real gas and the virial-volume solver.
#include "engine/DryAir.h"
#include "engine/MoistAirProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Tests dry-air volume, enthalpy and entropy, then the solver for the virial equation on its own.
// Volume comes first in the chain: its result is passed to Enthalpy and Entropy, so an error in it
// spreads to both. The later tests call VolumeResidual and SolveVirialVolume directly with chosen
// coefficients. All DryAir tests share one constant object.
const DryAir air;
constexpr double kAtm = 0.101325; // MPa

TEST(DryAir, MolarMassFactor) {
    // Turns m³/kg into cm³/mol: 0.0289645 kg/mol times 1e6 cm³/m³. A volume of 0.773 m³/kg is thus
    // about 22390 cm³/mol.
    EXPECT_EQ(air.molarMassFactor, 28964.5);
}

struct DryAirCase {
    double tK, pMPa;
    double volume, volumeTol;
    double enthalpy, enthalpyTol;
    double entropy, entropyTol;
};

TEST(DryAir, KnownValues) {
    // An infinite tolerance accepts any finite result, so the 0.0 listed beside it is not an
    // expected value.
    constexpr double kAny = std::numeric_limits<double>::infinity(); // tolerance: not checked
    const DryAirCase cases[] = {
        // Reference state: zero enthalpy and entropy at 273.15 K and the standard atmosphere.
        {273.15, kAtm, 0.773, 0.0005, 0.0, 1e-5, 0.0, 1e-5},
        {293.15, kAtm, 0.830, 0.0005, 20.1, 0.05, 0.0711, 0.00005},
        {173.15, kAtm, 0.489, 0.0005, -101.0, 0.5, 0.0, kAny},
        {473.15, 5.0, 0.0276, 0.00005, 0.0, kAny, 0.0, kAny},
        {173.15, 5.0, 0.00795, 0.000005, 0.0, kAny, 0.0, kAny},
    };
    for (const auto& c : cases) {
        const double v = air.Volume(c.tK, c.pMPa);
        EXPECT_NEAR(v, c.volume, c.volumeTol) << c.tK << " K " << c.pMPa << " MPa";
        EXPECT_NEAR(air.Enthalpy(c.tK, v), c.enthalpy, c.enthalpyTol) << c.tK;
        EXPECT_NEAR(air.Entropy(c.tK, c.pMPa, v), c.entropy, c.entropyTol) << c.tK;
    }
}

TEST(DryAir, VolumeSatisfiesTheEquationOfState) {
    for (double t : {173.15, 273.15, 373.15, 473.15}) {
        for (double pMPa : {1e-6, kAtm, 1.0, 5.0}) {
            // The solver stops once the residual is below 0.001 cm³/mol.
            const double vm = air.Volume(t, pMPa) * air.molarMassFactor;
            // The residual takes pressure in Pa and volume in cm³/mol, hence the two conversions
            // from the MPa and m³/kg of DryAir.
            const VolumeResidualValue r = VolumeResidual(t, pMPa * 1e6, air.Baa(t), air.Caaa(t), vm);
            EXPECT_LT(std::fabs(r.f), 0.001) << t << " " << pMPa;
        }
    }
}

TEST(DryAir, OutOfRangeIsNotComputed) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double v = air.Volume(293.15, kAtm);
    // NaN compares false with both bounds, so a check written as "below minimum or above maximum"
    // would let it through. The volume passed along is valid, leaving the temperature as the only
    // reason to refuse.
    for (double t : {173.1499, 473.1501, kNaN, NOT_COMPUTED}) {
        EXPECT_EQ(air.Volume(t, kAtm), NOT_COMPUTED) << t;
        EXPECT_EQ(air.Enthalpy(t, v), NOT_COMPUTED) << t;
        EXPECT_EQ(air.Entropy(t, kAtm, v), NOT_COMPUTED) << t;
    }
    for (double p : {5.0000001, -1e-9, kNaN}) {
        EXPECT_EQ(air.Volume(293.15, p), NOT_COMPUTED) << p;
        EXPECT_EQ(air.Entropy(293.15, p, v), NOT_COMPUTED) << p;
    }
    // Bounds are inclusive.
    EXPECT_NE(air.Volume(173.15, 5.0), NOT_COMPUTED);
    EXPECT_NE(air.Volume(473.15, 5.0), NOT_COMPUTED);
    // A failed volume propagates.
    EXPECT_EQ(air.Enthalpy(293.15, NOT_COMPUTED), NOT_COMPUTED);
    EXPECT_EQ(air.Entropy(293.15, kAtm, NOT_COMPUTED), NOT_COMPUTED);
    // P = 0 passes the pressure test, but the volume would be infinite.
    EXPECT_EQ(air.Volume(293.15, 0.0), NOT_COMPUTED);
    // Refused even though the volume passed in is valid.
    EXPECT_EQ(air.Entropy(293.15, 0.0, v), NOT_COMPUTED);
}

TEST(VirialVolumeSolver, ResidualAndDerivative) {
    const double t = 300.0, p = 1e5, b = -10.0, c = 1500.0, v = 24000.0;
    const VolumeResidualValue r = VolumeResidual(t, p, b, c, v);
    // The gas constant 8.31441 J/(mol·K) times 1e6 cm³/m³. Here RT/p is 24943.23 cm³/mol and the
    // residual at v = 24000 about 932.9, so the formula is tested well away from its root.
    const double rtp = 8314410.0 * t / p;
    EXPECT_DOUBLE_EQ(r.f, rtp * (1 + b / v + c / (v * v)) - v);
    const double h = 1e-3;
    const double numeric =
        (VolumeResidual(t, p, b, c, v + h).f - VolumeResidual(t, p, b, c, v - h).f) / (2 * h);
    // The central difference cancels the error of first order in h, which allows a tolerance this
    // tight.
    EXPECT_NEAR(r.df, numeric, 1e-7);
}

TEST(VirialVolumeSolver, FindsTheRootFromTheIdealGasStart) {
    for (double t : {173.15, 300.0, 473.15}) {
        for (double p : {1.0, 1e5, 5e6}) {
            const double b = -50.0, c = 2000.0;
            // The start ranges from hundreds of cm³/mol at 5 MPa to billions at 1 Pa, so the
            // tolerance is scaled with it.
            const double vStart = 8314410.0 * t / p;
            const double v = SolveVirialVolume(t, p, b, c, vStart, 1e-9 * vStart);
            EXPECT_LT(std::fabs(VolumeResidual(t, p, b, c, v).f), 1e-9 * vStart) << t << " " << p;
        }
    }
    // A bracket without a root: returns after its 100 steps, with a finite iterate.
    const double v = SolveVirialVolume(300.0, 1e5, 0.0, 0.0, 1000.0, 1e-9);
    // With both coefficients zero the residual vanishes only at RT/p, about 24943, far from the
    // start of 1000; nothing but finiteness is required of the result.
    EXPECT_TRUE(std::isfinite(v));
}

} // namespace
