// tavrel-calc end to end, in process: single states against the solvers, errors and exit
// statuses, batch order and failed rows, and numbers under a comma locale.
#include "cli/TavrelCalc.h"
#include "../quantities/support/JsonCheck.h"
#include "engine/MoistAirCalculator.h"
#include "engine/SolverTable.h"
#include "engine/UnitConversion.h"
#include "quantities/Batch.h"
#include "quantities/BatchInput.h"
#include "quantities/NumberText.h"

#include "support/CalcRun.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <tuple>

using namespace quantities;

namespace {

using clitest::Calc;
using clitest::CsvValues;
using clitest::Lines;
using clitest::RunResult;

// The record as 17-digit texts, NOT_COMPUTED as an empty text: what --raw --digits 17 CSV says.
std::vector<std::string> RawTexts(const MoistAirProperties& r) {
    std::vector<std::string> texts;
    // The record is indexed from 1, so the loop runs up to and including kPropertyCount; text i -
    // 1 belongs to property i.
    for (int i = 1; i <= kPropertyCount; ++i)
        texts.push_back(r[i] == NOT_COMPUTED ? std::string() : FormatNumber(r[i], 17));
    return texts;
}

// The combination by a letter of the cases below: r (Tdb, RH), b (Tdb, Twb), d (Tdb, Tdp), w
// (Tdb, W), as entries of the solver table.
MoistAirProperties Solve(char combination, double x1, double x2, double x3, bool english,
                         int* codeOut = nullptr) {
    MoistAirCalculator calculator;
    MoistAirProperties r;
    int code = 0;
    // The letters r, b and d select entries 1 to 3, and any other letter falls through to entry 4,
    // the pair with W.
    const int entry = combination == 'r' ? 1 : combination == 'b' ? 2 : combination == 'd' ? 3 : 4;
    (calculator.*SolverOfEntry(entry)->solve)(x1, x2, x3, r, code, english);
    // The code is handed out only on request. The solver's return value is not looked at here, so
    // the record comes back even when the solver reports a problem.
    if (codeOut != nullptr)
        *codeOut = code;
    return r;
}

} // namespace

