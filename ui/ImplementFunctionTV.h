// The input combinations of the main page. Each object knows how its two inputs are labelled,
// which units each offers, and how to turn the page's three inputs into a solver call.
#pragma once

#include "engine/MoistAirProperties.h"

class CPageMainProperties;
class QComboBox;

class ImplementFunctionTV {
public:
    explicit ImplementFunctionTV(CPageMainProperties* page) : m_page(page) {}
    virtual ~ImplementFunctionTV() = default;
    ImplementFunctionTV(const ImplementFunctionTV&) = delete;
    ImplementFunctionTV& operator=(const ImplementFunctionTV&) = delete;

    /// The function becomes current: labels "&1. …" and "&2. …", unit lists refilled.
    virtual void Activate();
    /// Refills both unit lists for the page's unit system and selects their first entries.
    virtual void FillUnitCombos();
    /// Reads the page's inputs, converts them to the solver's units (K, MPa; English as typed)
    /// and solves into `record`. Returns 0 on success (also for a state out of range), else the
    /// number (1, 2, 3) of the offending input.
    virtual int Calculate(MoistAirProperties& record) = 0;

    int LastResult() const { return m_lastResult; }

protected:
    virtual void SetFirstLabel() = 0;
    virtual void SetSecondLabel() = 0;
    virtual void FillFirstUnitCombo() = 0;
    virtual void FillSecondUnitCombo() = 0;

    // Helpers for the subclasses.
    void SetLabel(int labelId, int stringId);
    /// SI: "°C" and "K"; English: "°F".
    void FillTemperatureUnits(QComboBox* combo);
    /// First or second input (1 or 2) as a temperature for the solver: °C to K in SI when the
    /// unit list shows °C; K and °F as typed.
    double TemperatureInput(int which) const;
    double InputValue(int which) const; ///< 1, 2 or 3 as typed
    /// The pressure for the solver: bar to MPa in SI when the list shows bar; MPa and psi as typed;
    /// an altitude (m or ft) as the standard atmosphere's pressure there, in MPa or psi.
    double PressureInput() const;
    bool IsEnglish() const;

    CPageMainProperties* m_page; ///< owner (not owned)
    int m_lastResult = 0;        ///< result code of the last solver call
};

/// Dry-bulb temperature, relative humidity (%) and pressure.
class ImplementFuncTdbRHP : public ImplementFunctionTV {
public:
    using ImplementFunctionTV::ImplementFunctionTV;
    int Calculate(MoistAirProperties& record) override;

protected:
    void SetFirstLabel() override;
    void SetSecondLabel() override;
    void FillFirstUnitCombo() override;
    void FillSecondUnitCombo() override;
};

/// Dry-bulb temperature, wet-bulb temperature and pressure.
class ImplementFuncTdbTwbP : public ImplementFunctionTV {
public:
    using ImplementFunctionTV::ImplementFunctionTV;
    int Calculate(MoistAirProperties& record) override;

protected:
    void SetFirstLabel() override;
    void SetSecondLabel() override;
    void FillFirstUnitCombo() override;
    void FillSecondUnitCombo() override;
};

/// Dry-bulb temperature, dew-point temperature and pressure.
class ImplementFuncTdbTdpP : public ImplementFunctionTV {
public:
    using ImplementFunctionTV::ImplementFunctionTV;
    int Calculate(MoistAirProperties& record) override;

protected:
    void SetFirstLabel() override;
    void SetSecondLabel() override;
    void FillFirstUnitCombo() override;
    void FillSecondUnitCombo() override;
};

/// Dry-bulb temperature, humidity ratio (kg/kg or lb/lb, the same number) and pressure.
class ImplementFuncTdbWP : public ImplementFunctionTV {
public:
    using ImplementFunctionTV::ImplementFunctionTV;
    int Calculate(MoistAirProperties& record) override;

protected:
    void SetFirstLabel() override;
    void SetSecondLabel() override;
    void FillFirstUnitCombo() override;
    void FillSecondUnitCombo() override;
};
