// tavrel-calc --process: every process against the engine, in SI and English, the three formats,
// the flow units, and the usage errors and refusals with their exit statuses.
#include "cli/ProcessCommand.h"
#include "../quantities/support/JsonCheck.h"
#include "cli/TavrelCalc.h"
#include "engine/Processes.h"
#include "quantities/BatchInput.h"
#include "quantities/NumberText.h"

#include "support/CalcRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace cli;
using namespace quantities;

namespace {

using clitest::Calc;
using clitest::RunResult;

// part:key → value of CSV process output (part,key,name,value,unit).
std::map<std::string, double> CsvFigures(const std::string& text) {
    // Keys join part and key because one key can occur in several parts. A row whose value field
    // is empty gets no entry, so at() throws for it and count() gives 0; a repeated part:key keeps
    // its last value.
    std::map<std::string, double> values;
    std::istringstream in(text);
    std::string line;
    // The header has to be taken off before the loop, which would otherwise hand the word "value"
    // to ParseNumber.
    std::getline(in, line);
    EXPECT_EQ(line, "part,key,name,value,unit");
    while (std::getline(in, line)) {
        const auto fields = SplitCsvLine(line);
        // This is EXPECT and not ASSERT because the function returns a map, and ASSERT macros need
        // a void function. The test therefore goes on after a failure, and the size check is
        // repeated below to keep fields[3] within bounds.
        EXPECT_EQ(fields.size(), 5u) << line;
        if (fields.size() == 5 && !fields[3].empty())
            values[fields[0] + ":" + fields[1]] = *ParseNumber(fields[3]);
    }
    return values;
}

// Builds the engine's expected state from °C, percent and MPa: State(35, 40) asks for 308.15 K, 40
// % and 0.101325 MPa, the same state as kA. The result code is not looked at, so pass only states
// the solver can compute.
MoistAirProperties State(double tC, double rh, double pMPa = 0.101325) {
    MoistAirCalculator c;
    MoistAirProperties r;
    int code = 0;
    c.CalcTdbRHP(tC + 273.15, rh, pMPa, r, code, false);
    return r;
}

// The entering air of most tests here. It is one argument holding three inputs, and it carries the
// pressure: a second state written without P is expected to be at this 1.01325 bar, which is also
// State's default.
constexpr const char* kA = "Tdb=35C RH=40% P=1.01325bar";

TEST(ProcessCommand, MixOfTheExampleAgreesWithTheEngine) {
    // With 17 significant digits a double survives being written as text and read back, which is
    // what lets the checks below use EXPECT_EQ instead of a tolerance.
    const RunResult r = Calc({"--process", "mix", "--a", kA, "--flow-a", "0.3kg/s", "--b", "Tdb=24C RH=50%",
                              "--flow-b", "1.2kg/s", "--format", "csv", "--digits", "17"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto f = CsvFigures(r.out);
    ProcessInput in;
    in.kind = ProcessKind::Mixing;
    // These inputs must describe the same states and flows as the command line above, now in the
    // engine's units: kelvin and MPa for the states, kg/s of dry air for the flows.
    in.entering = State(35, 40);
    in.other = State(24, 50);
    in.flow = {AirFlow::DryAirMass, 0.3};
    in.otherFlow = {AirFlow::DryAirMass, 1.2};
    MoistAirCalculator c;
    const ProcessResult e = RunProcess(c, in);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(f.at("figure:fraction_a"), e.fractionA);
    // 0.3 + 1.2 rounds to exactly 1.5 in double arithmetic, so the literal can be compared without
    // a tolerance.
    EXPECT_EQ(f.at("figure:dry_air_flow"), 1.5);
    EXPECT_EQ(f.at("figure:leaving_w"), e.leaving.W);
    // The engine holds kelvin and the CSV shows °C. The subtraction is done on the engine's own
    // double so that it rounds in the same way; a rounded literal here could miss by the last
    // digit.
    EXPECT_EQ(f.at("figure:leaving_tdb"), e.leaving.Tdb - 273.15);
    EXPECT_EQ(f.at("leaving:Hm"), e.leaving.Hm);
    // The output is in bar, while the engine's state holds 0.101325 MPa. The entropy row below is
    // checked only for being there with a value, not for its number.
    EXPECT_EQ(f.at("leaving:P"), 1.01325);
    EXPECT_EQ(f.count("leaving:Sm"), 1u);
}

TEST(ProcessCommand, EveryProcessInEveryFormat) {
    // Covers the alternative ways to state a target: a temperature or a heat, a leaving RH or W or
    // an --adp with --bf, an RH or an efficiency, and a steam pressure or enthalpy. Keep the
    // process name second and an option's value last, since the trace label is made from those
    // two.
    const std::vector<std::vector<std::string>> commands = {
        {"--process", "mix", "--a", kA, "--flow-a", "2m3/s", "--b", "Tdb=24C RH=50%", "--flow-b", "6.25m3/s"},
        {"--process", "sensible", "--a", kA, "--flow-a", "1kg/s", "--to-tdb", "45C"},
        {"--process", "sensible", "--a", kA, "--flow-a", "1kg/s", "--heat", "-5kW"},
        {"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--leaving", "Tdb=14C RH=90%"},
        {"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--leaving", "Tdb=14C W=0.009"},
        {"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--adp", "12C", "--bf", "0.1"},
        {"--process", "evap", "--a", kA, "--flow-a", "1kg/s", "--to-rh", "80%"},
        {"--process", "evap", "--a", kA, "--flow-a", "1kg/s", "--efficiency", "0.85"},
        {"--process", "steam", "--a", kA, "--flow-a", "1kg/s", "--to-rh", "60%", "--steam-p", "2bar"},
        {"--process", "steam", "--a", kA, "--flow-a", "1kg/s", "--to-w", "0.02", "--steam-h", "2700kJ/kg"},
        {"--process", "load", "--a", kA, "--flow-a", "1kg/s", "--b", "Tdb=24C RH=50%"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[1] + " " + command.back());
        // The commands carry no --format, so this run checks the default table; the CSV and JSON
        // runs append the option to their own copies.
        const RunResult table = Calc(command);
        EXPECT_EQ(table.status, 0) << table.err;
        EXPECT_NE(table.out.find("Figure"), std::string::npos);
        auto csv = command;
        csv.insert(csv.end(), {"--format", "csv"});
        const RunResult c = Calc(csv);
        EXPECT_EQ(c.status, 0);
        // CsvFigures drops rows without a value, so this asks for at least six figures that were
        // really computed, whichever process ran.
        EXPECT_GE(CsvFigures(c.out).size(), 6u);
        auto json = command;
        json.insert(json.end(), {"--format", "json"});
        const RunResult j = Calc(json);
        EXPECT_EQ(j.status, 0);
        jsoncheck::Reader reader(j.out);
        EXPECT_TRUE(reader.Valid()) << reader.Error() << "\n" << j.out;
    }
}

TEST(ProcessCommand, EnglishFiguresAreTheSIFiguresConverted) {
    // The same coil in both systems: 86 °F = 30 °C, 14.696 psi ≈ 1.01325 bar, 50 °F = 10 °C.
    const RunResult si = Calc({"--process", "coil", "--a", "Tdb=30C RH=50% P=1.0132754bar", "--flow-a",
                               "1kg/s", "--adp", "10C", "--bf", "0.1", "--format", "csv", "--digits", "17"});
    const RunResult en =
        Calc({"--process", "coil", "--a", "Tdb=86F RH=50% P=14.696psi", "--flow-a", "7936.641438lb/h",
              "--adp", "50F", "--bf", "0.1", "--format", "csv", "--digits", "17"});
    ASSERT_EQ(si.status, 0) << si.err;
    ASSERT_EQ(en.status, 0) << en.err;
    const auto s = CsvFigures(si.out);
    const auto e = CsvFigures(en.out);
    // One kW is 3412.1416 Btu/h and one kg/s is 7936.6414 lb/h. The tolerance is 0.1 % of the
    // figure itself, so these checks also need a positive figure: a negative one would make the
    // tolerance negative and fail.
    EXPECT_NEAR(e.at("figure:total_heat"), s.at("figure:total_heat") * 3412.1416,
                1e-3 * e.at("figure:total_heat"));
    EXPECT_NEAR(e.at("figure:condensate_flow"), s.at("figure:condensate_flow") * 7936.6414,
                1e-3 * e.at("figure:condensate_flow"));
    // This figure is the given 50 °F coming back, so it is held much tighter than the computed
    // ones. The leaving temperature needs the offset as well as the factor: 10 °C × 1.8 + 32 = 50
    // °F.
    EXPECT_NEAR(e.at("figure:adp"), 50.0, 1e-9);
    EXPECT_NEAR(e.at("figure:leaving_tdb"), s.at("figure:leaving_tdb") * 1.8 + 32, 1e-3);
    EXPECT_NE(en.out.find("Btu/h"), std::string::npos);
}

TEST(ProcessCommand, FlowUnitsGiveOneDryAirFlow) {
    struct Case {
        const char* text;
        AirFlow::Kind kind;
        double si;
    };
    // ParseFlow keeps volume and mass flows apart by kind and brings each to its SI unit: 3600
    // m3/h / 3600 = 1 m³/s, and 15873.28288 lb/h × 0.45359237 / 3600 = 2 kg/s. A space before the
    // unit and a superscript ³ are accepted too.
    const Case cases[] = {
        {"1m3/s", AirFlow::Volume, 1.0},        {"3600m3/h", AirFlow::Volume, 1.0},
        {"1000L/s", AirFlow::Volume, 1.0},      {"2118.880003cfm", AirFlow::Volume, 1.0},
        {"1 m³/s", AirFlow::Volume, 1.0},       {"2kg/s", AirFlow::DryAirMass, 2.0},
        {"7200kg/h", AirFlow::DryAirMass, 2.0}, {"15873.28288lb/h", AirFlow::DryAirMass, 2.0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto f = ParseFlow(c.text, error);
        // Must stop the test on failure, since the next lines read through f.
        ASSERT_TRUE(f) << c.text << ": " << error;
        EXPECT_EQ(f->kind, c.kind) << c.text;
        // The tolerance is relative because the cfm and lb/h texts are themselves rounded to ten
        // digits.
        EXPECT_NEAR(f->value, c.si, 1e-9 * c.si) << c.text;
    }
    std::string error;
    // A number with a foreign unit fails with a message quoting that unit; text with no number at
    // all must fail too, though its message is not checked.
    EXPECT_FALSE(ParseFlow("3 gal/min", error));
    EXPECT_NE(error.find("unknown flow unit \"gal/min\""), std::string::npos) << error;
    EXPECT_FALSE(ParseFlow("fast", error));
}

TEST(ProcessCommand, UsageErrorsAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 2 marks a command that cannot be used as written, status 1 a well-formed one whose
    // states or process are refused. For example, --b with P=14.7psi against an --a in bar mixes
    // unit systems and gives 2, while P=0.9bar is readable but differs from 1.01325 bar and gives
    // 1. An RH of 80 without its percent sign is also a 2.
    const std::vector<Case> cases = {
        {{"--process", "boil", "--a", kA, "--flow-a", "1kg/s"}, 2, "unknown process \"boil\""},
        {{"--process", "mix", "--a", "Tdb=35C RH=40%", "--flow-a", "1kg/s"},
         2,
         "--a needs the total pressure P"},
        {{"--process", "mix", "--a", kA, "--flow-a", "1kg/s", "--b", "Tdb=24C RH=50%"}, 2, "needs --flow-b"},
        {{"--process", "sensible", "--a", kA, "--flow-a", "1kg/s"}, 2, "needs --to-tdb or --heat"},
        {{"--process", "sensible", "--a", kA, "--flow-a", "1kg/s", "--to-tdb", "40C", "--heat", "1kW"},
         2,
         "cannot be combined"},
        {{"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--heat", "1kW"}, 2, "--heat does not apply"},
        {{"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--leaving", "Tdb=12C Twb=11C"},
         2,
         "--leaving takes Tdb with RH or with W"},
        {{"--process", "load", "--a", kA, "--flow-a", "1kg/s", "--b", "Tdb=75F RH=50% P=14.7psi"},
         2,
         "one unit system"},
        {{"--process", "load", "--a", kA, "--flow-a", "1kg/s", "--b", "Tdb=75F RH=50%"},
         2,
         "units of two systems"},
        {{"--process", "load", "--a", kA, "--flow-a", "1kg/s", "--b", "Tdb=24C RH=50%", "--bogus", "1"},
         2,
         "unknown option --bogus"},
        {{"--process", "load", "--a", kA, "--flow-a", "1 furlong", "--b", "Tdb=24C RH=50%"}, 2, "--flow-a:"},
        {{"--process", "evap", "--a", kA, "--flow-a", "1kg/s", "--to-rh", "80"}, 2, "unknown unit \"\""},
        {{"--process", "load", "--a", kA, "--flow-a", "1kg/s", "--b", "Tdb=24C RH=50% P=0.9bar"},
         1,
         "different pressures (1.01325 bar and 0.9 bar)"},
        {{"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--leaving", "Tdb=12C RH=50% P=0.9bar"},
         1,
         "different pressures"},
        // Pressures that differ beyond six digits are written with the digits that tell them apart.
        {{"--process", "load", "--a", "Tdb=24C RH=50% Z=1500m", "--flow-a", "1kg/s", "--b",
          "Tdb=20C RH=50% P=0.845559bar"},
         1,
         "different pressures (0.8455593231 bar and 0.845559 bar)"},
        {{"--process", "sensible", "--a", kA, "--flow-a", "1kg/s", "--to-tdb", "10C"},
         1,
         "stops at the dew point"},
        {{"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--leaving", "Tdb=30C RH=95%"},
         1,
         "wetter than the entering air"},
        {{"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--adp", "25C", "--bf", "0.1"},
         1,
         "above the entering dew point"},
        {{"--process", "evap", "--a", kA, "--flow-a", "1kg/s", "--to-rh", "20%"}, 1, "below the entering RH"},
        {{"--process", "coil", "--a", kA, "--flow-a", "1kg/s", "--adp", "-2C", "--bf", "0.6"},
         1,
         "The apparatus dew point -2 °C is below 0 °C"},
        {{"--process", "coil", "--a", "Tdb=12C RH=70% P=1.01325bar", "--flow-a", "1kg/s", "--leaving",
          "Tdb=2C RH=93%"},
         1,
         "The apparatus dew point -1.2"},
        {{"--process", "coil", "--a", "Tdb=30C RH=50% P=1.01325bar", "--flow-a", "1kg/s", "--leaving",
          "Tdb=12C RH=80%"},
         1,
         "never meets saturation"},
        {{"--process", "steam", "--a", kA, "--flow-a", "1kg/s", "--to-rh", "60%", "--steam-p", "0.01bar"},
         1,
         "below the air's pressure (1.01325 bar)"},
        {{"--process", "mix", "--a", "Tdb=250C RH=40% P=1bar", "--flow-a", "1kg/s", "--b", "Tdb=24C RH=50%",
          "--flow-b", "1kg/s"},
         1,
         "--a:"},
        {{"--process", "steam", "--a", kA, "--flow-a", "1kg/s", "--to-rh", "60%", "--steam-p", "30bar"},
         1,
         "steam pressure 30 bar is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult r = Calc(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // The message is matched as a part of standard error, so a case may give just the words
        // that identify it.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A refused command must leave standard output empty, so that a script reading it never
        // takes a partial result for an answer.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(ProcessCommand, DryAirIsAStateOfEveryProcessThatTakesIt) {
    // Dry air has no dew point (Tdp reads RANGE); no process needs one.
    const char* dry = "Tdb=30C RH=0% P=1.01325bar";
    // Dry air comes in as RH=0% for the entering state and as W=0 for the second one. The mixes
    // pair it with moist air and with other dry air, where the result holds no water either. Only
    // success and some output are checked, not the figures.
    const std::vector<std::vector<std::string>> commands = {
        {"--process", "sensible", "--a", dry, "--flow-a", "1kg/s", "--to-tdb", "40C"},
        {"--process", "sensible", "--a", dry, "--flow-a", "1kg/s", "--heat", "-5kW"},
        {"--process", "mix", "--a", kA, "--flow-a", "1kg/s", "--b", "Tdb=20C W=0", "--flow-b", "1kg/s"},
        {"--process", "mix", "--a", dry, "--flow-a", "1kg/s", "--b", "Tdb=20C W=0", "--flow-b", "1kg/s"},
        {"--process", "evap", "--a", dry, "--flow-a", "1kg/s", "--efficiency", "80%"},
        {"--process", "evap", "--a", dry, "--flow-a", "1kg/s", "--to-rh", "40%"},
        {"--process", "steam", "--a", dry, "--flow-a", "1kg/s", "--to-rh", "40%", "--steam-p", "1.5bar"},
        {"--process", "load", "--a", dry, "--flow-a", "1kg/s", "--b", "Tdb=24C RH=50%"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[1] + " " + args.back());
        const RunResult r = Calc(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
    }
}

TEST(ProcessCommand, HelpDescribesEveryProcess) {
    // This mix lacks its states and flows, which would normally be a usage error; --help has to
    // win over that and exit with 0.
    const RunResult r = Calc({"--process", "mix", "--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* k : {"mix", "sensible", "coil", "evap", "steam", "load"})
        EXPECT_NE(r.out.find(std::string("--process ") + k), std::string::npos) << k;
    // Each name is searched as plain text. --a and --b are not in the list, and adding them would
    // prove little, since they would also be found inside --adp and --bf.
    for (const char* option : {"--flow-a", "--flow-b", "--to-tdb", "--heat", "--leaving", "--adp", "--bf",
                               "--to-rh", "--efficiency", "--to-w", "--steam-p", "--steam-h"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

} // namespace
