/*
 * Shows which rows of an import failed and asks whether to add the rest. The constructor does all
 * the work from the finished import, and the result is the dialog's accept or reject: the points
 * are added by the caller, not here.
 */
#include "ui/CImportReportDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Enough lines to find the faults; a file failing throughout says so after these.
constexpr std::size_t kListedFailures = 1000;
} // namespace

CImportReportDlg::CImportReportDlg(const StateImport& import, const QString& fileName, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import States"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const long good = static_cast<long>(import.si.size() + import.english.size());
    const long failed = static_cast<long>(import.failures.size());

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    // The file name is filled in last, because a "%1" inside it would be taken for a placeholder
    // by a later arg().
    QString text = QStringLiteral("%1 of the %2 rows of %3 could not be calculated:")
                       .arg(failed)
                       .arg(import.rows)
                       .arg(fileName);
    m_summary->setText(text);

    m_failures = new QPlainTextEdit(this);
    m_failures->setReadOnly(true);
    m_failures->setLineWrapMode(QPlainTextEdit::WidgetWidth); // long messages stay readable
    QString list;
    for (std::size_t i = 0; i < import.failures.size() && i < kListedFailures; ++i) {
        const StateImport::Failure& f = import.failures[i];
        list += QStringLiteral("line %1: %2\n").arg(f.line).arg(QString::fromStdString(f.message));
    }
    // The test also keeps the unsigned subtraction from wrapping. With 1200 failures, 1000 are
    // listed and the last line says "(and 200 more)"; with exactly 1000 there is no such line.
    if (import.failures.size() > kListedFailures)
        list += QStringLiteral("(and %1 more)\n").arg(import.failures.size() - kListedFailures);
    m_failures->setPlainText(list);

    auto* question = new QLabel(this);
    question->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    if (good > 0) {
        question->setText(
            QStringLiteral("Add the %1 good row%2 as points? (Edit > Undo takes them out again.)")
                .arg(good)
                .arg(good == 1 ? QString() : QStringLiteral("s")));
        // The button exists only in this branch, so m_add stays null without good rows and users
        // of the pointer must check it.
        m_add = buttons->addButton(
            QStringLiteral("&Add %1 Point%2").arg(good).arg(good == 1 ? QString() : QStringLiteral("s")),
            QDialogButtonBox::AcceptRole);
        buttons->addButton(QDialogButtonBox::Cancel);
        m_add->setDefault(true);
    } else {
        question->setText(QStringLiteral("No row could be calculated: nothing is added."));
        // Close has the reject role, so without good rows no button here can accept the dialog.
        buttons->addButton(QDialogButtonBox::Close);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    // The stretch factor gives the failure list the extra height when the dialog grows.
    layout->addWidget(m_failures, 1);
    layout->addWidget(question);
    layout->addWidget(buttons);
    resize(560, 320);
}
