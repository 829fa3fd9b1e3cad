// Inputs of tavrel-calc: names, units, the combination they select, conversion and messages.
#include "quantities/StateInput.h"
#include "engine/UnitConversion.h"
#include "quantities/BatchInput.h"
#include "quantities/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

using namespace quantities;

namespace {

// Drops the error text and returns an empty optional for a refused combination, so callers assert
// the result before they use it.
std::optional<InputLayout> Layout(std::vector<InputColumn> columns, bool english = false) {
    std::string error;
    return MakeInputLayout(columns, english, error);
}

// The counterpart for refusals: it expects the layout to fail and hands back the message. If the
// layout were accepted, the expectation would fail here, in the helper.
std::string LayoutError(std::vector<InputColumn> columns, bool english = false) {
    std::string error;
    EXPECT_FALSE(MakeInputLayout(columns, english, error));
    return error;
}

} // namespace

TEST(NumberText, ParsesWholeFiniteNumbersOnly) {
    // The result is an optional; compared with a plain number, an empty one is unequal, so a
    // refused text fails the check as well.
    EXPECT_EQ(ParseNumber("20"), 20.0);
    // Blanks around the number are allowed, blanks alone are not, as the list below shows.
    EXPECT_EQ(ParseNumber(" -5.5 "), -5.5);
    EXPECT_EQ(ParseNumber("+1e-3"), 0.001);
    EXPECT_EQ(ParseNumber("1.01325"), 1.01325);
    // Texts that C's strtod would accept at least in part are refused as well: nan, inf, the
    // hexadecimal 0x10, 20x with its tail, and 1e999, which overflows a double. 1,5 is refused
    // because the decimal comma is handled by the batch rows and not here.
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
    // The number takes the longest valid start of the text. In 1e5Pa the e belongs to the number,
    // but in 2e no digits follow it, so the number is 2 and the unit is e. A blank between number
    // and unit is dropped, and a missing unit is an empty text and no error.
    for (const Case& c : {Case{"20C", 20.0, "C"}, Case{"-5.5 °C", -5.5, "°C"}, Case{"50%", 50.0, "%"},
                          Case{"1.01325bar", 1.01325, "bar"}, Case{"1e5Pa", 1e5, "Pa"},
                          Case{"0.0073", 0.0073, ""}, Case{"2e", 2.0, "e"}}) {
        double v = 0.0;
        // A view into the text passed in; the cases are string literals, so it stays valid for the
        // comparison.
        std::string_view unit;
        ASSERT_TRUE(SplitNumberAndUnit(c.text, v, unit)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
    double v = 0.0;
    std::string_view unit;
    // The text must start with a number: neither a leading unit, nor nan, nor an empty text is
    // split.
    EXPECT_FALSE(SplitNumberAndUnit("C20", v, unit));
    EXPECT_FALSE(SplitNumberAndUnit("nanC", v, unit));
    EXPECT_FALSE(SplitNumberAndUnit("", v, unit));
}

TEST(NumberText, FormatsLikePercentG) {
    // As with %g, trailing zeros and a bare decimal point are dropped.
    EXPECT_EQ(FormatNumber(20.0, 6), "20");
    EXPECT_EQ(FormatNumber(1.01325, 6), "1.01325");
    // %g switches to an exponent below 1e-4, and the exponent has at least two digits.
    EXPECT_EQ(FormatNumber(0.00001, 6), "1e-05");
    // Seven digits before the decimal point do not fit into a precision of 6, so the exponent form
    // is used and the last digit is rounded.
    EXPECT_EQ(FormatNumber(1234567.0, 6), "1.23457e+06");
    // 17 digits show the stored double, which lies slightly below 293.15.
    EXPECT_EQ(FormatNumber(293.15, 17), "293.14999999999998");
    EXPECT_EQ(FormatNumber(-1000000.0, 6), "-1e+06");
    // 17 significant digits read back as the same double.
    const double x = 0.1 + 0.2;
    EXPECT_EQ(ParseNumber(FormatNumber(x, 17)), x);
    // The shortest form stops at the digits needed, where 17 digits would give
    // 0.10000000000000001.
    EXPECT_EQ(FormatShortest(0.1), "0.1");
}

// The quick exact path of FormatNumber against snprintf's "%.<digits>g" (which std::to_chars
// matches): random bit patterns, random significands at every scale of the quick path and
// around it, and values whose digits round at a tie or carry into the next power of ten.
TEST(NumberText, FormatsLikeSnprintfAtEveryPrecision) {
    // The seed is fixed and the standard defines the sequence of this generator, so a failure
    // comes back with the same values on the next run.
    std::mt19937_64 random(20261218);
    // An assertion inside the lambda leaves only the lambda, so the loops go on to the remaining
    // values.
    auto expectSame = [](double v, int digits) {
        // Large enough for 17 digits with sign, point and a three-digit exponent, which take 24
        // characters.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", digits, v);
        ASSERT_EQ(FormatNumber(v, digits), expected) << digits;
    };
    // With one digit 2.5 is an exact tie and goes to the even digit, 2, while 9.5 carries into the
    // next power of ten and becomes 1e+01. 0.125 is a tie at two digits. The values near 4.5e15
    // and 9e15 lie at the edge of what a double holds with a half or a unit step, and 5e-324 is
    // the smallest positive double.
    for (double v : {0.1,
                     0.5,
                     1.5,
                     2.5,
                     0.125,
                     0.95,
                     9.5,
                     99.5,
                     1e-6,
                     9.9999999999999995e-7,
                     1e-5,
                     1e15,
                     1e16,
                     4503599627370495.5,
                     4503599627370496.0,
                     9007199254740991.0,
                     273.15,
                     -253.15,
                     5e-324,
                     2.2250738585072014e-308,
                     1e22,
                     1e300})
        for (int digits = 1; digits <= 17; ++digits)
            expectSame(v, digits);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double v = 0.0;
        // The loop alternates between two kinds of value: even rounds take any bit pattern, odd
        // rounds stay in a limited range of scales.
        if (i % 2 == 0) {
            // Copies the bits, since reading an integer through a double pointer would be
            // undefined. Patterns that are infinite or NaN are skipped in the next step.
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
        } else {
            // The shift leaves 53 bits, as many as a double holds exactly. ldexp then scales by a
            // power of two from 2^0 down to 2^-149 without rounding.
            v = std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(random() % 150));
        }
        expectSame(v, 17);
        // The remainder is 0 to 16, so the precision runs from 1 to 17.
        expectSame(v, 1 + static_cast<int>(random() % 17));
    }
}
TEST(StateInput, NamesIgnoreCaseAndUnknownNamesAreRejected) {
    EXPECT_EQ(InputKindFromName("Tdb"), InputKind::Tdb);
    EXPECT_EQ(InputKindFromName("tdb"), InputKind::Tdb);
    EXPECT_EQ(InputKindFromName("rh"), InputKind::RH);
    EXPECT_EQ(InputKindFromName("p"), InputKind::P);
    EXPECT_FALSE(InputKindFromName("Tbd"));
    EXPECT_EQ(InputKindFromName("H"), InputKind::h);
    EXPECT_EQ(InputKindFromName("v"), InputKind::v);
    // Hm is the symbol of an output property and not the name of an input; the input is called h.
    EXPECT_FALSE(InputKindFromName("Hm"));
    // The order of this list is visible to users, because the message for a missing input lists
    // the names in the same order.
    EXPECT_EQ(InputNameList(), "Tdb, Twb, Tdp, RH, W, h, s, v, P");
}

