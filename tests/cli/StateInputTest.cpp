// Inputs of tavrel-calc: names, units, the combination they select, conversion and messages.
#include "cli/StateInput.h"
#include "cli/BatchInput.h"
#include "cli/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace cli;

namespace {

// The error text is dropped here, so a refused set of columns shows up as an empty optional and
// nothing else. Dereference the result only where the columns are known to be accepted.
std::optional<InputLayout> Layout(std::vector<InputColumn> columns, bool english = false) {
    std::string error;
    return MakeInputLayout(columns, english, error);
}

// The counterpart of Layout for columns that must be refused. EXPECT_FALSE is used because
// ASSERT_FALSE would return without a value, which does not compile in a function that returns a
// string. If a layout is accepted by mistake, the failure is recorded and the caller still
// searches whatever text is in error.
std::string LayoutError(std::vector<InputColumn> columns, bool english = false) {
    std::string error;
    EXPECT_FALSE(MakeInputLayout(columns, english, error));
    return error;
}

} // namespace

TEST(NumberText, ParsesWholeFiniteNumbersOnly) {
    // ParseNumber returns an optional, and an empty one never equals a double, so these lines
    // check acceptance and value together. The comparison is exact, without a tolerance.
    EXPECT_EQ(ParseNumber("20"), 20.0);
    EXPECT_EQ(ParseNumber(" -5.5 "), -5.5);
    EXPECT_EQ(ParseNumber("+1e-3"), 0.001);
    EXPECT_EQ(ParseNumber("1.01325"), 1.01325);
    // Each text breaks one rule: blank, trailing characters, decimal comma, a word for a
    // non-finite value, overflow (1e999 lies above the largest double, about 1.8e308), a doubled
    // sign, hexadecimal. A plain strtod would accept "nan", "inf" and "0x10", so it cannot replace
    // the parser as it is.
    for (const char* bad :
         {"", " ", "abc", "20x", "1,5", "nan", "inf", "-inf", "1e999", "+-1", "--1", "0x10"})
        EXPECT_FALSE(ParseNumber(bad)) << bad;
}

