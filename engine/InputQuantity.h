// The quantities a state point can be given by: eight that fix the state two at a time, and the
// total pressure that every input combination takes as its third input.
#pragma once

enum class InputQuantity {
    Tdb, ///< dry-bulb temperature, K
    Twb, ///< wet-bulb temperature, K
    Tdp, ///< dew-point temperature, K
    RH,  ///< relative humidity, percent
    W,   ///< humidity ratio, kg water per kg dry air
    h,   ///< enthalpy of the moist air per kg dry air (the record's Hm), kJ/kg
    s,   ///< entropy of the moist air per kg dry air (Sm), kJ/(kg·K)
    v,   ///< specific volume of the moist air per kg dry air (Vm), m³/kg
    P,   ///< total pressure, MPa
};

/// A temperature: Tdb, Twb or Tdp.
constexpr bool IsTemperatureInput(InputQuantity q) {
    return q == InputQuantity::Tdb || q == InputQuantity::Twb || q == InputQuantity::Tdp;
}

/// A property of the moist air per kg dry air, whose reach depends on the pressure: h, s or v.
constexpr bool IsPropertyInput(InputQuantity q) {
    return q == InputQuantity::h || q == InputQuantity::s || q == InputQuantity::v;
}
