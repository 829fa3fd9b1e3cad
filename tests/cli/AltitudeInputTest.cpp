// tavrel-calc with the pressure given as an altitude (Z=1500m, Z=4921ft, a Z[m] or Z[ft] batch
// column): the standard atmosphere's pressure there reaches the solver, the pressure row shows
// it, and an altitude outside -500 m … 11,000 m gets the pressure input's message in its unit.
#include "cli/TavrelCalc.h"
#include "engine/MoistAirCalculator.h"
#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"
#include "quantities/BatchInput.h"
#include "quantities/NumberText.h"
#include "quantities/StateInput.h"

#include "support/CalcRun.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quantities;

namespace {

using clitest::Calc;
using clitest::CsvValues;
using clitest::Lines;
using clitest::RunResult;

// (Tdb, RH, P) solved directly, as --raw --digits 17 CSV writes its values.
std::vector<std::string> Direct(double tdbK, double rh, double pMPa) {
    // A failed calculation is recorded with EXPECT because ASSERT cannot be used in a function
    // that returns a value. Properties are numbered from 1, and one that was not computed becomes
    // an empty text, like an empty CSV field. With 17 significant digits a double survives the
    // trip through text, so comparing these strings compares the exact values.
    MoistAirCalculator calculator;
    MoistAirProperties r;
    int code = 0;
    EXPECT_TRUE(calculator.CalcTdbRHP(tdbK, rh, pMPa, r, code, false));
    std::vector<std::string> texts;
    for (int i = 1; i <= kPropertyCount; ++i)
        texts.push_back(r[i] == NOT_COMPUTED ? std::string() : FormatNumber(r[i], 17));
    return texts;
}

} // namespace

TEST(AltitudeInput, ZTakesMetresOrFeetInPlaceOfP) {
    const std::vector<std::string> raw = {"--format", "csv", "--raw", "--digits", "17"};
    struct Case {
        std::vector<std::string> inputs;
        double metres;
    };
    // The second case also covers a lower-case name, an altitude given first and the feet
    // conversion: 4921 ft x 0.3048 = 1499.9208 m. The values -500 and 11000 are the ends of the
    // range and must still be accepted.
    for (const Case& c :
         {Case{{"Tdb=20C", "RH=50%", "Z=1500m"}, 1500.0},
          Case{{"z=4921ft", "Tdb=20C", "RH=50%"}, 4921.0 * 0.3048},
          Case{{"Tdb=20C", "RH=50%", "Z=-500m"}, -500.0}, Case{{"Tdb=20C", "RH=50%", "Z=11000m"}, 11000.0},
          Case{{"Tdb=20C", "RH=50%", "Z=0m"}, 0.0}}) {
        std::vector<std::string> args = c.inputs;
        args.insert(args.end(), raw.begin(), raw.end());
        const RunResult r = Calc(args);
        ASSERT_EQ(r.status, 0) << c.inputs[2] << ": " << r.err;
        // The expected state is in the solver's own units: 20 °C is 293.15 K, humidity is in
        // percent and pressure in MPa. Since the match is exact, even a last-digit difference in
        // converting the altitude fails here.
        EXPECT_EQ(CsvValues(r.out), Direct(293.15, 50.0, atmosphere::StandardAtmospherePressureMPa(c.metres)))
            << c.inputs[2];
    }
    // The pressure row shows the pressure used: 1,500 m of standard atmosphere are 84.556 kPa.
    const auto table = Lines(Calc({"Tdb=20C", "RH=50%", "Z=1500m"}).out);
    ASSERT_EQ(table.size(), 36u);
    EXPECT_NE(table[4].find(" 0.845559  bar"), std::string::npos) << table[4];
    // At Z = 0 the formula's factor is 1, which leaves 101.325 kPa = 1.01325 bar, so both ways of
    // giving the pressure must print identical output.
    EXPECT_EQ(Calc({"Tdb=20C", "RH=50%", "Z=0m", "--format", "csv"}).out,
              Calc({"Tdb=20C", "RH=50%", "P=1.01325bar", "--format", "csv"}).out);
}