TEST(TavrelCalc, SingleStatesMatchTheSolversBitForBit) {
    struct Case {
        std::vector<std::string> inputs;
        char combination;
        // The expressions are written out and not folded, since 1.01325 / 10.0 need not be the
        // same double as 0.101325.
        double x1, x2, x3; // in the solver's units, converted as the input page converts
        bool english;
    };
    // The inputs vary in order, letter case and unit spelling, which must not affect the record.
    // The English rows give the solver °F and psi unconverted, with its English flag set.
    const Case cases[] = {
        {{"Tdb=20C", "RH=50%", "P=1.01325bar"}, 'r', 20.0 + 273.15, 50.0, 1.01325 / 10.0, false},
        {{"p=0.101325MPa", "rh=50%", "tdb=293.15K"}, 'r', 293.15, 50.0, 0.101325, false},
        {{"Tdb=25°C", "Twb=18degC", "P=1bar"}, 'b', 25.0 + 273.15, 18.0 + 273.15, 0.1, false},
        {{"Tdb=-10C", "Tdp=-15C", "P=0.9bar"}, 'd', -10.0 + 273.15, -15.0 + 273.15, 0.9 / 10.0, false},
        {{"Tdb=30C", "W=0.01", "P=1bar"}, 'w', 30.0 + 273.15, 0.01, 0.1, false},
        {{"Tdb=303.15K", "W=0.01kg/kg", "P=0.1MPa"}, 'w', 303.15, 0.01, 0.1, false},
        {{"Tdb=68F", "RH=50%", "P=14.696psi"}, 'r', 68.0, 50.0, 14.696, true},
        {{"Tdb=68F", "Twb=60F", "P=14.696psi"}, 'b', 68.0, 60.0, 14.696, true},
        {{"--english", "Tdb=68F", "W=0.008", "P=14.696psi"}, 'w', 68.0, 0.008, 14.696, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.inputs;
        // Seventeen significant digits identify a double uniquely, so with --raw equal texts mean
        // equal values, and the comparison below is one of bits.
        for (const char* a : {"--format", "csv", "--raw", "--digits", "17"})
            args.push_back(a);
        const RunResult r = Calc(args);
        ASSERT_EQ(r.status, 0) << c.inputs[0] << r.err;
        EXPECT_EQ(CsvValues(r.out), RawTexts(Solve(c.combination, c.x1, c.x2, c.x3, c.english)))
            << c.inputs[0];
    }
}

TEST(TavrelCalc, TableShowsCelsiusAndBarAndTheUnitSystem) {
    const RunResult si = Calc({"Tdb=20C", "RH=50%", "P=1.01325bar"});
    ASSERT_EQ(si.status, 0) << si.err;
    EXPECT_TRUE(si.err.empty()) << si.err;
    const auto lines = Lines(si.out);
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_NE(lines[1].find(" 20  °C"), std::string::npos) << lines[1];
    EXPECT_NE(lines[4].find(" 1.01325  bar"), std::string::npos) << lines[4];
    // RH goes in as 50 percent and is shown as the fraction 0.5.
    EXPECT_NE(lines[15].find(" 0.5  dimensionless"), std::string::npos) << lines[15];
    EXPECT_NE(lines[17].find("N/A"), std::string::npos) << lines[17]; // no ice at 20 °C
    EXPECT_EQ(lines[18].find("N/A"), std::string::npos) << lines[18];

    // No --english here: °F and psi alone switch the table to English units.
    const RunResult english = Calc({"Tdb=20F", "RH=50%", "P=14.696psi"});
    ASSERT_EQ(english.status, 0) << english.err;
    const auto e = Lines(english.out);
    EXPECT_NE(e[1].find(" 20  °F"), std::string::npos) << e[1];
    EXPECT_NE(e[4].find("psi"), std::string::npos);
    EXPECT_NE(e[18].find("N/A"), std::string::npos) << e[18]; // no liquid water below 32 °F
}

TEST(TavrelCalc, BadCommandLinesAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each case gives a part of the expected message. Command-line values take no decimal comma:
    // in "20,5C" the number ends at 20 and ",5C" is reported as an unknown unit. Where several
    // things are wrong, as with an unknown format and too few inputs, the text fixes which one is
    // reported.
    const Case cases[] = {
        {{}, "no inputs"},
        {{"Tdb=20C", "RH=50%"}, "missing input: P"},
        {{"Tdb=20C", "P=1bar"}, "one more of Tdb, Twb, Tdp, RH, W, h, s, v"},
        {{"Tdp=10C", "W=0.005", "P=1bar"}, "Tdp and W both give only the water content of the air"},
        {{"Tdb=20C", "h=40kJ", "P=1bar"},
         "h: unknown unit \"kJ\"; give one of kJ/kg (SI) or Btu/lb (English)"},
        {{"h=40kJ/kg", "v=0.85m3/kg", "P=14.7psi"}, "units of two systems"},
        {{"Tdb=20", "RH=50%", "P=1bar"}, "Tdb: the unit is missing; give one of C, K (SI) or F (English)"},
        {{"Tdb=20C", "RH=50", "P=1bar"}, "RH: the unit is missing"},
        {{"Tdb=20C", "RH=50%", "P=1atm"}, "unknown unit \"atm\"; give one of bar, MPa (SI) or psi (English)"},
        {{"Tbd=20C", "RH=50%", "P=1bar"},
         "unknown input \"Tbd\"; the inputs are Tdb, Twb, Tdp, RH, W, h, s, v, P"},
        {{"Tdb=twentyC", "RH=50%", "P=1bar"}, "is not a number"},
        {{"Tdb=20,5C", "RH=50%", "P=1bar"}, "unknown unit \",5C\""},
        {{"Tdb20C", "RH=50%", "P=1bar"}, "is not an input"},
        {{"Tdb=20C", "RH=50%", "Twb=15C", "P=1bar"}, "Tdb, RH and Twb are all given: give exactly two"},
        {{"Tdb=20C", "Tdb=21C", "RH=50%", "P=1bar"}, "Tdb is given twice"},
        {{"Tdb=68F", "RH=50%", "P=1bar"}, "units of two systems"},
        {{"--english", "Tdb=20C", "RH=50%", "P=1bar"}, "--english takes English units"},
        {{"--format", "xml", "Tdb=20C"}, "unknown format"},
        {{"--digits", "0", "Tdb=20C"}, "--digits takes a whole number from 1 to 17"},
        {{"--digits"}, "needs a value"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--threads", "2", "Tdb=20C", "RH=50%", "P=1bar"}, "--threads applies to --batch only"},
        {{"--batch", "Tdb=20C"}, "not from arguments"},
        {{"--batch", "--format", "table"}, "csv or json"},
        {{"--list", "a.tvr", "--append", "b.tvr"}, "cannot be combined"},
        {{"--append", "a.tvr", "--format", "csv", "Tdb=20C", "RH=50%", "P=1bar"}, "do not apply"},
        // Repeated options are refused in every mode, as --process and the window refuse them.
        {{"--format", "csv", "--format", "json", "Tdb=20C", "RH=50%", "P=1bar"}, "--format is given twice"},
        {{"--digits", "3", "--digits=17", "Tdb=20C", "RH=50%", "P=1bar"}, "--digits is given twice"},
        {{"--batch", "--threads", "2", "--threads", "3"}, "--threads is given twice"},
        // A process without its kind: say so and list the kinds.
        {{"--process", "--a", "Tdb=30C RH=50% P=1.01325bar"},
         "--process needs the kind of process first; the processes are mix, sensible, coil, evap, steam and "
         "load"},
    };
    for (const Case& c : cases) {
        const RunResult r = Calc(c.args);
        // A command line that cannot be understood has its own exit status, points to --help and
        // writes nothing to standard output, so a script never mistakes a message for a result.
        EXPECT_EQ(r.status, EXIT_CALC_USAGE) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(TavrelCalc, OutOfRangeInputsFailWithThePageTexts) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // These command lines are well formed, but the values describe no state. Some fail against a
    // fixed range, others against the other inputs: Twb = 25 °C is refused because Tdb is 20 °C,
    // and h = 500 kJ/kg because no moist air at 20 °C and 1 bar has it.
    const Case cases[] = {
        {{"Tdb=250C", "RH=50%", "P=1bar"}, "The first argument is out of the range! Tdb = 250 °C"},
        {{"Tdb=-100.5C", "RH=50%", "P=1bar"}, "The first argument is out of the range! Tdb = -100.5 °C"},
        {{"Tdb=392.1F", "RH=50%", "P=14.7psi"}, "The first argument is out of the range! Tdb = 392.1 °F"},
        {{"Tdb=20C", "h=500kJ/kg", "P=1bar"},
         "The second argument is out of the range! h = 500 kJ/kg: no state of moist air has both Tdb = 20 °C "
         "and "
         "h = 500 kJ/kg at P = 1 bar"},
        {{"Twb=20C", "Tdp=25C", "P=1bar"}, "no state of moist air has both Twb = 20 °C and Tdp = 25 °C"},
        {{"Tdp=10C", "RH=0%", "P=1bar"}, "(dry air has no dew point)"},
        {{"h=1e7kJ/kg", "s=1kJ/kgK", "P=50bar"},
         "The first argument is out of the range! h = 1e+07 kJ/kg: the valid range is -135.547 to 1113.64 "
         "kJ/kg at this pressure"},
        {{"Tdb=20C", "Twb=25C", "P=1bar"}, "The second argument is out of the range! Twb = 25 °C"},
        {{"Tdb=20C", "RH=101%", "P=1bar"}, "The second argument is out of the range! RH = 101%"},
        {{"Tdb=20C", "W=1.01", "P=1bar"}, "The second argument is out of the range! W = 1.01 kg/kg"},
        {{"Tdb=20C", "RH=50%", "P=0bar"}, "The third argument is out of the range! P = 0 bar"},
        {{"Tdb=20C", "RH=50%", "P=5.1MPa"}, "The third argument is out of the range! P = 5.1 MPa"},
    };
    for (const Case& c : cases) {
        const RunResult r = Calc(c.args);
        // The status differs from that of a usage error, so a caller can tell a bad value from a
        // bad command line.
        EXPECT_EQ(r.status, EXIT_CALC_FAILED) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // The bounds as written are accepted: a converted value within a few units in the last place
    // of a bound is that bound (−100 + 273.15 lies one below 173.15 K, 392 °F one above 473.15 K).
    EXPECT_EQ(Calc({"Tdb=-100C", "RH=50%", "P=1bar"}).status, 0);
    EXPECT_EQ(Calc({"Tdb=392F", "RH=50%", "P=700psi"}).status, 0);
    // The lower bounds for a first input other than Tdb, and for the pressure. The next line gives
    // the same pressure in MPa: 0.000001 MPa is 0.00001 bar.
    EXPECT_EQ(Calc({"Twb=-100C", "RH=50%", "P=0.00001bar"}).status, 0);
    EXPECT_EQ(Calc({"Tdb=173.15K", "RH=50%", "P=0.000001MPa"}).status, 0);
    EXPECT_EQ(Calc({"Tdb=200C", "RH=50%", "P=50bar"}).status, 0);
    // -148 °F is the lower bound in Fahrenheit: (-148 - 32) * 5 / 9 = -100 °C.
    EXPECT_EQ(Calc({"Tdb=-148F", "RH=50%", "P=14.7psi"}).status, 0);
}

TEST(TavrelCalc, StateOutOfRangeIsPrintedWithRangeAndANote) {
    // 200 °C at 1 bar: the saturation pressure exceeds the total pressure (code 4).
    const RunResult table = Calc({"Tdb=200C", "RH=50%", "P=1bar"});
    // The inputs are each within their ranges, so the run succeeds and prints what it can; the
    // note on standard error is the sign that values are withheld. At 200 °C saturated steam has
    // about 15.5 bar, so RH 50% would need far more vapour pressure than the 1 bar in total.
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.err.find("The point is out of the range!"), std::string::npos) << table.err;
    const auto lines = Lines(table.out);
    ASSERT_EQ(lines.size(), 36u);
    // Fifteen properties cannot be given for this point and read RANGE; the JSON check below
    // expects fifteen nulls.
    for (int index : {2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 25, 30, 35})
        EXPECT_NE(lines[static_cast<std::size_t>(index)].find("RANGE"), std::string::npos) << lines[index];
    // Tdb is an input and stays known.
    EXPECT_EQ(lines[1].find("RANGE"), std::string::npos);

    const RunResult csv = Calc({"Tdb=200C", "RH=50%", "P=1bar", "--format", "csv"});
    const auto values = CsvValues(csv.out);
    // CSV values are counted from 0 and table lines from 1, so Twb is values[1] here and lines[2]
    // above. A withheld value is an empty field, not the word RANGE.
    EXPECT_EQ(values[1], ""); // Twb
    EXPECT_EQ(values[0], "200");

    const RunResult json = Calc({"Tdb=200C", "RH=50%", "P=1bar", "--format", "json", "--digits", "17"});
    jsoncheck::Reader reader(json.out);
    ASSERT_TRUE(reader.Valid()) << reader.Error();
    EXPECT_EQ(reader.Nulls(), 15);

    // A dry state has no dew point: noted, not an error.
    const RunResult dry = Calc({"Tdb=20C", "RH=0%", "P=1bar"});
    // RH = 0% is a valid input here, unlike the pair Tdp with RH = 0%, which is refused because
    // dry air has no dew point to start from.
    EXPECT_EQ(dry.status, 0);
    EXPECT_NE(dry.err.find("Tdp"), std::string::npos) << dry.err;
}

// Above the boiling point a state whose vapour pressure stays below P is computed from any pair
// with Tdb: Ws and DS read N/A (empty in CSV, null in JSON) with a note on standard error.
TEST(TavrelCalc, StateAboveBoilingIsComputedWithWsAndDSNotApplicable) {
    // The seven texts describe one state. W = 0.1 gives a vapour pressure of about 0.1 / (0.622 +
    // 0.1) * 1.01325 = 0.140 bar; saturation at 150 °C is about 4.76 bar, hence RH near 2.947%.
    for (const char* second : {"W=0.1", "RH=2.94716%", "Twb=59.1745C", "Tdp=52.4889C", "h=429.702kJ/kg",
                               "s=1.33775kJ/kgK", "v=1.39149m3/kg"}) {
        const RunResult table = Calc({"Tdb=150C", second, "P=1.01325bar"});
        EXPECT_EQ(table.status, 0) << second << table.err;
        EXPECT_NE(table.err.find("Ws and DS do not apply"), std::string::npos) << table.err;
        // The two notes exclude each other: a state that exists must not also be reported as out
        // of range.
        EXPECT_EQ(table.err.find("out of the range"), std::string::npos) << table.err;
        const auto lines = Lines(table.out);
        ASSERT_EQ(lines.size(), 36u) << second;
        EXPECT_NE(lines[13].find("N/A"), std::string::npos) << lines[13];
        EXPECT_NE(lines[14].find("N/A"), std::string::npos) << lines[14];
        // Among these are lines that read RANGE in the test above. Here they must hold values,
        // because the vapour pressure stays below P.
        for (int index : {2, 3, 12, 15, 20, 25, 30, 35})
            EXPECT_EQ(lines[static_cast<std::size_t>(index)].find("RANGE"), std::string::npos)
                << lines[index];
        // The six-digit inputs give W back to about five digits.
        EXPECT_TRUE(lines[12].find(" 0.1 ") != std::string::npos ||
                    lines[12].find(" 0.0999") != std::string::npos ||
                    lines[12].find(" 0.1000") != std::string::npos)
            << second << ": " << lines[12];
    }
    const RunResult json = Calc({"Tdb=150C", "W=0.1", "P=1.01325bar", "--format", "json"});
    jsoncheck::Reader reader(json.out);
    ASSERT_TRUE(reader.Valid()) << reader.Error();
    // The two nulls are Ws and DS, in place of the fifteen of a point that is out of range.
    EXPECT_EQ(reader.Nulls(), 2);
    // RH 30 % at 150 °C would put the vapour above 1 atm: no such state.
    const RunResult none = Calc({"Tdb=150C", "RH=30%", "P=1.01325bar"});
    // 30% of about 4.76 bar is 1.43 bar, more than the total of 1.01325 bar. As above, the note
    // reports it and the exit status stays 0.
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.err.find("The point is out of the range!"), std::string::npos) << none.err;
}

TEST(TavrelCalc, HelpDocumentsTheShapes) {
    const RunResult r = Calc({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* text :
         {"Tdb=20C RH=50% P=1.01325bar", "--batch", "Tdb[K],Twb[K],P[MPa]", "Tdb[F],RH[%],P[psi]", "--list",
          "--append", "--raw", "--digits", "RANGE", "N/A", "null", "Exit status", "Twb[C],h[kJ/kg],P[bar]",
          "RH[%],v[ft3/lb],P[psi]", "kJ/kgK", "Btu/lbF", "ft3/lb", "except Tdp with W"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    // Every pair of the solver table, with the ranges of h, s and v at the standard atmosphere.
    for (const SolverInfo& solver : kSolvers) {
        const std::string pair = std::to_string(solver.entry) + ". " + InputInfo(solver.first).symbol + ", " +
                                 InputInfo(solver.second).symbol;
        EXPECT_NE(r.out.find(pair), std::string::npos) << pair;
    }
    // The four leading blanks tie each text to a row of the range table. The upper bounds are left
    // open.
    for (const char* text : {"    h  -100.635 to ", "    s  -0.458798 to ", "    v  0.488603 to "})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    // The old advice to avoid -100 °C is gone: it is accepted.
    EXPECT_EQ(r.out.find("use 173.15K"), std::string::npos);
}

// --version names the version CMake gave the build, and the commit of a checkout, whatever else
// the command line holds; it takes no value.
TEST(TavrelCalc, VersionIsTheProjectsVersion) {
    // The version is joined to the literal by the preprocessor, so the build has to define it as a
    // quoted string; the same holds for the commit.
    std::string expected = "tavrel-calc " TAVREL_PROJECT_VERSION;
    // A build without a commit defines it as an empty string, and then the parentheses are left
    // out as well.
    if (!std::string(TAVREL_PROJECT_COMMIT).empty())
        expected += " (commit " TAVREL_PROJECT_COMMIT ")";
    // The element type is spelled out for the first list only; the bare braces after it take their
    // type from there. In the second, third and fourth command lines --version must win over an
    // incomplete state, a batch without input and a process without its states.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"},
                                                 {"Tdb=20C", "--version"},
                                                 {"--batch", "--version"},
                                                 {"--process", "mix", "--version"}}) {
        const RunResult r = Calc(args);
        EXPECT_EQ(r.status, 0) << args.front();
        EXPECT_EQ(r.out, expected + "\n") << args.front();
        EXPECT_EQ(r.err, "") << args.front();
    }
    // A value after the equals sign is refused and not ignored.
    const RunResult withValue = Calc({"--version=2"});
    EXPECT_EQ(withValue.status, 2);
    EXPECT_NE(withValue.err.find("--version takes no value"), std::string::npos) << withValue.err;
    EXPECT_NE(Calc({"--help"}).out.find("--version"), std::string::npos);
}

// Every pair one state at a time and in batch, in SI and English: the record of the solver for
// the inputs as the page converts them, bit for bit.
TEST(TavrelCalc, EveryPairOneStateAndBatch) {
    MoistAirCalculator calculator;
    MoistAirProperties si;
    int code = 0;
    // One real state, 30 °C and 40% at the standard atmosphere, supplies the inputs for all pairs.
    // Any two values read from the same record are certain to belong together, which separately
    // invented numbers would not be.
    ASSERT_TRUE(calculator.CalcTdbRHP(303.15, 40, 0.101325, si, code, false));
    // ConvertSIToEnglish changes the record in place, so it works on a copy and the SI record
    // stays available for the first pass.
    MoistAirProperties english = si;
    calculator.ConvertSIToEnglish(english);
    const auto valueOf = [](const MoistAirProperties& r, InputQuantity q) {
        switch (q) {
        case InputQuantity::Tdb:
            return r.Tdb;
        case InputQuantity::Twb:
            return r.Twb;
        case InputQuantity::Tdp:
            return r.Tdp;
        case InputQuantity::RH:
            // The record holds RH as a fraction while the input is in percent; without the factor
            // the command would be given 0.4%.
            return r.RH * 100;
        case InputQuantity::W:
            return r.W;
        case InputQuantity::h:
            return r.Hm;
        case InputQuantity::s:
            return r.Sm;
        // The default stands for v; an InputQuantity added later would silently be read as Vm
        // until it gets its own case.
        default:
            return r.Vm;
        }
    };
    const auto unitOf = [](InputQuantity q, bool inEnglish) -> std::string {
        switch (q) {
        case InputQuantity::RH:
            return "%";
        case InputQuantity::W:
            // W is written without a unit in both systems, so the other input and P have to show
            // which system is meant.
            return "";
        case InputQuantity::h:
            return inEnglish ? "Btu/lb" : "kJ/kg";
        case InputQuantity::s:
            return inEnglish ? "Btu/lbF" : "kJ/kgK";
        case InputQuantity::v:
            return inEnglish ? "ft3/lb" : "m3/kg";
        default:
            return inEnglish ? "F" : "K";
        }
    };
    for (bool inEnglish : {false, true}) {
        const MoistAirProperties& made = inEnglish ? english : si;
        const std::string p = inEnglish ? FormatNumber(english.P, 17) + "psi" : "0.101325MPa";
        for (const SolverInfo& solver : kSolvers) {
            SCOPED_TRACE(testing::Message() << solver.name << (inEnglish ? " English" : " SI"));
            // The texts have 17 digits, so the command line receives the same doubles that the
            // record holds.
            const std::string a = FormatNumber(valueOf(made, solver.first), 17);
            const std::string b = FormatNumber(valueOf(made, solver.second), 17);
            const std::string nameA = InputInfo(solver.first).symbol;
            const std::string nameB = InputInfo(solver.second).symbol;
            // The solver on the parsed values, in SI, converted as the command line converts.
            MoistAirProperties expected;
            int c = 0;
            const double x1 = *ParseNumber(a), x2 = *ParseNumber(b);
            const double px = inEnglish ? units::PsiToMPa(english.P) : 0.101325;
            // For English input the expected record is solved in SI and converted back afterwards.
            // The conversions must use the same constants and the same order as the program, or
            // the last bits differ. RH and W have the same value in both systems and pass through.
            const auto toSI = [&](InputQuantity q, double x) {
                if (!inEnglish)
                    return x;
                switch (q) {
                case InputQuantity::Tdb:
                case InputQuantity::Twb:
                case InputQuantity::Tdp:
                    return units::FahrenheitToKelvin(x);
                case InputQuantity::h:
                    return x * units::kBtuPerLbToKJPerKg;
                case InputQuantity::s:
                    return x * units::kBtuPerLbFToKJPerKgK;
                case InputQuantity::v:
                    return x * units::kFt3PerLbToM3PerKg;
                default:
                    return x;
                }
            };
            // The inner parentheses are needed because a call binds more tightly than the .*
            // operator. The English pressure is formatted and parsed again so that it follows the
            // path of the text on the command line.
            ASSERT_TRUE((calculator.*solver.solve)(
                toSI(solver.first, x1), toSI(solver.second, x2),
                inEnglish ? units::PsiToMPa(*ParseNumber(FormatNumber(english.P, 17))) : px, expected, c,
                false));
            if (inEnglish)
                calculator.ConvertSIToEnglish(expected);
            // One state, the second input first.
            const RunResult one = Calc({nameB + "=" + b + unitOf(solver.second, inEnglish),
                                        nameA + "=" + a + unitOf(solver.first, inEnglish), "P=" + p, "--raw",
                                        "--digits", "17", "--format", "csv"});
            // The second input is typed first, so a match also shows that the order of arguments
            // does not matter.
            ASSERT_EQ(one.status, 0) << one.err;
            EXPECT_EQ(CsvValues(one.out), RawTexts(expected));
            // Batch, with the units in the header.
            const std::string header = nameA + "[" + unitOf(solver.first, inEnglish) + "]," + nameB + "[" +
                                       unitOf(solver.second, inEnglish) + "],P[" +
                                       (inEnglish ? "psi" : "MPa") + "]";
            const std::string row =
                a + "," + b + "," + (inEnglish ? FormatNumber(english.P, 17) : "0.101325");
            // The second argument of Calc is the text that the program reads as its standard
            // input.
            const RunResult batch = Calc({"--batch", "--raw", "--digits", "17"}, header + "\n" + row + "\n");
            ASSERT_EQ(batch.status, 0) << batch.err << header;
            const auto lines = Lines(batch.out);
            ASSERT_EQ(lines.size(), 2u);
            std::string joined;
            // A comma follows every text, the last included. That closing comma stands before the
            // empty error column, so an error in the row would break the equality.
            for (const std::string& t : RawTexts(expected))
                joined += t + ",";
            EXPECT_EQ(lines[1], joined) << header;
        }
    }
}

namespace {

// A batch input of n rows over all four combinations' range, with a bad row every 7th line.
std::string BatchInput(int n, std::vector<bool>& bad) {
    std::string text = "Tdb[C],RH[%],P[bar]\n";
    bad.clear();
    for (int i = 0; i < n; ++i) {
        const bool fails = i % 7 == 3;
        bad.push_back(fails);
        if (fails) {
            // Even failing rows parse but are refused by the range of Tdb, and odd ones already
            // fail as text. Row 3 gives "20,x,1" and row 10 "250,50,1".
            text += i % 2 == 0 ? "250,50,1\n" : "20,x,1\n";
            continue;
        }
        // 37 has no common factor with 1000, so the temperatures do not repeat within 1000 rows
        // and a swapped pair of rows would be noticed. Row 1 gives -40 + 3.7 = -36.3 °C.
        const double tdb = -40.0 + (i * 37 % 1000) * 0.1; // -40 … 60 °C
        const double rh = (i * 13 % 101);
        text += FormatNumber(tdb, 17) + "," + FormatNumber(rh, 17) + ",1.01325\n";
    }
    return text;
}

} // namespace

TEST(TavrelCalc, BatchKeepsInputOrderAcrossThreadsAndChunks) {
    std::vector<bool> bad;
    const std::string input = BatchInput(700, bad);

    // The rows in order as one calculator computes them, one at a time.
    std::string header;
    std::string error;
    const auto parsed = ParseBatchHeader("Tdb[C],RH[%],P[bar]", false, error);
    ASSERT_TRUE(parsed);
    const auto inputLines = Lines(input);

    // A chunk of 1 row makes as many hand-overs as possible, 50 divides the 700 rows into 14
    // chunks, and 4096 holds them all in one. With more threads than chunks some have nothing to
    // do.
    for (unsigned threads : {1u, 3u, 8u})
        for (std::size_t chunk : {std::size_t{1}, std::size_t{50}, std::size_t{4096}}) {
            std::istringstream in(input);
            std::ostringstream err;
            std::vector<BatchRow> seen;
            BatchCallbacks callbacks;
            // The rows arrive as a span, which is a view; they are copied because the checks run
            // after RunBatch has returned.
            callbacks.consume = [&](std::span<BatchRow> rows) {
                seen.insert(seen.end(), rows.begin(), rows.end());
            };
            const BatchSummary summary =
                RunBatch(in, err, {.english = false, .threads = threads, .chunkRows = chunk}, callbacks);
            ASSERT_FALSE(summary.usageError) << summary.message;
            ASSERT_EQ(seen.size(), 700u);
            EXPECT_EQ(summary.rows, 700);
            MoistAirCalculator calculator;
            long failed = 0;
            for (std::size_t i = 0; i < seen.size(); ++i) {
                EXPECT_EQ(seen[i].line, static_cast<long>(i) + 2);
                EXPECT_EQ(seen[i].result.ok, !bad[i]) << i;
                failed += bad[i];
                std::array<double, 3> values{};
                // Rows such as "20,x,1" do not parse and have no record to compare. Rows such as
                // "250,50,1" do parse, so their refused result is compared with that of a single
                // calculator too.
                if (ParseBatchRow(inputLines[i + 1], *parsed, values, error)) {
                    const StateResult expected = SolveState(calculator, parsed->layout, values);
                    EXPECT_EQ(seen[i].result.record, expected.record)
                        << "row " << i << " threads " << threads;
                }
            }
            EXPECT_EQ(summary.failed, failed);
        }
}

// An input of two sections (as --list --format csv writes both lists) is read each section in its
// own units, wherever the chunks end: the blank lines before the second header separate the
// sections, while blank lines before a data row stay failed rows in their place.
TEST(TavrelCalc, BatchSectionsKeepTheirUnitsAcrossChunks) {
    const std::string input = "Tdb[C],RH[%],P[bar]\n" // line 1
                              "20,50,1\n"             // 2
                              "\n"                    // 3: failed row
                              "25,50,1\n"             // 4
                              "30,50,1\n"             // 5
                              "\n"                    // 6: separator
                              "\n"                    // 7: separator
                              "Tdb[F],RH[%],P[psi]\n" // 8: the English section
                              "68,50,14.696\n"        // 9
                              "Tdb[F],RH[%],P[psi]\n" // 10: no blank line before it: failed row
                              "77,40,14.696\n";       // 11
    const std::vector<std::tuple<long, bool, bool, UnitSystem>> expected = {
        {2, false, true, UnitSystem::SI},       {3, false, false, UnitSystem::SI},
        {4, false, true, UnitSystem::SI},       {5, false, true, UnitSystem::SI},
        {6, true, false, UnitSystem::SI},       {7, true, false, UnitSystem::SI},
        {9, false, true, UnitSystem::English},  {10, false, false, UnitSystem::English},
        {11, false, true, UnitSystem::English},
    };
    // Chunks of 1 to 8 rows move the boundary through every place around the blank lines and the
    // second header.
    for (unsigned threads : {1u, 3u})
        for (std::size_t chunk = 1; chunk <= 8; ++chunk) {
            std::istringstream in(input);
            std::ostringstream err;
            UnitSystem system = UnitSystem::SI;
            int headers = 0;
            std::vector<std::tuple<long, bool, bool, UnitSystem>> seen;
            BatchCallbacks callbacks;
            // The system is noted here and attached to the rows in consume. That works only if the
            // callback for a header comes after the last row of the section before it and ahead of
            // the first row of its own.
            callbacks.onHeader = [&](const BatchHeader& header) {
                system = header.layout.system;
                ++headers;
            };
            callbacks.consume = [&](std::span<BatchRow> rows) {
                for (const BatchRow& row : rows)
                    seen.emplace_back(row.line, row.separator, row.result.ok, system);
            };
            const BatchSummary summary =
                RunBatch(in, err, {.english = false, .threads = threads, .chunkRows = chunk}, callbacks);
            ASSERT_FALSE(summary.usageError) << summary.message;
            EXPECT_EQ(seen, expected) << "chunk " << chunk << " threads " << threads;
            EXPECT_EQ(headers, 2);
            EXPECT_EQ(summary.rows, 7);
            EXPECT_EQ(summary.failed, 2);
        }
}

// Blank lines at the very end of the input are not rows, wherever the chunks end; a blank line
// between rows stays a failed row.
TEST(TavrelCalc, BatchBlankLinesAtTheEndAreNoRows) {
    // The third ending has carriage returns and spaces, which must count as blank too.
    for (const std::string& end : {std::string("\n"), std::string("\n\n\n"), std::string("\r\n  \r\n")})
        for (std::size_t chunk = 1; chunk <= 5; ++chunk) {
            std::istringstream in("Tdb[C],RH[%],P[bar]\n20,50,1\n\n21,50,1\n" + end);
            std::ostringstream err;
            std::vector<long> lines;
            BatchCallbacks callbacks;
            callbacks.consume = [&](std::span<BatchRow> rows) {
                for (const BatchRow& row : rows)
                    lines.push_back(row.line);
            };
            const BatchSummary summary = RunBatch(in, err, {.threads = 1, .chunkRows = chunk}, callbacks);
            EXPECT_EQ(lines, (std::vector<long>{2, 3, 4})) << "chunk " << chunk;
            EXPECT_EQ(summary.rows, 3);
            EXPECT_EQ(summary.failed, 1);
        }
    const RunResult r = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\n20,50,1\n21,50,1\n\n\n");
    // If the blank lines at the end were counted as rows they would fail, and the status would no
    // longer be 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 3u);
}

TEST(TavrelCalc, BatchOutputIsTheSameForAnyThreadCount) {
    std::vector<bool> bad;
    const std::string input = BatchInput(300, bad);
    const RunResult one = Calc({"--batch", "--threads", "1", "--raw", "--digits", "17"}, input);
    const RunResult many = Calc({"--batch", "--threads", "6", "--raw", "--digits", "17"}, input);
    // One failed row is enough for this status, though the good rows are still written.
    EXPECT_EQ(one.status, EXIT_CALC_FAILED);
    EXPECT_EQ(many.status, EXIT_CALC_FAILED);
    EXPECT_EQ(one.out, many.out);

    const auto lines = Lines(many.out);
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines[0].rfind("Tdb,Twb,Tdp,P,Ps,", 0), 0u);
    // The last 9 characters are exactly ",Sm,error", so the error column comes after the last
    // property.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 9), ",Sm,error");
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // Error texts may contain quotes and commas, as in RH: "x" is not a number, so the line
        // has to be split by the CSV rules and not at each comma.
        const auto fields = SplitCsvLine(lines[i + 1]);
        ASSERT_EQ(fields.size(), 36u) << lines[i + 1];
        // The 35 properties take fields 0 to 34 and the error field 35. A good row has no error,
        // and a failed one has an error and no Tdb, so the two checks run in opposite directions.
        EXPECT_EQ(fields[35].empty(), !bad[i]) << lines[i + 1];
        EXPECT_EQ(fields[0].empty(), bad[i]) << lines[i + 1];
    }
    EXPECT_NE(many.err.find("line 5: RH: \"x\" is not a number"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("line 12: The first argument is out of the range!"), std::string::npos)
        << many.err;
    EXPECT_NE(many.err.find("rows failed"), std::string::npos);

    // JSON lines: one valid object per row.
    const RunResult json = Calc({"--batch", "--format", "json"}, input);
    const auto objects = Lines(json.out);
    // Failed rows give an object as well, so object i still belongs to input row i.
    ASSERT_EQ(objects.size(), 300u);
    for (const std::string& object : objects) {
        jsoncheck::Reader reader(object);
        EXPECT_TRUE(reader.Valid()) << reader.Error() << object;
    }
}

TEST(TavrelCalc, BatchUnitsAndHeaders) {
    // The same states in K/MPa and in °C/bar give the same records, shown in the chosen units.
    const RunResult kelvin =
        Calc({"--batch", "--raw", "--digits", "17"}, "Tdb[K],Twb[K],P[MPa]\n293.15,285,0.1\n");
    ASSERT_EQ(kelvin.status, 0) << kelvin.err;
    const auto fields = SplitCsvLine(Lines(kelvin.out)[1]);
    // The raw Tdb is 293.15 in kelvin with 17 digits, not the 20 °C that is shown without --raw.
    EXPECT_EQ(fields[0], "293.14999999999998");
    EXPECT_EQ(fields[1], "285");
    EXPECT_EQ(fields[3], "0.10000000000000001");
    // The first 35 fields are the record; the error field after them is left out of the
    // comparison.
    EXPECT_EQ(RawTexts(Solve('b', 293.15, 285.0, 0.1, false)),
              std::vector<std::string>(fields.begin(), fields.begin() + 35));

    const RunResult english = Calc({"--batch", "--english"}, "Tdb[F],RH[%],P[psi]\n68,50,14.696\n");
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_EQ(SplitCsvLine(Lines(english.out)[1])[0], "68");

    const RunResult mixed = Calc({"--batch"}, "Tdb[F],RH[%],P[bar]\n68,50,1\n");
    EXPECT_EQ(mixed.status, EXIT_CALC_USAGE);
    EXPECT_NE(mixed.err.find("units of two systems"), std::string::npos);
    // The header is checked before anything is written, so a mixed header leaves no heading
    // behind.
    EXPECT_TRUE(mixed.out.empty());

    // Without a header the columns are unknown, which is a usage error. A header without rows is a
    // valid batch with no states: status 0, and the output is its heading alone.
    const RunResult empty = Calc({"--batch"}, "");
    EXPECT_EQ(empty.status, EXIT_CALC_USAGE);
    const RunResult headerOnly = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\n");
    EXPECT_EQ(headerOnly.status, 0);
    EXPECT_EQ(Lines(headerOnly.out).size(), 1u);
}

namespace {

// Switches the process to a locale whose decimal point is a comma for the test's duration: an
// installed one, or else one compiled with localedef into a temporary folder (LOCPATH).
class CommaLocale {
public:
    CommaLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        // setlocale returns a pointer to storage that a later call may overwrite, so the name is
        // copied before the first switch.
        m_old = old != nullptr ? old : "C";
        if (TryNames())
            return;
        // The random number keeps test processes that run at the same time out of each other's
        // folder.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("tavrel-cli-locale-" + std::to_string(std::random_device{}()));
        std::error_code ec;
        // create_directories also returns false if the folder already exists, so a folder that
        // this object did not make is never taken over.
        if (!std::filesystem::create_directories(dir, ec))
            return;
        // Set only now, because the destructor deletes this folder with all its contents, and
        // before localedef runs, so that the folder is removed even if compiling the locale fails.
        m_localeDir = dir;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // A nonzero status alone does not end the attempt: if the locale's files are there
        // regardless, they are tried.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir / "de_DE.UTF-8"))
            return;
        // LOCPATH tells the C library where to look for locales, so it must be set before the
        // names are tried again.
        setenv("LOCPATH", dir.c_str(), 1);
        TryNames();
    }
    ~CommaLocale() {
        // The old locale is restored before the folder is removed, so the process no longer uses
        // the compiled locale when its files go.
        std::setlocale(LC_ALL, m_old.c_str());
        if (!m_localeDir.empty()) {
            unsetenv("LOCPATH");
            std::error_code ec;
            std::filesystem::remove_all(m_localeDir, ec);
        }
    }
    bool Active() const { return m_active; }

private:
    bool TryNames() {
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
            // A successful setlocale changes the whole process at once. The decimal point is
            // checked as well, because a locale of the right name is of no use here unless it
            // writes a comma.
            if (std::setlocale(LC_ALL, name) != nullptr &&
                std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                m_active = true;
                return true;
            }
        }
        // A name may have been accepted without having a comma, which leaves that locale in force;
        // this puts the old one back.
        std::setlocale(LC_ALL, m_old.c_str());
        return false;
    }

    std::string m_old;
    std::filesystem::path m_localeDir;
    bool m_active = false;
};

} // namespace

TEST(TavrelCalc, NumbersUseADecimalPointUnderACommaLocale) {
    // The reference runs must come before the switch of locale, as they supply the output that the
    // later runs are compared with.
    const RunResult single =
        Calc({"Tdb=20.5C", "RH=50.5%", "P=1.01325bar", "--format", "csv", "--digits", "17"});
    const RunResult batch = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\n20.5,50.5,1.01325\n");
    // The locale stays switched until this object goes out of scope, also when the test is skipped
    // or an assertion ends it early, so later tests start with the old one.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    // The locale is really in force: the C library itself now writes a comma.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 1.5);
    // Without this check the comparisons below could pass simply because the locale had no effect.
    ASSERT_STREQ(probe, "1,5");
    const RunResult singleComma =
        Calc({"Tdb=20.5C", "RH=50.5%", "P=1.01325bar", "--format", "csv", "--digits", "17"});
    const RunResult batchComma = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\n20.5,50.5,1.01325\n");
    EXPECT_EQ(singleComma.status, 0) << singleComma.err;
    // The text must be the same byte for byte. A decimal comma in CSV would also split one number
    // into two fields.
    EXPECT_EQ(singleComma.out, single.out);
    EXPECT_EQ(batchComma.out, batch.out);
}