TEST(NumberText, SplitsNumberAndUnit) {
    struct Case {
        const char* text;
        double value;
        const char* unit;
    };
    // The number takes as many characters as form a valid one and the rest is the unit. In "1e5Pa"
    // the exponent belongs to the number, giving 100000 and "Pa"; in "2e" no digit follows the e,
    // so the value is 2 and the unit "e". A blank between the two, as in "-5.5 °C", belongs to
    // neither.
    for (const Case& c : {Case{"20C", 20.0, "C"}, Case{"-5.5 °C", -5.5, "°C"}, Case{"50%", 50.0, "%"},
                          Case{"1.01325bar", 1.01325, "bar"}, Case{"1e5Pa", 1e5, "Pa"},
                          Case{"0.0073", 0.0073, ""}, Case{"2e", 2.0, "e"}}) {
        double v = 0.0;
        std::string_view unit;
        ASSERT_TRUE(SplitNumberAndUnit(c.text, v, unit)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
    double v = 0.0;
    std::string_view unit;
    // The number has to come first, and a non-finite word is refused even when a unit follows it.
    EXPECT_FALSE(SplitNumberAndUnit("C20", v, unit));
    EXPECT_FALSE(SplitNumberAndUnit("nanC", v, unit));
    EXPECT_FALSE(SplitNumberAndUnit("", v, unit));
}

TEST(NumberText, FormatsLikePercentG) {
    EXPECT_EQ(FormatNumber(20.0, 6), "20");
    EXPECT_EQ(FormatNumber(1.01325, 6), "1.01325");
    // As with %g, the exponent form starts below 1e-4 and at 10 to the power of the precision.
    // With 6 digits 0.00001 becomes 1e-05, and 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(FormatNumber(0.00001, 6), "1e-05");
    EXPECT_EQ(FormatNumber(1234567.0, 6), "1.23457e+06");
    // 293.15 has no exact double. At 17 digits the nearest one shows itself, and other tests
    // expect this text in raw output.
    EXPECT_EQ(FormatNumber(293.15, 17), "293.14999999999998");
    EXPECT_EQ(FormatNumber(-1000000.0, 6), "-1e+06");
    // 17 significant digits read back as the same double.
    const double x = 0.1 + 0.2;
    // The sum is 0.30000000000000004 and not 0.3, so a formatter that lost the last digits would
    // read back as a different double.
    EXPECT_EQ(ParseNumber(FormatNumber(x, 17)), x);
    // FormatShortest stops at the fewest digits that still identify the double; 17 digits would
    // give 0.10000000000000001 here.
    EXPECT_EQ(FormatShortest(0.1), "0.1");
}

TEST(StateInput, NamesIgnoreCaseAndUnknownNamesAreRejected) {
    EXPECT_EQ(InputKindFromName("Tdb"), InputKind::Tdb);
    EXPECT_EQ(InputKindFromName("tdb"), InputKind::Tdb);
    EXPECT_EQ(InputKindFromName("rh"), InputKind::RH);
    EXPECT_EQ(InputKindFromName("p"), InputKind::P);
    // Letters in the wrong order are refused and not matched to the nearest name. "h" is refused
    // too: it is not among the six inputs of this parser.
    EXPECT_FALSE(InputKindFromName("Tbd"));
    EXPECT_FALSE(InputKindFromName("h"));
    // The order of this list is part of the expected text, so adding or moving an input changes
    // this line.
    EXPECT_EQ(InputNameList(), "Tdb, RH, Twb, Tdp, W, P");
}

TEST(StateInput, UnitsPerInput) {
    struct Case {
        InputKind kind;
        const char* text;
        // An empty optional marks a unit text that the input must refuse.
        std::optional<InputUnit> unit;
    };
    // Units depend on the input: "bar" is good for P and refused for Tdb. An empty text is
    // accepted for W, where it gives Ratio, but not for Tdb or RH, which have to name their unit.
    // Pa and kPa are refused although bar and MPa are taken.
    const Case cases[] = {
        {InputKind::Tdb, "C", InputUnit::Celsius},    {InputKind::Tdb, "°C", InputUnit::Celsius},
        {InputKind::Twb, "degC", InputUnit::Celsius}, {InputKind::Tdp, "k", InputUnit::Kelvin},
        {InputKind::Tdb, "F", InputUnit::Fahrenheit}, {InputKind::Tdb, "°F", InputUnit::Fahrenheit},
        {InputKind::RH, "%", InputUnit::Percent},     {InputKind::W, "kg/kg", InputUnit::KgPerKg},
        {InputKind::W, "lb/lb", InputUnit::LbPerLb},  {InputKind::W, "", InputUnit::Ratio},
        {InputKind::P, "bar", InputUnit::Bar},        {InputKind::P, "MPa", InputUnit::MPa},
        {InputKind::P, "psi", InputUnit::Psi},        {InputKind::Tdb, "", std::nullopt},
        {InputKind::Tdb, "bar", std::nullopt},        {InputKind::RH, "", std::nullopt},
        {InputKind::RH, "percent", std::nullopt},     {InputKind::P, "Pa", std::nullopt},
        {InputKind::P, "kPa", std::nullopt},          {InputKind::P, "C", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseInputUnit(c.kind, c.text, error), c.unit) << InputName(c.kind) << " " << c.text;
        if (!c.unit) { // the message lists what the input takes
            EXPECT_NE(error.find(ValidUnitsText(c.kind)), std::string::npos) << error;
        }
    }
}

TEST(StateInput, LayoutSelectsCombinationInSolverOrder) {
    // The columns arrive as P, RH, Tdb and must come out as Tdb, RH, P. Code that indexes inputs
    // relies on that order, whatever order the user typed.
    const auto rh = Layout({{InputKind::P, InputUnit::Bar},
                            {InputKind::RH, InputUnit::Percent},
                            {InputKind::Tdb, InputUnit::Celsius}});
    ASSERT_TRUE(rh);
    EXPECT_EQ(rh->combination, Combination::TdbRHP);
    EXPECT_EQ(rh->system, UnitSystem::SI);
    EXPECT_EQ(rh->inputs[0].kind, InputKind::Tdb);
    EXPECT_EQ(rh->inputs[1].kind, InputKind::RH);
    EXPECT_EQ(rh->inputs[2].kind, InputKind::P);

    struct Case {
        InputKind second;
        InputUnit unit;
        Combination combination;
    };
    // The second input alone decides the combination, as Tdb and P are in all of them. The Tdp
    // case pairs Celsius with a Tdb in Kelvin, so temperature units may differ inside one layout
    // as long as both are SI.
    for (const Case& c : {Case{InputKind::Twb, InputUnit::Kelvin, Combination::TdbTwbP},
                          Case{InputKind::Tdp, InputUnit::Celsius, Combination::TdbTdpP},
                          Case{InputKind::W, InputUnit::Ratio, Combination::TdbWP}}) {
        const auto layout =
            Layout({{InputKind::Tdb, InputUnit::Kelvin}, {c.second, c.unit}, {InputKind::P, InputUnit::MPa}});
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->combination, c.combination);
    }
}

TEST(StateInput, UnitSystemFollowsUnitsAndMixingIsAnError) {
    const auto english = Layout({{InputKind::Tdb, InputUnit::Fahrenheit},
                                 {InputKind::RH, InputUnit::Percent},
                                 {InputKind::P, InputUnit::Psi}});
    ASSERT_TRUE(english);
    EXPECT_EQ(english->system, UnitSystem::English);
    // Ratio belongs to neither system, so °F and psi settle it here and the flag merely agrees
    // with them.
    const auto flagged = Layout({{InputKind::Tdb, InputUnit::Fahrenheit},
                                 {InputKind::W, InputUnit::Ratio},
                                 {InputKind::P, InputUnit::Psi}},
                                true);
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->system, UnitSystem::English);

    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Fahrenheit},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::P, InputUnit::Bar}})
                  .find("units of two systems"),
              std::string::npos);
    // lb/lb counts as an English unit even though the ratio has the same value in kg/kg, so it may
    // not stand beside °C and bar.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::W, InputUnit::LbPerLb},
                           {InputKind::P, InputUnit::Bar}})
                  .find("units of two systems"),
              std::string::npos);
    // These units agree with each other and conflict only with the flag, so the message has to
    // name --english.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::P, InputUnit::Bar}},
                          true)
                  .find("--english"),
              std::string::npos);
}