TEST(AltitudeInput, AnAltitudeBelongsToBothUnitSystems) {
    // With English inputs the altitude may be in feet or metres; the record is English, its P in psi.
    const RunResult english = Calc({"Tdb=68F", "RH=50%", "Z=4921ft"});
    ASSERT_EQ(english.status, 0) << english.err;
    const auto lines = Lines(english.out);
    ASSERT_EQ(lines.size(), 36u);
    // 4921 ft is 1499.92 m, where the pressure is about 84.556 kPa; divided by 6.894757 kPa per
    // psi this gives 12.2638.
    EXPECT_NE(lines[4].find(" 12.2638  psi"), std::string::npos) << lines[4];
    // A metre altitude must not count as an SI input that conflicts with --english.
    EXPECT_EQ(Calc({"--english", "Tdb=68F", "RH=50%", "Z=1500m"}).status, 0);
    // With only unitless inputs and an altitude the state is SI, as with a humidity ratio alone.
    const RunResult si = Calc({"RH=50%", "W=0.005", "Z=1500m"});
    ASSERT_EQ(si.status, 0) << si.err;
    EXPECT_NE(Lines(si.out)[4].find(" bar"), std::string::npos);
}

TEST(AltitudeInput, AnAltitudeOutOfRangeGetsThePressureMessageInItsUnit) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The first three cases lie just past a limit: 36090 ft is 11000.23 m, while 11000 m is
    // 36089.2 ft. At 50000 m the base 1 - 2.25577e-5 x 50000 is about -0.128, and a negative base
    // with a fractional exponent yields NaN, which must be rejected too. The altitude is called
    // the third argument because it takes the place of the pressure.
    const Case cases[] = {
        {{"Tdb=20C", "RH=50%", "Z=11001m"},
         "The third argument is out of the range! Z = 11001 m: the valid range is -500 to 11000 m"},
        {{"Tdb=20C", "RH=50%", "Z=-500.5m"},
         "The third argument is out of the range! Z = -500.5 m: the valid range is -500 to 11000 m"},
        {{"Tdb=68F", "RH=50%", "Z=36090ft"},
         "The third argument is out of the range! Z = 36090 ft: the valid range is about -1640.42 to "
         "36089.2 ft (-500 to 11000 m)"},
        // Beyond 44,331 m the formula has no real value at all.
        {{"Tdb=20C", "RH=50%", "Z=50000m"}, "The third argument is out of the range! Z = 50000 m"},
        {{"h=40kJ/kg", "s=0.15kJ/kgK", "Z=20000m"}, "The third argument is out of the range! Z = 20000 m"},
    };
    for (const Case& c : cases) {
        const RunResult r = Calc(c.args);
        EXPECT_EQ(r.status, EXIT_CALC_FAILED) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A refused state leaves standard output empty, so a script reading it never receives a
        // partial record.
        EXPECT_TRUE(r.out.empty());
    }
    // The messages about the other inputs name the altitude the pressure came from.
    const RunResult both = Calc({"Tdb=20C", "Twb=25C", "Z=1500m"});
    EXPECT_EQ(both.status, EXIT_CALC_FAILED);
    EXPECT_NE(both.err.find("The second argument is out of the range! Twb = 25 °C"), std::string::npos)
        << both.err;
}

TEST(AltitudeInput, UnitsAndNamesThatDoNotFit) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // These inputs are refused as usage errors, with a different exit status from a state that
    // cannot be calculated. P and Z fill the same input, so giving both is a conflict even when
    // each is valid alone.
    const Case cases[] = {
        {{"Tdb=20C", "RH=50%", "Z=1500bar"}, "Z: unknown unit \"bar\"; give one of m or ft"},
        {{"Tdb=20C", "RH=50%", "Z=1500"}, "Z: the unit is missing; give one of m or ft"},
        {{"Tdb=20C", "RH=50%", "P=1500m"}, "an altitude is given as Z, e.g. Z=1500m"},
        {{"Tdb=20C", "RH=50%", "P=1bar", "Z=1500m"}, "P and Z are both given"},
        {{"Tdb=20C", "RH=50%", "Z=1500m", "Z=100m"}, "Z is given twice"},
        {{"Tdb=20C", "RH=50%", "Z=m"}, "Z: \"m\" is not a number with a unit, e.g. Z=1500m"},
    };
    for (const Case& c : cases) {
        const RunResult r = Calc(c.args);
        EXPECT_EQ(r.status, EXIT_CALC_USAGE) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    std::string error;
    // An altitude keeps the kind InputKind::P and differs only in its unit. The last argument
    // admits m and ft, in either letter case; without it they are not pressure units, which is why
    // P=1500m is refused.
    EXPECT_EQ(ParseInputUnit(InputKind::P, "m", error, true), InputUnit::AltitudeM);
    EXPECT_EQ(ParseInputUnit(InputKind::P, "FT", error, true), InputUnit::AltitudeFt);
    EXPECT_FALSE(ParseInputUnit(InputKind::P, "m", error));
}

