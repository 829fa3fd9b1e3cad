// Every refusal of a process with its code and its message, in SI and English units, and the
// English units of the process figures.
#include "quantities/ProcessTexts.h"
#include "../engine/support/ProcessCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace processcases;

// ---------------------------------------------------------------------------------------------
// Every refusal, with its message.

struct Refusal {
    // Goes into the trace, so a failing case is reported by this name and not by its place in the
    // table.
    const char* name;
    // Complete input of one run; apart from the fault under test it should pass the checks that
    // come earlier, or another error would be reported.
    ProcessInput input;
    // The exact code is compared, so a refusal for a different reason fails the test too.
    ProcessError error;
    const char* messagePart; // in SI units
};

// Each case goes through RunProcess and its failure then through ProcessMessage, so the code and
// the numbers carried into the text are checked together.
TEST(ProcessRefusals, EveryErrorHasItsMessage) {
    // StateRH takes Tdb in °C and RH in percent. Without a third argument the pressure is 0.101325
    // MPa, which the messages show as 1.01325 bar.
    const MoistAirProperties room = StateRH(24.0, 50.0);
    const MoistAirProperties warm = StateRH(30.0, 50.0);
    // Air below freezing, used for the case where the spray water of an evaporative process would
    // freeze.
    const MoistAirProperties cold = StateRH(-5.0, 60.0);
    // With RH 0 there is no dew point at all, which needs its own wording in the message about the
    // apparatus dew point.
    const MoistAirProperties dry = StateRH(20.0, 0.0);
    // The third argument is the pressure in MPa: 0.09 appears in the message as 0.9 bar.
    const MoistAirProperties lowP = StateRH(24.0, 50.0, 0.09);
    // A copy of the good state with only Hm set to the sentinel: one missing property is enough
    // for the state to count as not fully computed.
    MoistAirProperties broken = room;
    broken.Hm = NOT_COMPUTED;

    // Builds a steam case on the room state. v is the target, a humidity ratio or an RH as a
    // fraction depending on the mode; sv is an enthalpy in kJ/kg or a pressure in MPa depending on
    // the supply, so 3.0 reads as 30 bar in the message.
    auto steam = [&](ProcessMode mode, double v, SteamSupply s, double sv) {
        ProcessInput in = Single(ProcessKind::Steam, mode, room, Mass(1.0), v);
        in.steam = s;
        in.steamValue = sv;
        return in;
    };
    ProcessInput load = Single(ProcessKind::Load, ProcessMode::None, room, Mass(1.0), 0.0);
    // The load process compares two states, so the second one is added by hand; it differs from
    // the room only in its pressure.
    load.other = lowP;
    // Both states are good and the first flow is positive, so the zero flow of the second stream
    // is the only reason to refuse.
    ProcessInput mixBadFlow = MixInput(room, Mass(1.0), warm, Volume(0.0));
    // Here the flows are good and the second state is not, and the message has to name the second
    // state.
    ProcessInput mixBroken = MixInput(room, Mass(1.0), broken, Mass(1.0));
    const MoistAirProperties hotSat = StateRH(60.0, 100.0);
    const MoistAirProperties coldSat = StateRH(0.5, 100.0);
    // Mixing follows a straight line between the two states in enthalpy and humidity ratio, while
    // the saturation curve bends. Equal masses of saturated air at 60 °C and 0.5 °C therefore land
    // on the fog side of the curve.
    ProcessInput fog = MixInput(hotSat, Mass(1.0), coldSat, Mass(1.0));

    // Values are in the units of ProcessInput, not of the messages: temperatures in K (kC is added
    // to values in °C), RH and efficiency as fractions, heat rates in kW, pressures in MPa. So 500
    // K is reported as 226.85 °C and RH 1.2 as 120 %. The room's dew point is about 12.9 °C, which
    // is why a target of 10 °C counts as below it and an apparatus dew point of 15 °C as above it.
    const Refusal cases[] = {
        {"state not computed", Single(ProcessKind::Sensible, ProcessMode::ToTdb, broken, Mass(1), 300),
         ProcessError::StateNotComputed, "entering state is not fully computed"},
        {"other state not computed", mixBroken, ProcessError::StateNotComputed, "second state"},
        {"pressures", load, ProcessError::DifferentPressures,
         "different pressures (1.01325 bar and 0.9 bar)"},
        {"no flow", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(-1), 300),
         ProcessError::FlowNotPositive, "greater than 0 (given -1)"},
        {"no flow of B", mixBadFlow, ProcessError::FlowNotPositive, "second stream"},
        // Flows beyond any plant overflow the balances (a heat rate of "none", a fog that is none).
        {"flow too large", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1e308), 300),
         ProcessError::FlowTooLarge,
         "The air flow of the entering air is too large (1e+308 kg/s of dry air)"},
        {"flow of B too large", MixInput(room, Mass(1.0), warm, Mass(1e308)), ProcessError::FlowTooLarge,
         "The air flow of the second stream is too large"},
        {"volume flow too large", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Volume(1e300), 300),
         ProcessError::FlowTooLarge, "at most 1e+06 kg/s"},
        {"fog", fog, ProcessError::MixtureFog, "supersaturated (fog)"},
        {"Tdb out of range", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1), 500),
         ProcessError::TdbOutOfRange, "226.85 °C is out of range: it must be from -100 °C to 200 °C"},
        {"below dew point", Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1), 10 + kC),
         ProcessError::BelowDewPoint, "stops at the dew point, Tdp = 12.9"},
        {"heat rate below dew point",
         Single(ProcessKind::Sensible, ProcessMode::ByHeatRate, room, Mass(1), -50),
         ProcessError::HeatRateBelowDewPoint, "-50 kW cools the air below its dew point"},
        {"heat rate too high", Single(ProcessKind::Sensible, ProcessMode::ByHeatRate, room, Mass(1), 1e6),
         ProcessError::HeatRateOutOfRange, "out of the range"},
        {"coil not colder", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, 25 + kC, 0.5),
         ProcessError::CoilNotColder, "must be below the entering Tdb (24 °C)"},
        {"coil wetter", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, 20 + kC, 0.9),
         ProcessError::CoilWetter, "wetter than the entering air"},
        {"coil supersaturated", CoilInput(room, Mass(1), ProcessMode::LeavingTdbW, 10 + kC, 0.02),
         ProcessError::LeavingSupersaturated, "above saturation at the leaving Tdb"},
        {"condensate freezes", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, -2 + kC, 0.9),
         ProcessError::CondensateFreezes, "the condensate would freeze"},
        {"ADP freezes", CoilInput(StateRH(20, 20), Mass(1), ProcessMode::AdpBf, -8 + kC, 0.1),
         ProcessError::CondensateFreezes, "the condensate would freeze"},
        // An apparatus dew point below 0 °C frosts the coil, given or found on the coil's line.
        {"ADP given below 0 °C", CoilInput(warm, Mass(1), ProcessMode::AdpBf, -2 + kC, 0.6),
         ProcessError::CondensateFreezes, "The apparatus dew point -2 °C is below 0 °C"},
        {"ADP found below 0 °C", CoilInput(StateRH(12, 70), Mass(1), ProcessMode::LeavingTdbRH, 2 + kC, 0.93),
         ProcessError::CondensateFreezes, "The apparatus dew point -1.2"},
        // Lines through the entering and leaving states that never meet saturation: no coil.
        {"coil line misses saturation", CoilInput(warm, Mass(1), ProcessMode::LeavingTdbRH, 12 + kC, 0.8),
         ProcessError::CoilHasNoAdp, "never meets saturation"},
        {"coil line misses saturation, nearly isothermal",
         CoilInput(warm, Mass(1), ProcessMode::LeavingTdbRH, 29 + kC, 0.2), ProcessError::CoilHasNoAdp,
         "use the load process"},
        {"ADP above dew point", CoilInput(room, Mass(1), ProcessMode::AdpBf, 15 + kC, 0.1),
         ProcessError::AdpAboveDewPoint, "above the entering dew point (Tdp = 12.9"},
        {"ADP of dry air", CoilInput(dry, Mass(1), ProcessMode::AdpBf, 5 + kC, 0.1),
         ProcessError::AdpAboveDewPoint, "no dew point"},
        {"ADP line in fog", CoilInput(StateRH(24, 80), Mass(1), ProcessMode::AdpBf, 4 + kC, 0.05),
         ProcessError::AdpLineInFog,
         "would be supersaturated (fog): the line from the entering air to the ADP"},
        {"bypass factor", CoilInput(room, Mass(1), ProcessMode::AdpBf, 8 + kC, 1.0),
         ProcessError::BypassOutOfRange, "bypass factor must be from 0 up to"},
        {"coil RH", CoilInput(room, Mass(1), ProcessMode::LeavingTdbRH, 12 + kC, 1.2),
         ProcessError::RHOutOfRange, "from 0 to 100 % (given 120 %)"},
        {"coil W", CoilInput(room, Mass(1), ProcessMode::LeavingTdbW, 12 + kC, -0.1),
         ProcessError::WOutOfRange, "from 0 to 1"},
        {"evaporative RH below", Single(ProcessKind::Evaporative, ProcessMode::ToRH, room, Mass(1), 0.3),
         ProcessError::RHBelowEntering, "below the entering RH (50 %)"},
        {"evaporative RH range", Single(ProcessKind::Evaporative, ProcessMode::ToRH, room, Mass(1), 1.5),
         ProcessError::RHOutOfRange, "given 150 %"},
        {"efficiency", Single(ProcessKind::Evaporative, ProcessMode::ByEfficiency, room, Mass(1), 1.1),
         ProcessError::EfficiencyOutOfRange, "saturation efficiency must be from 0 to 100 % (given 110 %)"},
        {"wet bulb freezes", Single(ProcessKind::Evaporative, ProcessMode::ByEfficiency, cold, Mass(1), 0.5),
         ProcessError::WetBulbFreezes, "the spray water would freeze"},
        {"steam W below", steam(ProcessMode::ToW, 0.001, SteamSupply::GivenEnthalpy, 2700),
         ProcessError::WBelowEntering, "humidifying only adds water"},
        {"steam W range", steam(ProcessMode::ToW, 1.5, SteamSupply::GivenEnthalpy, 2700),
         ProcessError::WOutOfRange, "from 0 to 1 (given 1.5)"},
        {"steam RH below", steam(ProcessMode::ToRH, 0.2, SteamSupply::GivenEnthalpy, 2700),
         ProcessError::RHBelowEntering, "only raises the humidity"},
        {"steam pressure", steam(ProcessMode::ToRH, 0.8, SteamSupply::SaturatedAtPressure, 3.0),
         ProcessError::SteamPressureOutOfRange, "steam pressure 30 bar is out of range"},
        {"steam below the air's pressure",
         steam(ProcessMode::ToRH, 0.8, SteamSupply::SaturatedAtPressure, 0.001),
         ProcessError::SteamBelowAirPressure,
         "The steam pressure 0.01 bar is below the air's pressure (1.01325 bar)"},
        {"steam enthalpy", steam(ProcessMode::ToRH, 0.8, SteamSupply::GivenEnthalpy, 500),
         ProcessError::SteamEnthalpyOutOfRange, "steam enthalpy 500 kJ/kg is out of range: from 2000 kJ/kg"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunProcess(Calc(), c.input);
        // These checks do not stop the loop, so one run reports every case that fails.
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure.error, c.error);
        const std::string message = ProcessMessage(r.failure, false);
        // Only a characteristic part is searched for, so the rest of the sentence can be reworded
        // without touching the table.
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        // For English units the table asks only for some text; the wording and the converted
        // numbers are checked in the next test.
        EXPECT_FALSE(ProcessMessage(r.failure, true).empty());
    }
}

