// Air-conditioning processes between states of moist air at one total pressure: mixing of two
// streams, sensible heating and cooling, the cooling and dehumidifying coil, adiabatic
// (evaporative) humidification, steam humidification, and the load between two states.
//
// Everything is SI: temperatures in K, pressures in MPa, RH and the bypass factor as fractions,
// humidity ratios in kg water per kg dry air, enthalpies in kJ per kg dry air (of water: kJ per kg
// water), dry-air mass flows in kg/s, volume flows in m³/s, heat rates in kW. States are SI
// records as the solvers give them.
//
// The balances are per kg of dry air, which passes every process unchanged:
//   water:  ṁa·W_in + ṁw,in = ṁa·W_out + ṁw,out
//   energy: ṁa·h_in + ṁw,in·hw,in + Q = ṁa·h_out + ṁw,out·hw,out
// with the enthalpies of the real-gas formulation (h of the moist air, hw of the liquid water or
// steam), so that they close to the solvers' own precision.
//
// Sensible and latent parts of a heat rate follow one path between the two states: a change of
// dry-bulb temperature at the drier of the two humidity ratios (sensible), and a change of
// humidity ratio at the dry-bulb temperature of the wetter state (latent). The state on the way,
// (Tdb of the wetter state, W of the drier), is always unsaturated, so the split is defined for
// every pair of states; the coil's latent part also carries the enthalpy the condensate takes away.
#pragma once

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"

#include <array>
#include <limits>
#include <string>

/// The six processes.
enum class ProcessKind {
    Mixing,      ///< two streams A and B mixed adiabatically
    Sensible,    ///< heating or cooling at constant W
    Coil,        ///< cooling and dehumidifying coil
    Evaporative, ///< adiabatic humidification along the entering wet bulb
    Steam,       ///< steam humidification
    Load,        ///< the heat and water rates between two states at one flow
};

/// How the process's leaving state is given.
enum class ProcessMode {
    None,         ///< mixing and load: fixed by the states and flows
    ToTdb,        ///< sensible: value1 = leaving Tdb, K
    ByHeatRate,   ///< sensible: value1 = heat rate to the air, kW (negative for cooling)
    LeavingTdbRH, ///< coil: value1 = leaving Tdb, K; value2 = leaving RH, fraction
    LeavingTdbW,  ///< coil: value1 = leaving Tdb, K; value2 = leaving W, kg/kg
    AdpBf,        ///< coil: value1 = apparatus dew point, K; value2 = bypass factor, fraction
    ToRH,         ///< evaporative, steam: value1 = leaving RH, fraction
    ByEfficiency, ///< evaporative: value1 = saturation efficiency, fraction
    ToW,          ///< steam: value1 = leaving W, kg/kg
};

/// How the steam of a steam humidifier is given.
enum class SteamSupply {
    SaturatedAtPressure, ///< steamValue = the steam's pressure, MPa (saturated vapour)
    GivenEnthalpy,       ///< steamValue = the steam's specific enthalpy, kJ/kg
};

/// An air flow: the dry-air mass flow, or the volume flow of moist air at the state it belongs to.
struct AirFlow {
    enum Kind { DryAirMass, Volume };
    Kind kind = DryAirMass;
    double value = 0.0; ///< kg/s dry air, or m³/s at the state
};

/// Everything a process is computed from.
struct ProcessInput {
    ProcessKind kind = ProcessKind::Load;
    ProcessMode mode = ProcessMode::None;
    MoistAirProperties entering; ///< stream A of mixing, the entering state of the others (SI)
    MoistAirProperties other;    ///< stream B of mixing, the second state of a load (SI)
    AirFlow flow;                ///< of the entering state
    AirFlow otherFlow;           ///< of stream B (mixing only)
    double value1 = 0.0;         ///< see ProcessMode
    double value2 = 0.0;
    SteamSupply steam = SteamSupply::SaturatedAtPressure;
    double steamValue = 0.0; ///< MPa or kJ/kg, see SteamSupply
};

/// The largest dry-air flow a process takes, kg/s: far beyond any plant (the largest air handlers
/// move some hundred kg/s), and small enough that heat rates and mixed flows stay finite numbers.
inline constexpr double kMaxDryAirFlow = 1e6;

