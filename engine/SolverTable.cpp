/*
 * Holds two constant tables, one of input quantities and one of solvers, and the lookups over
 * them. Both tables are addressed by position, so their row order is part of the contract: a
 * quantity's enumerator value or an entry number becomes an array index. A pair of inputs is
 * instead matched by searching the solver rows, and the result points into the table, so callers
 * don't own it. Range queries use a row's fixed limits where it has them and otherwise ask the
 * calculator.
 */
#include "engine/SolverTable.h"

#include "engine/UnitConversion.h"

#include <cmath>
#include <limits>

namespace {

// Marks a range that depends on pressure; NaN never compares equal, so it has to be detected with
// std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// A row out of enumerator order would make InputInfo return another quantity's units and limits.
const std::array<InputQuantityInfo, 9> kInputQuantities = {{
    {InputQuantity::Tdb, "Tdb", "Dry-bulb temperature", QuantityKind::Temperature, "K", "°F",
     hw::kLowestTemperature, hw::kHighestTemperature},
    {InputQuantity::Twb, "Twb", "Wet-bulb temperature", QuantityKind::Temperature, "K", "°F",
     hw::kLowestTemperature, hw::kHighestTemperature},
    {InputQuantity::Tdp, "Tdp", "Dew-point temperature", QuantityKind::Temperature, "K", "°F",
     hw::kLowestTemperature, hw::kHighestTemperature},
    {InputQuantity::RH, "RH", "Relative humidity", QuantityKind::Dimensionless, "%", "%", 0.0, 100.0},
    {InputQuantity::W, "W", "Humidity ratio", QuantityKind::Dimensionless, "kg/kg", "lb/lb", 0.0, 1.0},
    {InputQuantity::h, "h", "Enthalpy", QuantityKind::SpecificEnthalpy, "kJ/kg", "Btu/lb", kNaN, kNaN},
    {InputQuantity::s, "s", "Entropy", QuantityKind::SpecificEntropy, "kJ/(kg·K)", "Btu/(lb·°F)", kNaN, kNaN},
    {InputQuantity::v, "v", "Specific volume", QuantityKind::SpecificVolume, "m³/kg", "ft³/lb", kNaN, kNaN},
    {InputQuantity::P, "P", "Pressure", QuantityKind::Pressure, "MPa", "psi", hw::kLowestPressure,
     hw::kHighestPressure},
}};

// Builds the name and the member pointer from one token, so they cannot disagree: TdbRH gives
// "TdbRHP" and CalcTdbRHP.
#define TAVREL_SOLVER(entry, Name, Q1, Q2)                                                                   \
    SolverInfo {                                                                                             \
        entry, #Name "P", InputQuantity::Q1, InputQuantity::Q2, &MoistAirCalculator::Calc##Name##P           \
    }

// Eight quantities besides P make 28 pairs; leaving out Tdp with W gives 27. Entry n must stay at
// index n - 1 for SolverOfEntry.
const std::array<SolverInfo, 27> kSolvers = {{
    TAVREL_SOLVER(1, TdbRH, Tdb, RH), TAVREL_SOLVER(2, TdbTwb, Tdb, Twb), TAVREL_SOLVER(3, TdbTdp, Tdb, Tdp),
    TAVREL_SOLVER(4, TdbW, Tdb, W),   TAVREL_SOLVER(5, TdbH, Tdb, h),     TAVREL_SOLVER(6, TdbS, Tdb, s),
    TAVREL_SOLVER(7, TdbV, Tdb, v),   TAVREL_SOLVER(8, TwbTdp, Twb, Tdp), TAVREL_SOLVER(9, TwbRH, Twb, RH),
    TAVREL_SOLVER(10, TwbW, Twb, W),  TAVREL_SOLVER(11, TwbH, Twb, h),    TAVREL_SOLVER(12, TwbS, Twb, s),
    TAVREL_SOLVER(13, TwbV, Twb, v),  TAVREL_SOLVER(14, TdpRH, Tdp, RH),  TAVREL_SOLVER(15, RHW, RH, W),
    TAVREL_SOLVER(16, RHH, RH, h),    TAVREL_SOLVER(17, RHS, RH, s),      TAVREL_SOLVER(18, RHV, RH, v),
    TAVREL_SOLVER(19, WH, W, h),      TAVREL_SOLVER(20, WS, W, s),        TAVREL_SOLVER(21, WV, W, v),
    TAVREL_SOLVER(22, TdpH, Tdp, h),  TAVREL_SOLVER(23, TdpS, Tdp, s),    TAVREL_SOLVER(24, TdpV, Tdp, v),
    TAVREL_SOLVER(25, HS, h, s),      TAVREL_SOLVER(26, HV, h, v),        TAVREL_SOLVER(27, SV, s, v),
}};

#undef TAVREL_SOLVER

const InputQuantityInfo& InputInfo(InputQuantity q) {
    return kInputQuantities[static_cast<std::size_t>(q)];
}

// A match may be reversed: (RH, Tdb) finds entry 1, whose first input is Tdb, so values must be
// passed in the record's order.
const SolverInfo* FindSolver(InputQuantity a, InputQuantity b) {
    for (const SolverInfo& s : kSolvers)
        if ((s.first == a && s.second == b) || (s.first == b && s.second == a))
            return &s;
    return nullptr;
}

const SolverInfo* SolverOfEntry(int entry) {
    if (entry < 1 || entry > static_cast<int>(kSolvers.size()))
        return nullptr;
    // Entries count from 1, so entry 27 reads index 26.
    return &kSolvers[static_cast<std::size_t>(entry - 1)];
}

bool IsWaterContentPair(InputQuantity a, InputQuantity b) {
    return (a == InputQuantity::Tdp && b == InputQuantity::W) ||
           (a == InputQuantity::W && b == InputQuantity::Tdp);
}

bool InputRangeAt(MoistAirCalculator& calculator, InputQuantity q, double pMPa, double& lo, double& hi) {
    const InputQuantityInfo& info = InputInfo(q);
    // With fixed limits the pressure is not examined and the result is true.
    if (!std::isnan(info.lo)) {
        lo = info.lo;
        hi = info.hi;
        return true;
    }
    return calculator.ReachableRange(q, pMPa, lo, hi);
}

double EnglishInputToSI(InputQuantity q, double x) {
    switch (q) {
    case InputQuantity::Tdb:
    case InputQuantity::Twb:
    case InputQuantity::Tdp:
        // Fahrenheit has an offset as well as a scale, so a single factor would not do.
        return units::FahrenheitToKelvin(x);
    case InputQuantity::h:
        return x * units::kBtuPerLbToKJPerKg;
    case InputQuantity::s:
        return x * units::kBtuPerLbFToKJPerKgK;
    case InputQuantity::v:
        return x * units::kFt3PerLbToM3PerKg;
    case InputQuantity::P:
        return units::PsiToMPa(x);
    default:
        return x;
    }
}