TEST(StateInput, MissingDuplicateAndSurplusInputs) {
    // Each message names what is absent: the choice of second inputs here, then Tdb, then P.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius}, {InputKind::P, InputUnit::Bar}})
                  .find("one of RH, Twb, Tdp, W"),
              std::string::npos);
    EXPECT_NE(LayoutError({{InputKind::RH, InputUnit::Percent}, {InputKind::P, InputUnit::Bar}}).find("Tdb"),
              std::string::npos);
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius}, {InputKind::RH, InputUnit::Percent}})
                  .find("P (the total pressure)"),
              std::string::npos);
    // The duplicate is reported although the two Tdb columns carry different units. The name
    // decides, not the name with its unit.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::Tdb, InputUnit::Kelvin},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::P, InputUnit::Bar}})
                  .find("Tdb is given twice"),
              std::string::npos);
    // Two different second inputs would overdetermine the state, so the layout is refused and
    // neither of them is preferred.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::Twb, InputUnit::Celsius},
                           {InputKind::P, InputUnit::Bar}})
                  .find("RH and Twb are both given"),
              std::string::npos);
}

TEST(StateInput, ConvertsAsTheInputPageDoes) {
    const auto si = Layout({{InputKind::Tdb, InputUnit::Celsius},
                            {InputKind::Twb, InputUnit::Celsius},
                            {InputKind::P, InputUnit::Bar}});
    ASSERT_TRUE(si);
    // The values are given in layout order. The expected side repeats the same double arithmetic,
    // so the equality is exact; a conversion that is merely equal on paper, such as multiplying by
    // 0.1 in place of dividing by 10, can differ in the last bit (3 * 0.1 is not 3 / 10 in
    // doubles).
    const auto x = ToSolverUnits(*si, {20.0, 15.0, 1.0});
    EXPECT_EQ(x[0], 20.0 + 273.15);
    EXPECT_EQ(x[1], 15.0 + 273.15);
    EXPECT_EQ(x[2], 1.0 / 10.0);
    // -100 °C reaches the solver as the double sum, one unit in the last place below 173.15 K.
    EXPECT_LT(ToSolverUnits(*si, {-100.0, 0.0, 1.0})[0], 173.15);

    const auto kelvin = Layout({{InputKind::Tdb, InputUnit::Kelvin},
                                {InputKind::RH, InputUnit::Percent},
                                {InputKind::P, InputUnit::MPa}});
    // Kelvin, percent and MPa are the units the solver works in, so the three values must pass
    // through unchanged to the last bit.
    EXPECT_EQ(ToSolverUnits(*kelvin, {293.15, 50.0, 0.101325}),
              (std::array<double, 3>{293.15, 50.0, 0.101325}));

    // English values go to the solver unconverted: it converts them itself.
    const auto english = Layout({{InputKind::Tdb, InputUnit::Fahrenheit},
                                 {InputKind::Tdp, InputUnit::Fahrenheit},
                                 {InputKind::P, InputUnit::Psi}});
    EXPECT_EQ(ToSolverUnits(*english, {68.0, 50.0, 14.7}), (std::array<double, 3>{68.0, 50.0, 14.7}));
}