TEST(ProcessRefusals, MessagesInEnglishUnits) {
    const MoistAirProperties room = StateRH(24.0, 50.0);
    const ProcessResult r =
        RunProcess(Calc(), Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1), 10 + kC));
    // Stops here on another code, since the texts below only make sense for this refusal.
    ASSERT_EQ(r.failure.error, ProcessError::BelowDewPoint);
    const std::string m = ProcessMessage(r.failure, true);
    // The search text ends at the decimal point and leaves the decimals open: a dew point of about
    // 12.9 °C is a little over 55 °F.
    EXPECT_NE(m.find("Tdp = 55."), std::string::npos) << m;
    // The target is converted as well: 10 °C becomes 50 °F.
    EXPECT_NE(m.find("50 °F is below it"), std::string::npos) << m;
    // A flow too large to write in lb/h is named by its limit alone.
    const ProcessResult huge =
        RunProcess(Calc(), Single(ProcessKind::Sensible, ProcessMode::ToTdb, room, Mass(1e307), 300));
    // 1e307 kg/s times about 7936.64 exceeds the largest double (about 1.8e308), so the given flow
    // has no finite value in lb/h.
    ASSERT_EQ(huge.failure.error, ProcessError::FlowTooLarge);
    // The limit of 1e+06 kg/s times 7936.64 gives 7.93664e+09 lb/h. The whole sentence is
    // compared, so an infinite flow cannot slip into it.
    EXPECT_EQ(ProcessMessage(huge.failure, true),
              "The air flow of the entering air is too large: at most 7.93664e+09 lb/h.");
}