TEST(StateInput, UnitsPerInput) {
    struct Case {
        InputKind kind;
        const char* text;
        std::optional<InputUnit> unit;
    };
    // An empty optional marks a unit that must be refused. W may stand without a unit and is then
    // a plain ratio, but Tdb and RH without a unit are refused. For the pressure, bar and MPa are
    // accepted while Pa and kPa are not. The lower-case k shows that case is ignored for Kelvin.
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
        // Both sides are optionals, so one comparison covers the accepted unit and the refusal.
        EXPECT_EQ(ParseInputUnit(c.kind, c.text, error), c.unit) << InputName(c.kind) << " " << c.text;
        if (!c.unit) { // the message lists what the input takes
            EXPECT_NE(error.find(ValidUnitsText(c.kind)), std::string::npos) << error;
        }
    }
}

TEST(StateInput, LayoutSelectsCombinationInSolverOrder) {
    // The columns are given as P, RH, Tdb on purpose, to show that the layout sorts them.
    const auto rh = Layout({{InputKind::P, InputUnit::Bar},
                            {InputKind::RH, InputUnit::Percent},
                            {InputKind::Tdb, InputUnit::Celsius}});
    ASSERT_TRUE(rh);
    // Compares pointers: the layout refers to an entry of the solver table and holds no copy of
    // it.
    EXPECT_EQ(rh->solver, FindSolver(InputKind::Tdb, InputKind::RH));
    EXPECT_EQ(rh->system, UnitSystem::SI);
    // The solver takes its values by position, so the order first, second, pressure must hold
    // however the user arranged them.
    EXPECT_EQ(rh->inputs[0].kind, InputKind::Tdb);
    EXPECT_EQ(rh->inputs[1].kind, InputKind::RH);
    EXPECT_EQ(rh->inputs[2].kind, InputKind::P);

    struct Case {
        InputKind second;
        InputUnit unit;
        const char* solver;
    };
    // The solver names spell h and v in capitals, as in TdbHP and TdbVP.
    for (const Case& c :
         {Case{InputKind::Twb, InputUnit::Kelvin, "TdbTwbP"},
          Case{InputKind::Tdp, InputUnit::Celsius, "TdbTdpP"}, Case{InputKind::W, InputUnit::Ratio, "TdbWP"},
          Case{InputKind::h, InputUnit::KJPerKg, "TdbHP"}, Case{InputKind::v, InputUnit::M3PerKg, "TdbVP"}}) {
        const auto layout =
            Layout({{InputKind::Tdb, InputUnit::Kelvin}, {c.second, c.unit}, {InputKind::P, InputUnit::MPa}});
        ASSERT_TRUE(layout);
        // Converted to std::string so that the characters are compared and not the addresses.
        EXPECT_EQ(std::string(layout->solver->name), c.solver);
    }
    // Any pair of the state's quantities, in any order, goes to its solver in the solver's order.
    for (const SolverInfo& solver : kSolvers) {
        // Picks a unit that suits the quantity. The choices are metric or, like percent, tied to
        // no system, because together with bar an English unit would be refused as a mix.
        const auto unitOf = [](InputKind k) {
            switch (k) {
            case InputKind::RH:
                return InputUnit::Percent;
            case InputKind::W:
                return InputUnit::KgPerKg;
            case InputKind::h:
                return InputUnit::KJPerKg;
            case InputKind::s:
                return InputUnit::KJPerKgK;
            case InputKind::v:
                return InputUnit::M3PerKg;
            // Covers the kinds without a case of their own, which are the temperatures.
            default:
                return InputUnit::Celsius;
            }
        };
        // Given backwards, with P first and the solver's first quantity last, so a layout that
        // kept the column order would fail.
        const auto layout = Layout({{InputKind::P, InputUnit::Bar},
                                    {solver.second, unitOf(solver.second)},
                                    {solver.first, unitOf(solver.first)}});
        ASSERT_TRUE(layout) << solver.name;
        // The address has to match the very entry of the loop; finding another solver would fail
        // even if it took the same quantities.
        EXPECT_EQ(layout->solver, &solver);
        EXPECT_EQ(layout->inputs[0].kind, solver.first);
        EXPECT_EQ(layout->inputs[1].kind, solver.second);
        EXPECT_EQ(layout->inputs[2].kind, InputKind::P);
    }
}