TEST(AltitudeInput, BatchHeaderTakesZInMetresOrFeet) {
    const RunResult metres =
        Calc({"--batch", "--raw", "--digits", "17"}, "Tdb[C],RH[%],Z[m]\n20,50,1500\n20,50,11001\n20,50,\n");
    // One good row, one out of range and one with an empty altitude: the failures set the exit
    // status, yet each row still produces its own output line, giving four with the header.
    EXPECT_EQ(metres.status, EXIT_CALC_FAILED) << metres.err;
    const auto lines = Lines(metres.out);
    ASSERT_EQ(lines.size(), 4u);
    const auto good = SplitCsvLine(lines[1]);
    const auto direct = Direct(293.15, 50.0, atmosphere::StandardAtmospherePressureMPa(1500.0));
    // The first 35 fields are the property values in the order Direct lists them. The vectors must
    // also agree in length, so this number has to follow kPropertyCount.
    EXPECT_EQ(std::vector<std::string>(good.begin(), good.begin() + 35), direct);
    EXPECT_NE(lines[2].find("Z = 11001 m: the valid range is -500 to 11000 m"), std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("Z: the value is missing"), std::string::npos) << lines[3];

    const RunResult feet = Calc({"--batch"}, "Tdb[F],RH[%],Z[ft]\n68,50,4921\n");
    ASSERT_EQ(feet.status, 0) << feet.err;
    EXPECT_EQ(SplitCsvLine(Lines(feet.out)[1])[3], "12.2638");

    // A bad unit in the header is a usage error for the whole run, unlike a bad value in a row.
    const RunResult wrong = Calc({"--batch"}, "Tdb[C],RH[%],Z[bar]\n20,50,1\n");
    EXPECT_EQ(wrong.status, EXIT_CALC_USAGE);
    EXPECT_NE(wrong.err.find("Z: unknown unit \"bar\""), std::string::npos) << wrong.err;

    std::string error;
    const auto header = ParseBatchHeader("Z[ft],Tdb[C],RH[%]", false, error);
    ASSERT_TRUE(header) << error;
    // Inputs are stored in solver order, with the pressure last, whatever the column order. Here Z
    // is the first column, so slot 2 reads column 0, and the unit alone makes the slot's name Z
    // instead of P.
    EXPECT_EQ(header->layout.inputs[2].kind, InputKind::P);
    EXPECT_EQ(header->layout.inputs[2].unit, InputUnit::AltitudeFt);
    EXPECT_EQ(header->columnOf[2], 0u);
    EXPECT_STREQ(InputColumnName(header->layout.inputs[2]), "Z");
}

TEST(AltitudeInput, AProcessTakesTheAltitudeOfItsEnteringState) {
    // B names no pressure and takes A's altitude with it.
    const RunResult mix = Calc({"--process", "mix", "--a", "Tdb=35C RH=40% Z=1500m", "--flow-a", "0.3kg/s",
                                "--b", "Tdb=24C RH=50%", "--flow-b", "1.2kg/s", "--format", "csv"});
    ASSERT_EQ(mix.status, 0) << mix.err;
    // The CSV has the value and its unit in neighbouring fields; 0.845559 bar is the pressure at
    // 1500 m.
    EXPECT_NE(mix.out.find(",0.845559,bar"), std::string::npos) << mix.out;
    const RunResult high = Calc({"--process", "sensible", "--a", "Tdb=35C RH=40% Z=12000m", "--flow-a",
                                 "0.3kg/s", "--to-tdb", "40C"});
    // The entering state is checked against the same altitude limits as a single state, and its
    // failure ends the process calculation.
    EXPECT_EQ(high.status, EXIT_CALC_FAILED);
    EXPECT_NE(high.err.find("Z = 12000 m: the valid range is -500 to 11000 m"), std::string::npos)
        << high.err;
}

TEST(AltitudeInput, HelpSaysHowToGiveAnAltitude) {
    const RunResult r = Calc({"--help"});
    // The help text repeats the formula and the limits, so a change to either in the code needs a
    // change there and here.
    for (const char* text : {"Z=1500m", "Z=4921ft", "Z[m]", "Z[ft]", "101.325 (1 - 2.25577e-5 Z)^5.2559 kPa",
                             "-500 m to 11,000 m"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}
