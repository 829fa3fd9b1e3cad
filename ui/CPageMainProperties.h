// The main input page: the unit system, the input combination, three inputs, Calculate, and the
// table of the 35 properties of the last result. Every successful result also becomes a point of
// the document.
#pragma once

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "ui/CPropertyViewPage.h"
#include "ui/ImplementFunctionTV.h"
#include "ui/TVGridDisplayHandler.h"

#include <QColor>
#include <functional>
#include <memory>
#include <vector>

class CGridCtrl;
class CNumericEdit;
class CTavrelDoc;

class CPageMainProperties : public CPropertyViewPage {
    Q_OBJECT
public:
    CPageMainProperties();
    ~CPageMainProperties() override;

    /// The page as after a new document: function 1, SI, empty inputs and value column.
    void ResetInputs();
    /// Widens the table's last column to the grid's client width.
    void FitResultGrid();

    // Handlers of the page's controls.
    void OnUnitsSI();
    void OnUnitsEnglish();
    void OnSelchangeFunction();
    void OnCalculate();

    /// "Enter input data!" and the focus on the first input without a number (empty, or a lone
    /// "-", "." or "-."); false then.
    bool CheckInputs();
    /// A short note in the status bar of the page's main window (none without one).
    void ShowStatusNote(const QString& text);
    /// The note shown when a calculated state has a saturation pressure at Tdb above P.
    static QString SaturationAboveP();
    /// The status note of a state whose Tdb lies where air cannot be saturated at its P.
    static QString AboveSaturation();
    /// SI: "bar", "MPa"; English: "psi"; then in both "m (altitude)" and "ft (altitude)"; the
    /// first selected.
    void FillPressureUnits();
    /// The pressure list's entries that take an altitude instead of a pressure.
    static QString AltitudeMetresUnit() { return QStringLiteral("m (altitude)"); }
    static QString AltitudeFeetUnit() { return QStringLiteral("ft (altitude)"); }
    /// The selected pressure unit is an altitude (m or ft).
    bool PressureIsAltitude() const;
    /// The third input's label: "&3. Pressure [P]:", or "&3. Altitude [Z]:" for an altitude unit.
    void UpdatePressureLabel();
    /// The pressure unit list's tooltip: the standard-atmosphere formula and its range.
    static QString AltitudeToolTip();

    /// Puts a point's state into the inputs as the function (Tdb, RH, P), in the point's unit
    /// system (Tdb in °C or °F, RH in %, P in bar or psi), ready for Calculate. False, with a
    /// message, when the point lacks one of the three values.
    bool RecallPoint(const MoistAirProperties& record, bool english);
    /// Shows a state (in English units when `english`) in the property table, as a result held,
    /// without adding a point: a recalled point, the leaving state of a process.
    void ShowState(const MoistAirProperties& record, bool english);
    /// The inputs as typed, for the point they make: "function (Tdb, RH, P): 20 °C, 50 %, 1 bar".
    QString InputsText() const;

    CGridCtrl* ResultGrid() const;
    CNumericEdit* Input(int which) const; ///< 1, 2 or 3 (pressure)
    /// Index of the current function's entry in the function list.
    int CurrentFunctionIndex() const { return m_currentIndex; }

    /// Runs a command for the page's keys (print, save, copy, accelerators): through the first
    /// CCommandBinder found as a direct child of the page's ancestors (the main window's, which
    /// routes view, document, frame, application), else through the host view and its document.
    /// Returns whether a handler ran.
    bool IssueCommand(int commandId);

    /// Accelerators of the main window; then the release of P, S or C runs Print, Save or Copy.
    bool PreTranslateKey(QKeyEvent* event) override;

    bool m_isSI = true;                 ///< unit system of the inputs and of the value column
    bool m_hasResult = false;           ///< the value column shows a result
    MoistAirProperties m_siRecord;      ///< last result in SI units
    MoistAirProperties m_englishRecord; ///< last result in English units
    ImplementFunctionTV* m_currentFunction = nullptr;
    std::vector<std::unique_ptr<ImplementFunctionTV>> m_functions; ///< one per entry of the list
    MoistAirCalculator m_calculator;
    TVGridDisplayHandler m_gridHandler;
    QColor m_bandColours[2] = {QColor(255, 255, 220), QColor(220, 255, 255)};

protected:
    bool OnInitDialog() override;
    QWidget* CreateControl(const res::DialogItem& item, QWidget* parent) override;

private:
    void ShowResult();
    void ShowRecordInSystem();
    CTavrelDoc* Document() const;

    int m_currentIndex = 0;
    bool m_resultIsSI = true; // unit system in which the last result was computed
};