// The dew point and the humidity ratio both give only the water content: no state.
TEST(StateInput, DewPointWithHumidityRatioIsRefused) {
    // The units agree and the number of inputs is right, so the pair itself is the only thing left
    // to refuse.
    const std::string error = LayoutError({{InputKind::Tdp, InputUnit::Celsius},
                                           {InputKind::W, InputUnit::KgPerKg},
                                           {InputKind::P, InputUnit::Bar}});
    EXPECT_NE(error.find("Tdp and W both give only the water content of the air"), std::string::npos)
        << error;
    EXPECT_NE(error.find("do not fix the state"), std::string::npos) << error;
}

TEST(StateInput, UnitSystemFollowsUnitsAndMixingIsAnError) {
    // Percent belongs to no system, so °F and psi decide.
    const auto english = Layout({{InputKind::Tdb, InputUnit::Fahrenheit},
                                 {InputKind::RH, InputUnit::Percent},
                                 {InputKind::P, InputUnit::Psi}});
    ASSERT_TRUE(english);
    EXPECT_EQ(english->system, UnitSystem::English);
    // The flag asks for English units and the units agree with it. W as a ratio takes no side.
    const auto flagged = Layout({{InputKind::Tdb, InputUnit::Fahrenheit},
                                 {InputKind::W, InputUnit::Ratio},
                                 {InputKind::P, InputUnit::Psi}},
                                true);
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->system, UnitSystem::English);

    // °F points to English and bar to SI; percent does not count for either.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Fahrenheit},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::P, InputUnit::Bar}})
                  .find("units of two systems"),
              std::string::npos);
    // Humidity ratio has the same number in lb/lb as in kg/kg, yet naming the pounds still counts
    // as an English unit and clashes with °C and bar.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::W, InputUnit::LbPerLb},
                           {InputKind::P, InputUnit::Bar}})
                  .find("units of two systems"),
              std::string::npos);
    // The units agree among themselves here, but contradict the flag; the message therefore names
    // the option.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::P, InputUnit::Bar}},
                          true)
                  .find("--english"),
              std::string::npos);
}