/// Why a process has no result. Each names the limit it hit (the texts are the quantities layer's).
enum class ProcessError {
    None,
    StateNotComputed,        ///< a given state lacks W, h or v (out of range): detail 0 = entering, 1 = other
    DifferentPressures,      ///< given = P of the entering state, limit = P of the other, MPa
    FlowNotPositive,         ///< given = the flow (detail 0 = entering, 1 = other)
    FlowTooLarge,            ///< given = the dry-air flow, limit = kMaxDryAirFlow, kg/s (detail as above)
    MixtureFog,              ///< given = W of the mix, limit = h of the mix
    AdpLineInFog,            ///< given = ADP, limit = BF: the mix of ADP and entering air is fog
    TdbOutOfRange,           ///< given = the leaving or ADP temperature, K
    BelowDewPoint,           ///< given = leaving Tdb, limit = entering Tdp, K
    HeatRateBelowDewPoint,   ///< given = the heat rate, limit = the rate that reaches the dew point, kW
    HeatRateOutOfRange,      ///< given = the heat rate, kW: the leaving state leaves the domain
    CoilNotColder,           ///< given = leaving Tdb, limit = entering Tdb, K
    CoilWetter,              ///< given = leaving W, limit = entering W, kg/kg
    LeavingSupersaturated,   ///< given = leaving W, limit = Ws at the leaving Tdb, kg/kg
    CondensateFreezes,       ///< given = leaving Tdb or ADP (detail 1), limit = 273.15 K
    CoilHasNoAdp,            ///< the line through the entering and leaving states never meets saturation
    AdpAboveDewPoint,        ///< given = ADP, limit = entering Tdp, K
    BypassOutOfRange,        ///< given = the bypass factor
    RHOutOfRange,            ///< given = the target RH, fraction
    RHBelowEntering,         ///< given = the target RH, limit = the entering RH, fraction
    EfficiencyOutOfRange,    ///< given = the saturation efficiency
    WetBulbFreezes,          ///< given = entering Twb, limit = 273.15 K
    WOutOfRange,             ///< given = the target W
    WBelowEntering,          ///< given = the target W, limit = the entering W
    SteamPressureOutOfRange, ///< given = steam pressure, MPa; lo/hi the range
    SteamEnthalpyOutOfRange, ///< given = steam enthalpy, kJ/kg; lo/hi the range
    SteamBelowAirPressure,   ///< given = steam pressure, limit = the air's pressure, MPa
    RHNotReachable,          ///< given = the target RH, limit = the RH reached at the domain's edge
    NoLeavingState,          ///< the leaving state could not be evaluated (domain's edge)
};

/// The failure of a process: what was given and the limit it hit, both SI.
struct ProcessFailure {
    ProcessError error = ProcessError::None;
    double given = 0.0;
    double limit = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    int detail = 0;
};

inline constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

/// A process's result. Figures that do not belong to the process are kNoFigure (NaN).
struct ProcessResult {
    bool ok = false;
    ProcessFailure failure;
    MoistAirProperties leaving;           ///< the leaving (mixed) state, SI
    MoistAirProperties adp;               ///< coil: the saturated state at the ADP (zeros when none)
    double dryAirFlow = kNoFigure;        ///< leaving dry-air mass flow, kg/s
    double leavingVolumeFlow = kNoFigure; ///< at the leaving state, m³/s
    double fractionA = kNoFigure;         ///< mixing: dry-air mass fraction of stream A
    double totalHeat = kNoFigure;         ///< kW; to the air (heating, load), removed (coil)
    double sensibleHeat = kNoFigure;      ///< kW, same sign convention
    double latentHeat = kNoFigure;        ///< kW, same sign convention
    double shr = kNoFigure;               ///< sensible / total
    double waterFlow = kNoFigure;         ///< kg/s: condensate (coil), water or steam added, load's rate
    double waterEnthalpy =
        kNoFigure;           ///< kJ/kg of that water (condensate at leaving Tdb, spray water at Twb, steam)
    double adpK = kNoFigure; ///< coil: apparatus dew point, K
    double bypassFactor = kNoFigure;      ///< coil
    double temperatureChange = kNoFigure; ///< leaving minus entering Tdb, K
};

/// Computes a process. Never throws; on failure ok is false and failure says why.
ProcessResult RunProcess(MoistAirCalculator& calculator, const ProcessInput& input);

/// The dry-air mass flow of a flow at a state (kg/s), or NaN when the state has no volume.
double DryAirFlowOf(const AirFlow& flow, const MoistAirProperties& state);
