// File > Export Points: which list, how many digits, and the CSV flavour (decimal point and
// commas, or decimal comma and semicolons; a byte-order mark only on request).
#pragma once

#include "quantities/Output.h"

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

class CExportPointsDlg : public QDialog {
    Q_OBJECT
public:
    /// `currentList` names the list of the current tab ("SI Unit results").
    CExportPointsDlg(const QString& currentList, QWidget* parent = nullptr);

    /// The choices as the writer takes them; `english` tells which list the current one is.
    quantities::PointListCsvStyle Style(bool english) const;

    QRadioButton* m_currentList = nullptr;
    QRadioButton* m_bothLists = nullptr;
    QRadioButton* m_fullPrecision = nullptr;
    QRadioButton* m_tableDigits = nullptr;
    QRadioButton* m_decimalPoint = nullptr;
    QRadioButton* m_decimalComma = nullptr;
    QCheckBox* m_byteOrderMark = nullptr;
};