TEST(StateInput, MissingDuplicateAndSurplusInputs) {
    // The pressure does not count towards the two state quantities, so one of them is still
    // missing.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius}, {InputKind::P, InputUnit::Bar}})
                  .find("one more of Tdb, Twb, Tdp, RH, W, h, s, v"),
              std::string::npos);
    EXPECT_NE(LayoutError({{InputKind::RH, InputUnit::Percent}, {InputKind::P, InputUnit::Bar}}).find("Tdb"),
              std::string::npos);
    // The other way round: the pair is complete and the pressure is missing.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius}, {InputKind::RH, InputUnit::Percent}})
                  .find("P (the total pressure)"),
              std::string::npos);
    // The same quantity in two different units is still a duplicate. The message says so, although
    // four columns could also be reported as too many.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::Tdb, InputUnit::Kelvin},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::P, InputUnit::Bar}})
                  .find("Tdb is given twice"),
              std::string::npos);
    // Each of the three is valid by itself, so the message names all of them and leaves the choice
    // to the user.
    EXPECT_NE(LayoutError({{InputKind::Tdb, InputUnit::Celsius},
                           {InputKind::RH, InputUnit::Percent},
                           {InputKind::Twb, InputUnit::Celsius},
                           {InputKind::P, InputUnit::Bar}})
                  .find("Tdb, RH and Twb are all given: give exactly two of"),
              std::string::npos);
}

