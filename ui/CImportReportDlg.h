// After File > Import States found rows that failed: each with its line number and message, and
// whether to add the good rows.
#pragma once

#include "ui/StateImport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class CImportReportDlg : public QDialog {
    Q_OBJECT
public:
    CImportReportDlg(const StateImport& import, const QString& fileName, QWidget* parent = nullptr);

    QLabel* m_summary = nullptr;
    QPlainTextEdit* m_failures = nullptr;
    QPushButton* m_add = nullptr; ///< null when no row was good
};
