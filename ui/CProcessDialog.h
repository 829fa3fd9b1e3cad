// The dialog of one air-conditioning process: its entering point(s) from the document by row,
// its flow and its target, and its figures computed live as the user types. OK adds the leaving
// point and the process to the document.
#pragma once

#include "engine/MoistAirCalculator.h"
#include "engine/Processes.h"

#include <QDialog>

#include <optional>

class CTavrelDoc;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

class CProcessDialog : public QDialog {
    Q_OBJECT
public:
    /// A dialog for `kind` over the document's points. english picks the English list at start
    /// (else SI); rowA and rowB (1-based, 0 for none) preselect the entering points.
    CProcessDialog(CTavrelDoc& doc, ProcessKind kind, bool english, int rowA, int rowB,
                   QWidget* parent = nullptr);

    /// Computes the process from the fields now; false (with Message() saying why) when it cannot.
    bool Recompute();
    /// The process as it stands (valid after a successful Recompute()).
    const ProcessInput& Input() const { return m_input; }
    const ProcessResult& Result() const { return m_result; }
    bool IsEnglish() const;
    int RowA() const;
    int RowB() const;
    /// The text under the figures: empty, or why there is no result.
    QString Message() const;

    /// Adds the leaving point (not for a load) and the process to the document in one step and
    /// tells the views. False when the fields give no result.
    bool Apply();

    // The fields, for tests.
    QComboBox* m_system = nullptr;
    QSpinBox* m_rowA = nullptr;
    QSpinBox* m_rowB = nullptr;
    QLabel* m_stateA = nullptr;
    QLabel* m_stateB = nullptr;
    QLineEdit* m_flowA = nullptr;
    QComboBox* m_flowUnitA = nullptr;
    QLineEdit* m_flowB = nullptr;
    QComboBox* m_flowUnitB = nullptr;
    QComboBox* m_mode = nullptr;
    QLineEdit* m_value1 = nullptr;
    QLineEdit* m_value2 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_unit1 = nullptr;
    QLabel* m_unit2 = nullptr;
    QComboBox* m_steamSupply = nullptr;
    QLineEdit* m_steamValue = nullptr;
    QLabel* m_steamUnit = nullptr;
    QLabel* m_steamLabel = nullptr;
    QTableWidget* m_figures = nullptr;
    QLabel* m_message = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

    void accept() override;

private:
    int PointCount() const;
    std::optional<MoistAirProperties> PointSI(int row) const;
    void UpdateSystem();
    void UpdateMode();
    void ShowState(QLabel* label, int row);
    void FillFlowUnits(QComboBox* combo);
    std::optional<AirFlow> Flow(QLineEdit* edit, QComboBox* unit, QString& error) const;
    ProcessMode Mode() const;

    CTavrelDoc& m_doc;
    ProcessKind m_kind;
    MoistAirCalculator m_calculator;
    ProcessInput m_input;
    ProcessResult m_result;
    bool m_ok = false;
    QString m_messageText;
};