TEST(StateInput, ConvertsAsTheInputPageDoes) {
    const auto si = Layout({{InputKind::Tdb, InputUnit::Celsius},
                            {InputKind::Twb, InputUnit::Celsius},
                            {InputKind::P, InputUnit::Bar}});
    ASSERT_TRUE(si);
    // The values are in the layout's order and in the user's units; the result is in the same
    // order in the solver's units.
    const auto x = ToSolverUnits(*si, {20.0, 15.0, 1.0});
    // The expected values repeat the conversion as written, so they match to the last bit.
    EXPECT_EQ(x[0], 20.0 + 273.15);
    EXPECT_EQ(x[1], 15.0 + 273.15);
    EXPECT_EQ(x[2], 1.0 / 10.0);
    // The bounds as written reach the solver as the bounds: −100 °C as 173.15 K (the double sum
    // −100 + 273.15 lies one unit in the last place below it), 200 °C as 473.15 K.
    EXPECT_EQ(ToSolverUnits(*si, {-100.0, -100.0, 1.0})[0], 173.15);
    // The wet bulb temperature is moved onto the bound in the same way as the dry bulb.
    EXPECT_EQ(ToSolverUnits(*si, {-100.0, -100.0, 1.0})[1], 173.15);
    EXPECT_EQ(ToSolverUnits(*si, {200.0, 0.0, 50.0})[0], 473.15);
    // 50 bar and 0.00001 bar are the limits of the pressure range as the messages state it. They
    // have to arrive as exactly 5 MPa and 0.000001 MPa, since a result one unit in the last place
    // outside would be refused.
    EXPECT_EQ(ToSolverUnits(*si, {20.0, 0.0, 50.0})[2], 5.0);
    EXPECT_EQ(ToSolverUnits(*si, {20.0, 0.0, 0.00001})[2], 0.000001);
    // Only a few units in the last place: a value really outside stays outside.
    EXPECT_LT(ToSolverUnits(*si, {-100.000001, 0.0, 1.0})[0], 173.15);

    const auto kelvin = Layout({{InputKind::Tdb, InputUnit::Kelvin},
                                {InputKind::RH, InputUnit::Percent},
                                {InputKind::P, InputUnit::MPa}});
    // K, percent and MPa are already the solver's units, so the values pass through unchanged.
    EXPECT_EQ(ToSolverUnits(*kelvin, {293.15, 50.0, 0.101325}),
              (std::array<double, 3>{293.15, 50.0, 0.101325}));

    // English values are converted as the solvers convert them; 392 °F, which converts one unit
    // in the last place above 473.15 K, reaches the solver as 473.15 K.
    const auto english = Layout({{InputKind::Tdb, InputUnit::Fahrenheit},
                                 {InputKind::Tdp, InputUnit::Fahrenheit},
                                 {InputKind::P, InputUnit::Psi}});
    // The expectation is built from the conversion functions themselves, which keeps an exact
    // comparison possible.
    EXPECT_EQ(ToSolverUnits(*english, {68.0, 50.0, 14.7}),
              (std::array<double, 3>{units::FahrenheitToKelvin(68.0), units::FahrenheitToKelvin(50.0),
                                     units::PsiToMPa(14.7)}));
    // Establishes the premise of the next check: the plain conversion of 392 °F does land above
    // the bound.
    EXPECT_GT(units::FahrenheitToKelvin(392.0), 473.15);
    EXPECT_EQ(ToSolverUnits(*english, {392.0, -148.0, 14.7})[0], 473.15);
    // -148 °F is -100 °C, the lower bound, and has to arrive as exactly 173.15 K.
    EXPECT_EQ(ToSolverUnits(*english, {392.0, -148.0, 14.7})[1], 173.15);
    const auto properties = Layout({{InputKind::h, InputUnit::BtuPerLb},
                                    {InputKind::v, InputUnit::Ft3PerLb},
                                    {InputKind::P, InputUnit::Psi}});
    ASSERT_TRUE(properties);
    // 20 Btu/lb become 46.52 kJ/kg and 13.5 ft³/lb become 0.842778 m³/kg.
    EXPECT_EQ(ToSolverUnits(*properties, {20.0, 13.5, 14.7}),
              (std::array<double, 3>{20.0 * 2.326, 13.5 * 0.062428, units::PsiToMPa(14.7)}));
}

