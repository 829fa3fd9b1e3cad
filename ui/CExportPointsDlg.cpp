/*
 * Builds a dialog with three groups of choices and turns the checked ones into the settings for
 * the CSV writer. The constructor creates the buttons, passes them through Group() so that each
 * group is exclusive by itself, then checks the defaults. Once the dialog is accepted, the frame
 * calls Style(). No file is touched here.
 */
#include "ui/CExportPointsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Adding a widget to the box's layout also makes the box its parent, so radio buttons of different
// boxes stop excluding each other. Only radio buttons join the button group: a check box in that
// exclusive group would uncheck the chosen radio button.
QGroupBox* Group(const QString& title, std::initializer_list<QWidget*> widgets, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* buttons = new QButtonGroup(box);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
        if (auto* radio = qobject_cast<QRadioButton*>(widget))
            buttons->addButton(radio);
    }
    return box;
}

} // namespace

CExportPointsDlg::CExportPointsDlg(const QString& currentList, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Points"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_currentList = new QRadioButton(QStringLiteral("The &current list (%1)").arg(currentList), this);
    m_bothLists = new QRadioButton(QStringLiteral("&Both lists, one section each"), this);
    m_fullPrecision = new QRadioButton(QStringLiteral("&Full precision (17 significant digits)"), this);
    m_tableDigits = new QRadioButton(QStringLiteral("As the &table shows them (6 significant digits)"), this);
    m_decimalPoint = new QRadioButton(QStringLiteral("Decimal &point, fields separated by commas"), this);
    m_decimalComma = new QRadioButton(QStringLiteral("Decimal co&mma, fields separated by semicolons"), this);
    m_byteOrderMark = new QCheckBox(
        QStringLiteral("Start with a b&yte-order mark (for spreadsheet programs that need one)"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group(QStringLiteral("Points"), {m_currentList, m_bothLists}, this));
    layout->addWidget(Group(QStringLiteral("Numbers"), {m_fullPrecision, m_tableDigits}, this));
    layout->addWidget(
        Group(QStringLiteral("Format (UTF-8)"), {m_decimalPoint, m_decimalComma, m_byteOrderMark}, this));
    // Checked once each is in its own group: until then all six are one exclusive set.
    m_currentList->setChecked(true);
    m_fullPrecision->setChecked(true);
    m_decimalPoint->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Export..."));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The dialog holds the current list only as label text, so the caller must pass the same list it
// named in the constructor.
quantities::PointListCsvStyle CExportPointsDlg::Style(bool english) const {
    quantities::PointListCsvStyle style;
    style.digits = m_fullPrecision->isChecked() ? 17 : 6;
    style.decimalComma = m_decimalComma->isChecked();
    style.byteOrderMark = m_byteOrderMark->isChecked();
    const bool both = m_bothLists->isChecked();
    // At least one list is chosen whatever is checked. With "current list" and english = true, si
    // is false and english true; with "both lists", both are true and the argument has no effect.
    style.si = both || !english;
    style.english = both || english;
    return style;
}