TEST(StateInput, ErrorMessagesUseThePageTextsAndNameTheInput) {
    const auto layout = Layout({{InputKind::Tdb, InputUnit::Celsius},
                                {InputKind::Twb, InputUnit::Celsius},
                                {InputKind::P, InputUnit::Bar}});
    ASSERT_TRUE(layout);
    // The last argument is the position of the refused input, counted from 1; it selects the
    // value, unit and range in the text.
    const std::string first = InputErrorMessage(*layout, {250.0, 20.0, 1.0}, 1);
    // rfind with position 0 can match only at the start of the string, so this tests the beginning
    // of the message.
    EXPECT_EQ(first.rfind("The first argument is out of the range! Tdb = 250 °C", 0), 0u) << first;
    EXPECT_NE(first.find("-100 to 200 °C"), std::string::npos);
    // 25 °C would be a valid temperature by itself. It is out of range because Tdb is 20 °C, so
    // the bound in the message refers to Tdb and not to a fixed number.
    const std::string second = InputErrorMessage(*layout, {20.0, 25.0, 1.0}, 2);
    EXPECT_EQ(second.rfind("The second argument is out of the range! Twb = 25 °C", 0), 0u) << second;
    EXPECT_NE(second.find("at most Tdb"), std::string::npos);
    const std::string third = InputErrorMessage(*layout, {20.0, 15.0, 60.0}, 3);
    EXPECT_EQ(third.rfind("The third argument is out of the range! P = 60 bar", 0), 0u) << third;
    EXPECT_NE(third.find("0.00001 to 50 bar"), std::string::npos);

    // A bound as written that falls just outside after conversion is explained.
    EXPECT_NE(InputErrorMessage(*layout, {-100.0, -110.0, 1.0}, 1)
                  .find("converts to 173.14999999999998 K, just outside"),
              std::string::npos);
    // 250 °C, and 25 °C against a Tdb of 20 °C, are outside by whole degrees, so the remark about
    // rounding must not appear.
    EXPECT_EQ(first.find("just outside"), std::string::npos);
    EXPECT_EQ(second.find("just outside"), std::string::npos);

    const auto rh = Layout({{InputKind::Tdb, InputUnit::Kelvin},
                            {InputKind::RH, InputUnit::Percent},
                            {InputKind::P, InputUnit::MPa}});
    // The percent sign follows the value directly but stands after a blank in the range. The
    // search text fixes both spellings.
    EXPECT_NE(InputErrorMessage(*rh, {300.0, 120.0, 0.1}, 2).find("RH = 120%: the valid range is 0 to 100 %"),
              std::string::npos);
}