TEST(StateInput, ErrorMessagesUseThePageTextsAndNameTheInput) {
    MoistAirCalculator calculator;
    const auto layout = Layout({{InputKind::Tdb, InputUnit::Celsius},
                                {InputKind::Twb, InputUnit::Celsius},
                                {InputKind::P, InputUnit::Bar}});
    ASSERT_TRUE(layout);
    // The last argument is the position of the refused input, counted from 1 in the solver's
    // order. The values are passed as the user wrote them, so the message can repeat 250 °C and
    // not its value in K.
    const std::string first = InputErrorMessage(calculator, *layout, {250.0, 20.0, 1.0}, 1);
    // A search backwards from position 0 can match only at the start, so this checks how the
    // message begins.
    EXPECT_EQ(first.rfind("The first argument is out of the range! Tdb = 250 °C", 0), 0u) << first;
    EXPECT_NE(first.find("-100 to 200 °C"), std::string::npos);
    // 25 °C lies within the general temperature range; it is refused because the wet bulb cannot
    // exceed the Tdb of 20 °C.
    const std::string second = InputErrorMessage(calculator, *layout, {20.0, 25.0, 1.0}, 2);
    EXPECT_EQ(second.rfind("The second argument is out of the range! Twb = 25 °C", 0), 0u) << second;
    EXPECT_NE(second.find("at most Tdb"), std::string::npos);
    // The upper limit is 50 bar, so 60 is outside.
    const std::string third = InputErrorMessage(calculator, *layout, {20.0, 15.0, 60.0}, 3);
    EXPECT_EQ(third.rfind("The third argument is out of the range! P = 60 bar", 0), 0u) << third;
    EXPECT_NE(third.find("0.00001 to 50 bar"), std::string::npos);

    // Just outside a bound as written is outside; the bound itself is inside (it is converted onto it).
    EXPECT_NE(InputErrorMessage(calculator, *layout, {-100.5, -110.0, 1.0}, 1).find("-100 to 200 °C"),
              std::string::npos);

    const auto rh = Layout({{InputKind::Tdb, InputUnit::Kelvin},
                            {InputKind::RH, InputUnit::Percent},
                            {InputKind::P, InputUnit::MPa}});
    EXPECT_NE(InputErrorMessage(calculator, *rh, {300.0, 120.0, 0.1}, 2)
                  .find("RH = 120%: the valid range is 0 to 100 %"),
              std::string::npos);
    // h, s and v: the range the domain reaches at the pressure, in the input's unit.
    const auto wh = Layout({{InputKind::W, InputUnit::LbPerLb},
                            {InputKind::h, InputUnit::BtuPerLb},
                            {InputKind::P, InputUnit::Psi}});
    ASSERT_TRUE(wh);
    // 1e12 is far beyond any state, so the message gives the whole range that h reaches at this
    // pressure and does not mention W.
    const std::string h = InputErrorMessage(calculator, *wh, {0.01, 1e12, 14.7}, 2);
    EXPECT_EQ(h.rfind("The second argument is out of the range! h = 1e+12 Btu/lb: the valid range is ", 0),
              0u)
        << h;
    EXPECT_NE(h.find("Btu/lb at this pressure"), std::string::npos) << h;
    // A pair that no state has, each input within its range: both are named.
    const std::string pair = InputErrorMessage(calculator, *wh, {0.01, 5.0, 14.7}, 2);
    // 5 Btu/lb can be reached at this pressure, but not together with W = 0.01. The message
    // repeats both values and then gives the range of h for the given W.
    EXPECT_EQ(
        pair.rfind("The second argument is out of the range! h = 5 Btu/lb: no state of moist air has both "
                   "W = 0.01 lb/lb and h = 5 Btu/lb at P = 14.7 psi; with W = 0.01 lb/lb the states at this "
                   "pressure have h from ",
                   0),
        0u)
        << pair;
    // The second search starts at the range, because the unit already occurs earlier in the
    // message and would match there.
    EXPECT_NE(pair.find(" Btu/lb", pair.find("have h from")), std::string::npos) << pair;
    // The range that fits along a wet-bulb line: the line from dry air to saturation at Twb.
    const auto twbH = Layout({{InputKind::Twb, InputUnit::Celsius},
                              {InputKind::h, InputUnit::KJPerKg},
                              {InputKind::P, InputUnit::Bar}});
    ASSERT_TRUE(twbH);
    // 50 kJ/kg lies below the narrow range of h that states with this wet bulb can have, 56.315 to
    // 57.5531.
    const std::string fit = InputErrorMessage(calculator, *twbH, {20.0, 50.0, 1.01325}, 2);
    EXPECT_NE(fit.find("no state of moist air has both Twb = 20 °C and h = 50 kJ/kg at P = 1.01325 bar; with "
                       "Twb = 20 °C the states at this pressure have h from 56.315 to 57.5531 kJ/kg"),
              std::string::npos)
        << fit;
    // A negative bound takes the minus sign U+2212.
    const auto tdbH = Layout({{InputKind::Tdb, InputUnit::Celsius},
                              {InputKind::h, InputUnit::KJPerKg},
                              {InputKind::P, InputUnit::Bar}});
    ASSERT_TRUE(tdbH);
    const std::string minus = InputErrorMessage(calculator, *tdbH, {-50.0, -80.0, 1.01325}, 2);
    EXPECT_NE(minus.find("have h from \u221250.289 to \u221250.2305 kJ/kg"), std::string::npos) << minus;
    const auto twb = Layout({{InputKind::Twb, InputUnit::Celsius},
                             {InputKind::RH, InputUnit::Percent},
                             {InputKind::P, InputUnit::Bar}});
    ASSERT_TRUE(twb);
    // At 1.01325 bar the wet bulb temperature is limited near the boiling point, so 120 °C is
    // refused although it lies within -100 to 200 °C.
    const std::string boiling = InputErrorMessage(calculator, *twb, {120.0, 50.0, 1.01325}, 1);
    EXPECT_NE(boiling.find("Twb = 120 °C (the wet-bulb temperature): no state of moist air"),
              std::string::npos)
        << boiling;
    // The search text stops after two decimals and leaves further digits open.
    EXPECT_NE(boiling.find("at most 99.97"), std::string::npos) << boiling;
}

