// Coefficient tables of the Hyland & Wexler (1983) formulations for water substance and moist air
// (ASHRAE research project RP-216), from the two papers of ASHRAE Transactions 89(2A):
//   [H2O] R. W. Hyland, A. Wexler, "Formulations for the thermodynamic properties of the saturated
//         phases of H2O from 173.15 K to 473.15 K";
//   [AIR] R. W. Hyland, A. Wexler, "Formulations for the thermodynamic properties of dry air from
//         173.15 K to 473.15 K, and of saturated moist air from 173.15 K to 372.15 K, at pressures
//         to 5 MPa".
// Each table is deduced from its initialiser (std::to_array), and its size is checked, so a
// coefficient lost in transcription fails to compile instead of becoming a zero.
// Index i is the power of T (or of 1/T for the virial series) unless stated otherwise.
#pragma once

#include <array>

namespace hw {

// Molar gas constant in Pa·cm³/(mol·K); RT = kR·T.
inline constexpr double kR = 8314410.0;
// The same constant in J/(mol·K), formed as written: 8314410 · 1e-6.
inline constexpr double kRJoule = 8314410.0 * 1e-6;
// 1/101325 Pa: reference pressure of the ideal-gas entropies.
inline constexpr double kInvStandardAtmosphere = 9.869232667160129e-06;
// Molar mass of dry air, g/mol.
inline constexpr double kDryAirMolarMass = 28.9645;
// Gas constant of dry air, J/(kg·K): start value of the volume solver only.
inline constexpr double kDryAirGasConstant = 287.053;
// Molar mass of water times 1000: m³/kg × this = cm³/mol.
inline constexpr double kWaterMolarMassFactor = 18015.28;
// Gas constant of water vapour, kJ/(kg·K).
inline constexpr double kWaterVaporGasConstant = 0.46152;
// Ratio of the molar masses of water and dry air used in humidity ratios.
inline constexpr double kHumidityRatioFactor = 0.62198;

// --- Saturation pressure, ln p in Pa: [H2O]; the same equations and coefficients are eqs. 5 and 6
// of the ASHRAE Handbook—Fundamentals, chapter Psychrometrics ---
// Over ice: ln p = C1/T + Σ kIcePolynomial[i]·T^i + C7·ln T, with kIcePolynomial = C2…C6.
inline constexpr double kIceC1 = -5.6745359e3;
inline constexpr auto kIcePolynomial =
    std::to_array({6.3925247, -9.677843e-3, 6.2215701e-7, 2.0747825e-9, -9.484024e-13});
inline constexpr double kIceC7 = 4.1635019;
static_assert(kIcePolynomial.size() == 5);
// Over liquid water: ln p = C8/T + Σ kWaterPolynomial[i]·T^i + C13·ln T, with kWaterPolynomial = C9…C12.
inline constexpr double kWaterC8 = -5.8002206e3;
inline constexpr auto kWaterPolynomial =
    std::to_array({1.3914993, -4.8640239e-2, 4.1764768e-5, -1.4452093e-8});
inline constexpr double kWaterC13 = 6.5459673;
static_assert(kWaterPolynomial.size() == 4);

// --- Virial coefficients: Σ a[i]/T^i; B in cm³/mol, C in cm⁶/mol². Dry air (Baa, Caaa) and the
// air-water interaction coefficients (Baw, Caaw, Caww): [AIR] ---
inline constexpr auto kBaa = std::to_array({34.9568, -6687.72, -2101410.0, 92474600.0});
inline constexpr auto kCaaa = std::to_array({1259.75, -190905.0, 63246700.0});
inline constexpr auto kBaw = std::to_array({32.366097, -14113.8, -1244535.0, 0.0, -2348789000.0});
inline constexpr auto kCaaw =
    std::to_array({482.737, 105678.0, -65639400.0, 29444200000.0, -3193170000000.0});
// Caww = −10⁶ · exp(Σ kCawwExponent[i]/T^i).
inline constexpr auto kCawwExponent = std::to_array({-10.728876, 3478.02, -383383.0, 33406000.0});
static_assert(kBaa.size() == 4 && kCaaa.size() == 3 && kBaw.size() == 5 && kCaaw.size() == 5);
static_assert(kCawwExponent.size() == 4);
inline constexpr double kCawwScale = -1e6;

// Pressure-series coefficients of water vapour, [H2O]: B′ = b0 − b1·exp(bT/T) in 1/Pa,
// C′ = c0 − c1·exp(cT/T) in 1/Pa². The derivative factors are the products bT·b1 and cT·c1.
inline constexpr double kBPrime0 = 7e-9;
inline constexpr double kBPrime1 = 1.47184e-9;
inline constexpr double kBPrimeT = 1734.29;
inline constexpr double kBPrimeDT = 2.5525973936e-6;
inline constexpr double kCPrime0 = 1.04e-15;
inline constexpr double kCPrime1 = 3.35297e-18;
inline constexpr double kCPrimeT = 3645.09;
inline constexpr double kCPrimeDT = 1.22218774173e-14;

// --- Condensed phase: volumes [H2O]; the compressibilities as [AIR] uses them in the enhancement
// factor ---
// Specific volume of saturated liquid water, m³/kg: (n0 + n1·T) / Σ d[i]·T^i.
inline constexpr auto kWaterVolumeNumerator = std::to_array({-3.424442728, 0.01619785});
inline constexpr auto kWaterVolumeDenominator =
    std::to_array({-2403.360201, -1.40758895, 0.1068287657, -0.0002914492351, 3.73497936e-7, -2.1203787e-10});
static_assert(kWaterVolumeNumerator.size() == 2 && kWaterVolumeDenominator.size() == 6);
// Specific volume of ice, m³/kg.
inline constexpr auto kIceVolume = std::to_array({0.001070003, -2.49936e-8, 3.71611e-10});
static_assert(kIceVolume.size() == 3);
// Isothermal compressibility of liquid water, powers of t in °C, times 1e-11 1/Pa,
// divided by (1 + k·t); one fit for 0…100 °C and one for 100…200 °C.
inline constexpr auto kWaterCompressibilityLow =
    std::to_array({50.88496, 0.6163813, 0.001459187, 2.008438e-5, -5.847727e-8, 4.10411e-10});
inline constexpr double kWaterCompressibilityLowDenominator = 0.01967348;
inline constexpr auto kWaterCompressibilityHigh =
    std::to_array({50.884917, 0.62590623, 0.0013848668, 2.1603427e-5, -7.2087667e-8, 4.6545054e-10});
inline constexpr double kWaterCompressibilityHighDenominator = 0.019859983;
static_assert(kWaterCompressibilityLow.size() == 6 && kWaterCompressibilityHigh.size() == 6);
// Isothermal compressibility of ice, (a0 + a1·T)·1e-11 1/Pa.
inline constexpr auto kIceCompressibility = std::to_array({8.875, 0.0165});
static_assert(kIceCompressibility.size() == 2);

// --- Ideal-gas properties: [AIR] ---
// Dry air (the dry-air object): molar enthalpy J/mol; molar entropy at 101325 Pa J/(mol·K)
// without its 28.709015·ln T term.
inline constexpr auto kDryAirEnthalpy =
    std::to_array({-7907.8691, 28.709015, 0.0026431805, -1.0405863e-5, 1.866041e-8, -9.7843331e-12});
inline constexpr auto kDryAirEntropy =
    std::to_array({-161.75159, 0.0052863609, -1.5608795e-5, 2.4880547e-8, -1.2230416e-11});
inline constexpr double kDryAirEntropyLog = 28.709015;
static_assert(kDryAirEnthalpy.size() == 6 && kDryAirEntropy.size() == 5);

// The same dry-air terms as the moist-air object writes them (constant term apart).
inline constexpr auto kMoistDryAirEnthalpy =
    std::to_array({6.3290874, 28.709015, 0.0026431805, -1.0405863e-5, 1.866041e-8, -9.7843331e-12});
inline constexpr double kMoistDryAirEnthalpyOffset = -7914.1982;
inline constexpr auto kMoistDryAirEntropy =
    std::to_array({34.373874, 0.0052863609, -1.5608795e-5, 2.4880547e-8, -1.2230416e-11});
inline constexpr double kMoistDryAirEntropyLog = 28.709015;
inline constexpr double kMoistDryAirEntropyOffset = -196.125465;
static_assert(kMoistDryAirEnthalpy.size() == 6 && kMoistDryAirEntropy.size() == 5);
// Water vapour as an ideal gas in the mixture.
inline constexpr auto kMoistVaporEnthalpy =
    std::to_array({-0.005008, 32.491829, 0.0065576345, -2.6442147e-5, 5.1751789e-8, -3.1541624e-11});
inline constexpr double kMoistVaporEnthalpyOffset = 35994.17;
inline constexpr auto kMoistVaporEntropy =
    std::to_array({2.196603, 0.019743819, -7.0128225e-5, 1.4866252e-7, -1.4524437e-10, 5.5663583e-14});
inline constexpr double kMoistVaporEntropyLog = 32.284652;
inline constexpr double kMoistVaporEntropyOffset = -63.31449;
static_assert(kMoistVaporEnthalpy.size() == 6 && kMoistVaporEntropy.size() == 6);

// --- Saturated phases of water substance (kJ/kg, kJ/(kg·K)): [H2O] ---
inline constexpr auto kIceEnthalpy = std::to_array({-647.595, 0.274292, 0.002910583, 1.083437e-6});
inline constexpr double kIceEnthalpyPressure = 1.07e-6;
inline constexpr auto kIceEntropy = std::to_array({-4.470727, 0.00582109, 1.625155e-6});
inline constexpr double kIceEntropyLog = 0.274292;
static_assert(kIceEnthalpy.size() == 4 && kIceEntropy.size() == 3);

// α of the liquid-water enthalpy: kWaterAlphaLow up to 373.125 K, kWaterAlphaHigh above.
inline constexpr auto kWaterAlphaLow =
    std::to_array({-1141.138, 4.1930463, -8.134865e-5, 1.451133e-7, -1.00523e-10});
inline constexpr auto kWaterAlphaHigh =
    std::to_array({-1141.837121, 4.194325677, -6.908894163e-5, 1.05555302e-7, -7.111382234e-11});
static_assert(kWaterAlphaLow.size() == 5 && kWaterAlphaHigh.size() == 5);
// Liquid-water entropy, same pieces.
inline constexpr auto kWaterEntropyLow =
    std::to_array({-23.4707325, -0.0001177858, 1.501808e-7, -8.946646e-11});
inline constexpr double kWaterEntropyLowLog = 4.188095;
inline constexpr auto kWaterEntropyHigh =
    std::to_array({-23.500869, -0.00013817789, 1.58333e-7, -9.481843e-11});
inline constexpr double kWaterEntropyHighLog = 4.1943257;
static_assert(kWaterEntropyLow.size() == 4 && kWaterEntropyHigh.size() == 4);
// Piece boundaries of α and of the liquid entropy, K.
inline constexpr double kWaterPieceLow = 373.125;
inline constexpr double kWaterPieceHigh = 403.128;

// Saturated vapour.
inline constexpr auto kVaporEnthalpy =
    std::to_array({1997.98, 1.8035706, 0.00036400463, -1.4677622e-6, 2.8726608e-9, -1.7508262e-12});
inline constexpr auto kVaporEntropy =
    std::to_array({1.92703, 0.0010959485, -3.892708e-6, 8.2520238e-9, -8.0622878e-12, 3.0897984e-15});
inline constexpr double kVaporEntropyLog = 1.7920705;
static_assert(kVaporEnthalpy.size() == 6 && kVaporEntropy.size() == 6);

// --- Temperature bounds, K ---
inline constexpr double kLowestTemperature = 173.15;
inline constexpr double kTriplePoint = 273.16; // ice/liquid switch of the saturation pressure
inline constexpr double kHighestTemperature = 473.15;

// --- Total pressure bounds of the domain, MPa ---
inline constexpr double kLowestPressure = 0.000001;
inline constexpr double kHighestPressure = 5.0;

} // namespace hw