TEST(BatchInput, SplitsCsvFields) {
    EXPECT_EQ(SplitCsvLine("20,50,1.01325"), (std::vector<std::string>{"20", "50", "1.01325"}));
    // Blanks around a field are dropped, and so is the carriage return that remains when a line
    // with a CRLF ending is split at the line feed.
    EXPECT_EQ(SplitCsvLine(" 20 , 50 ,1\r"), (std::vector<std::string>{"20", "50", "1"}));
    // Inside quotes a comma is text, and a doubled quote stands for one quote character.
    EXPECT_EQ(SplitCsvLine("\"20\",\"a,b\",\"say \"\"x\"\"\""),
              (std::vector<std::string>{"20", "a,b", "say \"x\""}));
    // An empty field keeps its place, otherwise every later column would shift. An empty line
    // gives one empty field and not an empty list.
    EXPECT_EQ(SplitCsvLine("1,,3"), (std::vector<std::string>{"1", "", "3"}));
    EXPECT_EQ(SplitCsvLine(""), (std::vector<std::string>{""}));
}

TEST(BatchInput, HeaderNamesInputsWithUnits) {
    std::string error;
    const auto header = ParseBatchHeader("P[bar],Tdb[C],RH[%]", false, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->layout.combination, Combination::TdbRHP);
    EXPECT_EQ(header->columnCount, 3u);
    // columnOf goes from solver position to column: Tdb is in column 1, RH in 2 and P in 0,
    // counted from zero.
    EXPECT_EQ(header->columnOf, (std::array<std::size_t, 3>{1, 2, 0}));

    // The leading bytes are the UTF-8 byte order mark that some editors write. The T after them is
    // no hexadecimal digit and so ends the escape; a name starting with A to F would need the
    // literal split.
    const auto english = ParseBatchHeader("\xEF\xBB\xBFTdb[F], Twb [F] ,P[psi]\r", false, error);
    ASSERT_TRUE(english) << error;
    EXPECT_EQ(english->layout.system, UnitSystem::English);
    EXPECT_EQ(english->layout.combination, Combination::TdbTwbP);

    // W is the one input here that may stand without brackets, because an empty unit is valid for
    // it.
    const auto w = ParseBatchHeader("Tdb[K],W,P[MPa]", false, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->layout.combination, Combination::TdbWP);

    struct Bad {
        const char* header;
        const char* says;
    };
    // An extra column such as "id" is refused in an ordinary header. The last entry has the list
    // and point columns of an exported list, so its Va column is passed over and the complaint is
    // about the absent second input.
    for (const Bad& bad :
         {Bad{"Tdb,RH[%],P[bar]", "the unit is missing"}, Bad{"Tdb[C],RH[%],P[atm]", "unknown unit"},
          Bad{"Tdb[C],Hm[kJ/kg],P[bar]", "unknown input \"Hm\""},
          Bad{"Tdb[C],RH[%],P[bar],id", "unknown input \"id\""}, Bad{"Tdb[C],RH[%]", "missing input"},
          Bad{"Tdb[C],RH[%],P[psi]", "units of two systems"}, Bad{"Tdb[C,RH[%],P[bar]", "brackets"},
          Bad{"Tdb[C]\tRH[%]\tP[bar]", "separate the columns with commas"},
          Bad{"list,point,Tdb [°C],Va [m³/(kg dry air)],P [bar]", "missing input"}}) {
        EXPECT_FALSE(ParseBatchHeader(bad.header, false, error)) << bad.header;
        EXPECT_NE(error.find(bad.says), std::string::npos) << bad.header << ": " << error;
    }
}