TEST(BatchInput, SplitsCsvFields) {
    EXPECT_EQ(SplitCsvLine("20,50,1.01325"), (std::vector<std::string>{"20", "50", "1.01325"}));
    // Blanks around a field are dropped, and so is the carriage return left over from a Windows
    // line end.
    EXPECT_EQ(SplitCsvLine(" 20 , 50 ,1\r"), (std::vector<std::string>{"20", "50", "1"}));
    // Inside quotes a comma is part of the field, and two quotes stand for one. CsvField writes
    // fields in this form.
    EXPECT_EQ(SplitCsvLine("\"20\",\"a,b\",\"say \"\"x\"\"\""),
              (std::vector<std::string>{"20", "a,b", "say \"x\""}));
    // An empty field keeps its place; if it were dropped, the later values would move into the
    // wrong columns.
    EXPECT_EQ(SplitCsvLine("1,,3"), (std::vector<std::string>{"1", "", "3"}));
    // An empty line is one empty field and not zero fields.
    EXPECT_EQ(SplitCsvLine(""), (std::vector<std::string>{""}));
}

TEST(BatchInput, HeaderNamesInputsWithUnits) {
    std::string error;
    const auto header = ParseBatchHeader("P[bar],Tdb[C],RH[%]", false, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(std::string(header->layout.solver->name), "TdbRHP");
    EXPECT_EQ(header->columnCount, 3u);
    // columnOf[i] is the column of the solver's input i: Tdb stands in column 1, RH in column 2
    // and P in column 0.
    EXPECT_EQ(header->columnOf, (std::array<std::size_t, 3>{1, 2, 0}));

    // The text starts with the three bytes of a UTF-8 byte order mark and ends with a carriage
    // return. Both have to go, or the first name and the last unit would not be recognised; blanks
    // around names and units are accepted too.
    const auto english = ParseBatchHeader("\xEF\xBB\xBFTdb[F], Twb [F] ,P[psi]\r", false, error);
    ASSERT_TRUE(english) << error;
    EXPECT_EQ(english->layout.system, UnitSystem::English);
    EXPECT_EQ(std::string(english->layout.solver->name), "TdbTwbP");

    // W is the input that may come without brackets, as a plain ratio.
    const auto w = ParseBatchHeader("Tdb[K],W,P[MPa]", false, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(std::string(w->layout.solver->name), "TdbWP");

    // Every pair, with the units of h, s and v in brackets.
    for (const auto& [text, solver, system] :
         {std::tuple{"Twb[C],h[kJ/kg],P[bar]", "TwbHP", UnitSystem::SI},
          std::tuple{"RH[%],v[ft3/lb],P[psi]", "RHVP", UnitSystem::English},
          std::tuple{"s[kJ/kgK],h[kJ/kg],P[MPa]", "HSP", UnitSystem::SI},
          std::tuple{"P[psi],s[Btu/lbF],W", "WSP", UnitSystem::English},
          std::tuple{"Tdp[F],v[ft3/lb],P[psi]", "TdpVP", UnitSystem::English}}) {
        // The names in the header may stand in either order: s before h still selects HSP, and the
        // pressure may come first.
        const auto parsed = ParseBatchHeader(text, false, error);
        ASSERT_TRUE(parsed) << text << ": " << error;
        EXPECT_EQ(std::string(parsed->layout.solver->name), solver) << text;
        EXPECT_EQ(parsed->layout.system, system) << text;
    }
    // The rule that Tdp and W do not fix a state holds for headers as well.
    EXPECT_FALSE(ParseBatchHeader("Tdp[C],W,P[bar]", false, error));
    EXPECT_NE(error.find("only the water content"), std::string::npos) << error;

    struct Bad {
        const char* header;
        const char* says;
    };
    // An ordinary header may not carry extra columns: id is refused as unknown. A header that
    // starts like an exported point list is different: Va is passed over there, and the refusal is
    // for the input that is missing.
    for (const Bad& bad :
         {Bad{"Tdb,RH[%],P[bar]", "the unit is missing"}, Bad{"Tdb[C],RH[%],P[atm]", "unknown unit"},
          Bad{"Tdb[C],Hm[kJ/kg],P[bar]", "unknown input \"Hm\""},
          Bad{"Tdb[C],RH[%],P[bar],id", "unknown input \"id\""}, Bad{"Tdb[C],RH[%]", "missing input"},
          Bad{"Tdb[C],RH[%],P[psi]", "units of two systems"}, Bad{"Tdb[C,RH[%],P[bar]", "brackets"},
          Bad{"Tdb[C]\tRH[%]\tP[bar]", "separate the columns with commas"},
          Bad{"list,point,Tdb [°C],Va [m³/(kg dry air)],P [bar]", "missing input"}}) {
        EXPECT_FALSE(ParseBatchHeader(bad.header, false, error)) << bad.header;
        // All cases share one string, so each refusal has to leave its own message in it.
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
    EXPECT_EQ(std::string(header->layout.solver->name), "TdbRHP");
    EXPECT_EQ(header->layout.system, UnitSystem::SI);
    EXPECT_EQ(header->columnCount, 16u);
    // Counted from 0, Tdb is column 2, RH column 7 and P column 5.
    EXPECT_EQ(header->columnOf, (std::array<std::size_t, 3>{2, 7, 5}));
    std::array<double, 3> values{};
    // The first field is the text SI. It does no harm, because only the three columns named in
    // columnOf are read as numbers.
    ASSERT_TRUE(ParseBatchRow("SI,1,20,13.8,9.3,1.01325,0.0073,0.5,0.84,0.85,1.2,1.19,20.1,38.6,0.07,0.14",
                              *header, values, error))
        << error;
    // The row gives the values as written, with RH still a fraction; ToSolverUnits makes 50
    // percent out of 0.5.
    EXPECT_EQ(values, (std::array<double, 3>{20.0, 0.5, 1.01325}));
    EXPECT_EQ(ToSolverUnits(header->layout, values)[1], 50.0); // RH in percent for the solver

    // Without RH the list's W is the second input, with the unit text of the list.
    const auto w = ParseBatchHeader(
        "point,Tdb [°F],W [(lb moisture)/(lb dry air)],P [psi],Hm [Btu/(lb dry air)]", false, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(std::string(w->layout.solver->name), "TdbWP");
    // °F, psi and the pounds in the unit text of W all point to the same system.
    EXPECT_EQ(w->layout.system, UnitSystem::English);
}

// A header separated by semicolons: the rows may use the decimal comma.
TEST(BatchInput, SemicolonsAndDecimalCommas) {
    std::string error;
    const auto header = ParseBatchHeader("Tdb[C];RH[%];P[bar]", false, error);
    ASSERT_TRUE(header) << error;
    // The separator found in the header is stored with it, because the rows are split with the
    // same character.
    EXPECT_EQ(header->separator, ';');
    std::array<double, 3> values{};
    // With semicolons between the fields the comma in 20,5 can only be a decimal comma. The point
    // in 1.01325 is still accepted in the same row.
    ASSERT_TRUE(ParseBatchRow("20,5; 50;1.01325", *header, values, error)) << error;
    EXPECT_EQ(values, (std::array<double, 3>{20.5, 50.0, 1.01325}));
    // The row has its three fields, but 20,5,1 contains two commas and is no number.
    EXPECT_FALSE(ParseBatchRow("20,5,1;50;1", *header, values, error));
    EXPECT_NE(error.find("',' or '.' decimal point"), std::string::npos) << error;
}

TEST(BatchInput, RowValuesInSolverOrder) {
    std::string error;
    const auto header = ParseBatchHeader("P[bar],Tdb[C],RH[%]", false, error);
    ASSERT_TRUE(header);
    std::array<double, 3> values{};
    ASSERT_TRUE(ParseBatchRow("1.01325, 20, 50", *header, values, error)) << error;
    // The row is in the order of the columns, P first; the result is in the order of the solver, P
    // last.
    EXPECT_EQ(values, (std::array<double, 3>{20.0, 50.0, 1.01325}));

    // The number of fields is checked against the header, so a short row is refused and not filled
    // up.
    EXPECT_FALSE(ParseBatchRow("1.01325,20", *header, values, error));
    EXPECT_NE(error.find("expected 3 fields"), std::string::npos);
    EXPECT_FALSE(ParseBatchRow("1.01325,,50", *header, values, error));
    // An empty field is reported as missing under the name of its input and is not read as 0.
    EXPECT_EQ(error, "Tdb: the value is missing");
    EXPECT_FALSE(ParseBatchRow("1.01325,20,fifty", *header, values, error));
    // The message repeats the text it could not read and names the input, so the user can find the
    // field.
    EXPECT_NE(error.find("RH: \"fifty\" is not a number"), std::string::npos);
    // A line holding only blanks and a carriage return counts as blank.
    EXPECT_TRUE(IsBlankLine(" \r"));
}
