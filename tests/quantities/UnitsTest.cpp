// The unit table against the units' definitions (never against the table's own factors), the
// spellings it reads, and a state given in every unit against the same state in the default unit.
#include "quantities/Units.h"
#include "engine/MoistAirCalculator.h"
#include "quantities/Solve.h"
#include "quantities/StateArguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace quantities;

namespace {

bool Near(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

// Definitions, with their sources:
//  - pascal and its decimal multiples, bar = 100 kPa, mbar = hPa: SI Brochure (BIPM, 9th ed.), tables 5 and
//  8;
//  - 1 atm = 101.325 kPa; 1 inHg (0 °C) = 3,386.389 Pa; 1 psi = 6.894757293168 kPa: NIST SP 811 (2008),
//    appendix B.8;
//  - 1 lb = 0.45359237 kg exactly and 1 lb = 7,000 gr: International Yard and Pound Agreement (1959),
//    NIST Handbook 44 appendix C;
//  - 1 Btu(IT)/lb = 2.326 kJ/kg exactly, 1 Btu(IT)/(lb·°F) = 4.1868 kJ/(kg·K): NIST SP 811, B.8;
//  - 1 ft = 0.3048 m: the same agreement; T(K) = T(°C) + 273.15 = T(R) × 5/9 = (T(°F) + 459.67) × 5/9.
struct Definition {
    InputUnit unit;
    double value; // in the unit
    double
        si; // the same in the SI unit of the kind (K, fraction, kg/kg, MPa, kJ/kg, kJ/(kg·K), m³/kg, kg/m³)
    double relative;   // the agreement asked for
    const char* about; // why a tolerance wider than rounding
};

constexpr double kLb = 0.45359237;      // kg
constexpr double kFt3 = 0.028316846592; // m³ (0.3048³)
constexpr double kExact = 4e-16;        // a rounding or two of a double

const Definition kDefinitions[] = {
    {InputUnit::Celsius, 0.0, 273.15, kExact, ""},
    {InputUnit::Celsius, -100.0, 173.15, 1e-15, ""},
    {InputUnit::Kelvin, 293.15, 293.15, 0.0, ""},
    {InputUnit::Fahrenheit, 32.0, 273.15, kExact, ""},
    {InputUnit::Fahrenheit, 212.0, 373.15, kExact, ""},
    {InputUnit::Rankine, 491.67, 273.15, kExact, ""},
    {InputUnit::Percent, 50.0, 0.5, kExact, ""},
    {InputUnit::Fraction, 0.5, 0.5, 0.0, ""},
    {InputUnit::KgPerKg, 0.0073, 0.0073, 0.0, ""},
    {InputUnit::GPerKg, 7.3, 0.0073, kExact, ""},
    {InputUnit::LbPerLb, 0.0073, 0.0073, 0.0, ""},
    {InputUnit::GrPerLb, 7000.0, 1.0, 0.0, ""},
    {InputUnit::GrPerLb, 51.1, 51.1 / 7000.0, kExact, ""},
    {InputUnit::Pa, 101325.0, 0.101325, kExact, ""},
    {InputUnit::KPa, 101.325, 0.101325, kExact, ""},
    {InputUnit::HPa, 1013.25, 0.101325, kExact, ""},
    {InputUnit::Mbar, 1013.25, 0.101325, kExact, ""},
    {InputUnit::Bar, 1.01325, 0.101325, kExact, ""},
    {InputUnit::MPa, 0.101325, 0.101325, 0.0, ""},
    {InputUnit::Atm, 1.0, 0.101325, kExact, ""},
    {InputUnit::InHg, 1.0, 0.003386389, kExact, ""},
    {InputUnit::Psi, 1.0, 0.006894757293168, 7e-6, "the calculator's psi is 0.0068948 MPa, five figures"},
    {InputUnit::JPerKg, 2326.0, 2.326, kExact, ""},
    {InputUnit::KJPerKg, 38.6, 38.6, 0.0, ""},
    {InputUnit::BtuPerLb, 1.0, 2.326, kExact, ""},
    {InputUnit::JPerKgK, 140.0, 0.14, kExact, ""},
    {InputUnit::BtuPerLbF, 1.0, 4.1868, kExact, ""},
    {InputUnit::Ft3PerLb, 1.0, kFt3 / kLb, 1e-6, "the calculator's ft³/lb is 0.062428 m³/kg, five figures"},
    {InputUnit::LbPerFt3, 1.0, kLb / kFt3, 3e-5, "the calculator's lb/ft³ is 16.018 kg/m³, five figures"},
    {InputUnit::AltitudeFt, 1.0, 0.3048, kExact, ""},
};

TEST(Units, AgreeWithTheirDefinitions) {
    for (const Definition& d : kDefinitions) {
        SCOPED_TRACE(std::string(UnitOf(d.unit).symbol) + " " + std::to_string(d.value) + " " + d.about);
        EXPECT_TRUE(Near(ToSI(d.unit, d.value), d.si, d.relative)) << ToSI(d.unit, d.value) << " vs " << d.si;
        // Back from SI an offset scale (°F) loses digits to the subtraction of its offset.
        const double slack = 1e-15 * (std::fabs(d.value) + UnitOf(d.unit).offset);
        EXPECT_TRUE(Near(FromSI(d.unit, d.si), d.value, d.relative) ||
                    std::fabs(FromSI(d.unit, d.si) - d.value) <= slack)
            << FromSI(d.unit, d.si) << " vs " << d.value;
    }
    // The five figures the calculator fixes for psi, against the exact definition.
    EXPECT_EQ(ToSI(InputUnit::Psi, 1.0), 0.0068948);
    EXPECT_EQ(ToSI(InputUnit::BtuPerLb, 1.0), 2.326);
}

TEST(Units, EveryUnitIsDefinedRoundTripsAndIsFoundByEverySpelling) {
    std::set<InputUnit> defined;
    for (const Definition& d : kDefinitions)
        defined.insert(d.unit);
    for (const UnitInfo& u : kUnits) {
        SCOPED_TRACE(u.symbol);
        // Every unit a value can be read in is checked against a definition above (the altitude
        // in m, Ratio and One are the SI unit itself).
        if (u.kind != UnitKind::Dimensionless && u.unit != InputUnit::Ratio &&
            u.unit != InputUnit::AltitudeM && u.unit != InputUnit::KgPerM3 && u.unit != InputUnit::KJPerKgK &&
            u.unit != InputUnit::M3PerKg) {
            EXPECT_TRUE(defined.count(u.unit)) << "no definition for " << u.symbol;
        }
        for (double x : {-40.0, 0.0, 1.0, 20.0, 1013.25, 1e-6})
            EXPECT_LE(std::fabs(FromSI(u.unit, ToSI(u.unit, x)) - x), 1e-14 * (std::fabs(x) + u.offset)) << x;
        if (u.symbol[0] == '\0')
            continue;
        std::vector<const char*> spellings = {u.symbol, u.text};
        for (const char* alias : u.aliases)
            if (alias)
                spellings.push_back(alias);
        for (const char* spelling : spellings) {
            EXPECT_EQ(FindUnit(u.kind, spelling), u.unit) << spelling;
            std::string upper(spelling);
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(FindUnit(u.kind, " " + upper + " "), u.unit) << upper;
        }
    }
    EXPECT_FALSE(FindUnit(UnitKind::Pressure, "torr"));
    EXPECT_FALSE(FindUnit(UnitKind::Pressure, "C"));
    EXPECT_EQ(FindUnitOfAnyKind("C"), InputUnit::Celsius);
}

// The record of a state given as command-line arguments, in SI (an English result converted).
MoistAirProperties StateOf(const std::vector<std::string>& arguments) {
    std::array<double, 3> values{};
    std::string error;
    const auto layout = ParseStateArguments(std::span<const std::string>(arguments), false, values, error);
    EXPECT_TRUE(layout) << error;
    if (!layout)
        return {};
    MoistAirCalculator calculator;
    const StateResult result = SolveState(calculator, *layout, values);
    EXPECT_TRUE(result.ok) << result.error;
    MoistAirProperties r = result.record;
    if (layout->system == UnitSystem::English)
        calculator.ConvertEnglishToSI(r);
    return r;
}

TEST(Units, AStateInEveryUnitIsTheStateInTheDefaultUnit) {
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> inDefault;
        double relative;
    };
    // 101,325 Pa and 20 °C, 7.3 g/kg, 38.6 kJ/kg, ... in each unit, by the definitions above.
    const std::vector<Case> cases = {
        {{"Tdb=20C", "RH=50%", "P=101.325kPa"}, {"Tdb=20C", "RH=50%", "P=1.01325bar"}, 0.0},
        {{"Tdb=20C", "RH=50%", "P=1013.25hPa"}, {"Tdb=20C", "RH=50%", "P=1.01325bar"}, 0.0},
        {{"Tdb=20C", "RH=50%", "P=1013.25mbar"}, {"Tdb=20C", "RH=50%", "P=1.01325bar"}, 0.0},
        {{"Tdb=20C", "RH=50%", "P=101325Pa"}, {"Tdb=20C", "RH=50%", "P=1.01325bar"}, 0.0},
        {{"Tdb=20C", "RH=50%", "P=0.101325MPa"}, {"Tdb=20C", "RH=50%", "P=1.01325bar"}, 0.0},
        {{"Tdb=20C", "RH=50%", "P=1atm"}, {"Tdb=20C", "RH=50%", "P=1.01325bar"}, 1e-15},
        {{"Tdb=293.15K", "RH=50%", "P=1bar"}, {"Tdb=20C", "RH=50%", "P=1bar"}, 0.0},
        {{"Tdb=20C", "RH=0.5 1", "P=1bar"}, {"Tdb=20C", "RH=50%", "P=1bar"}, 0.0},
        {{"Tdb=20C", "W=7.3g/kg", "P=1bar"}, {"Tdb=20C", "W=0.0073kg/kg", "P=1bar"}, 1e-13},
        {{"Tdb=20C", "h=38600J/kg", "P=1bar"}, {"Tdb=20C", "h=38.6kJ/kg", "P=1bar"}, 1e-13},
        {{"Tdb=20C", "s=140J/kgK", "P=1bar"}, {"Tdb=20C", "s=0.14kJ/kgK", "P=1bar"}, 1e-12},
        // English: 68 °F = 527.67 R, 51.1 gr/lb = 0.0073 lb/lb; 1 atm in inHg by the definitions,
        // in psi by the calculator's psi.
        {{"Tdb=527.67R", "RH=50%", "P=14.696psi"}, {"Tdb=68F", "RH=50%", "P=14.696psi"}, 1e-13},
        {{"Tdb=68F", "W=51.1gr/lb", "P=14.696psi"}, {"Tdb=68F", "W=0.0073lb/lb", "P=14.696psi"}, 1e-13},
        {{"Tdb=68F", "RH=50%", "P=29.921252401894762inHg"}, {"Tdb=68F", "RH=50%", "P=1atm"}, 1e-13},
        {{"Tdb=68F", "RH=50%", "P=1atm"}, {"Tdb=68F", "RH=50%", "P=14.695857747867958psi"}, 1e-13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given[0] + " " + c.given[1] + " " + c.given[2]);
        const MoistAirProperties a = StateOf(c.given);
        const MoistAirProperties b = StateOf(c.inDefault);
        for (int i = 1; i <= kPropertyCount; ++i)
            EXPECT_TRUE(Near(a[i], b[i], c.relative))
                << PropertyAt(i).symbol << ": " << a[i] << " vs " << b[i];
    }
}

} // namespace