TEST(ProcessUnits, EnglishConversionsRoundTrip) {
    using U = FigureUnit;
    // One kW is about 3412.14 Btu/h; the tolerance covers the rounded constant written here.
    EXPECT_NEAR(process_units::ToEnglish(U::HeatRate, 1.0), 3412.14, 0.01);
    EXPECT_NEAR(process_units::ToEnglish(U::MassFlow, 1.0), 7936.64, 0.01);
    // One m³/s is about 35.3147 ft³/s, and 60 times that gives 2118.88 ft³/min.
    EXPECT_NEAR(process_units::ToEnglish(U::VolumeFlow, 1.0), 2118.88, 0.01);
    // A temperature is converted with its offset, from K to °F, so the freezing point has to give
    // 32.
    EXPECT_NEAR(process_units::ToEnglish(U::Temperature, 273.15), 32.0, 1e-9);
    // Temperature and TemperatureDifference are both in the list because only the first has an
    // offset: 300 K is 80.33 °F, while a difference of 300 K is 540 °F. The small tolerance allows
    // for rounding on the way there and back.
    for (U u : {U::Temperature, U::TemperatureDifference, U::HeatRate, U::MassFlow, U::VolumeFlow,
                U::SpecificEnthalpy, U::Fraction, U::HumidityRatio})
        EXPECT_NEAR(process_units::FromEnglish(u, process_units::ToEnglish(u, 300.0)), 300.0, 1e-10);
}

} // namespace