// The header of an exported point list: the state is (Tdb, RH, P) with RH as a fraction; every
// other column is passed over, whatever its unit text.
TEST(BatchInput, PointListHeaderTakesTdbRHP) {
    std::string error;
    const auto header = ParseBatchHeader(
        "list,point,Tdb [°C],Twb [°C],Tdp [°C],P [bar],W [(kg moisture)/(kg dry air)],RH [dimensionless],"
        "Va [m³/(kg dry air)],Vm [m³/(kg dry air)],Da [(kg dry air)/m³],Dm [(kg dry air)/m³],"
        "Ha [kJ/(kg dry air)],Hm [kJ/(kg dry air)],Sa [kJ/(kg dry air·K)],Sm [kJ/(kg dry air·K)]",
        false, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->layout.combination, Combination::TdbRHP);
    EXPECT_EQ(header->layout.system, UnitSystem::SI);
    EXPECT_EQ(header->columnCount, 16u);
    // Counted from zero, Tdb is column 2, RH column 7 and P column 5. Twb, Tdp and W are present
    // as well, yet do not count as surplus inputs in a point list.
    EXPECT_EQ(header->columnOf, (std::array<std::size_t, 3>{2, 7, 5}));
    std::array<double, 3> values{};
    // The first field, "SI", is not a number. The row is still accepted, since only the columns in
    // columnOf have to parse.
    ASSERT_TRUE(ParseBatchRow("SI,1,20,13.8,9.3,1.01325,0.0073,0.5,0.84,0.85,1.2,1.19,20.1,38.6,0.07,0.14",
                              *header, values, error))
        << error;
    // The row keeps RH as written, 0.5; the factor of 100 is applied later, in ToSolverUnits.
    EXPECT_EQ(values, (std::array<double, 3>{20.0, 0.5, 1.01325}));
    EXPECT_EQ(ToSolverUnits(header->layout, values)[1], 50.0); // RH in percent for the solver

    // Without RH the list's W is the second input, with the unit text of the list.
    const auto w = ParseBatchHeader(
        "point,Tdb [°F],W [(lb moisture)/(lb dry air)],P [psi],Hm [Btu/(lb dry air)]", false, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->layout.combination, Combination::TdbWP);
    EXPECT_EQ(w->layout.system, UnitSystem::English);
}

// A header separated by semicolons: the rows may use the decimal comma.
TEST(BatchInput, SemicolonsAndDecimalCommas) {
    std::string error;
    const auto header = ParseBatchHeader("Tdb[C];RH[%];P[bar]", false, error);
    ASSERT_TRUE(header) << error;
    // The separator is found once from the header and kept there, so that ParseBatchRow splits the
    // rows in the same way.
    EXPECT_EQ(header->separator, ';');
    std::array<double, 3> values{};
    // With semicolons between fields "20,5" can be read as 20.5, and a decimal point in the same
    // row is accepted too.
    ASSERT_TRUE(ParseBatchRow("20,5; 50;1.01325", *header, values, error)) << error;
    EXPECT_EQ(values, (std::array<double, 3>{20.5, 50.0, 1.01325}));
    // "20,5,1" has two commas, so it is no number; the commas are not taken as digit grouping.
    EXPECT_FALSE(ParseBatchRow("20,5,1;50;1", *header, values, error));
    EXPECT_NE(error.find("',' or '.' decimal point"), std::string::npos) << error;
}

TEST(BatchInput, RowValuesInSolverOrder) {
    std::string error;
    const auto header = ParseBatchHeader("P[bar],Tdb[C],RH[%]", false, error);
    ASSERT_TRUE(header);
    std::array<double, 3> values{};
    ASSERT_TRUE(ParseBatchRow("1.01325, 20, 50", *header, values, error)) << error;
    // The row is in the order P, Tdb, RH of the header, while the result is in the order Tdb, RH,
    // P.
    EXPECT_EQ(values, (std::array<double, 3>{20.0, 50.0, 1.01325}));

    EXPECT_FALSE(ParseBatchRow("1.01325,20", *header, values, error));
    EXPECT_NE(error.find("expected 3 fields"), std::string::npos);
    // An empty field gets its own message, distinct from a text that is not a number.
    EXPECT_FALSE(ParseBatchRow("1.01325,,50", *header, values, error));
    EXPECT_EQ(error, "Tdb: the value is missing");
    EXPECT_FALSE(ParseBatchRow("1.01325,20,fifty", *header, values, error));
    EXPECT_NE(error.find("RH: \"fifty\" is not a number"), std::string::npos);
    // The carriage return of a CRLF line counts as blank, so an empty line in such a file is
    // recognised.
    EXPECT_TRUE(IsBlankLine(" \r"));
}
