/*
 * A line edit that accepts only decimal numbers within set limits and converts them to and from
 * double without using the locale. Each edit by the user passes through the validator, which
 * normalises the text and asks IsTextValid; on a refusal it stores the reason in the edit, and
 * OnRejected then beeps and emits it. The limits live in the edit and the validator reads them
 * through a pointer, so a setter changes the limit first and then calls UpdateValidator.
 */
#include "platform/CNumericEdit.h"

#include <QApplication>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <string>

/// Accepts what a number may look like while it is typed: an optional minus sign, whole digits,
/// an optional point and decimal places, each within its limit. Never depends on the locale. A
/// comma is taken as the decimal separator and shown as the point; blanks and line ends around a
/// pasted number are dropped. Anything else that does not fit is refused as a whole (the edit
/// then keeps its previous text), so a key or a paste never turns into a different number.
class NumberValidator : public QValidator {
public:
    NumberValidator(const CNumericEdit* edit, QObject* parent) : QValidator(parent), m_edit(edit) {}
    State validate(QString& input, int& pos) const override {
        QString cleaned;
        cleaned.reserve(input.size());
        // The cursor moves left by one for each blank dropped before it. " 1,5" with pos 4 becomes
        // "1.5" with pos 3; replacing the comma leaves the length alone.
        int newPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar ch = input[i];
            if (ch.isSpace()) {
                if (i < pos)
                    --newPos;
                continue;
            }
            cleaned += ch == u',' ? QChar(u'.') : ch;
        }
        if (!m_edit->IsTextValid(cleaned)) {
            // The reason is written through a pointer to const, so m_lastRefusal has to stay
            // mutable. The input itself is left untouched on this path.
            m_edit->m_lastRefusal = m_edit->RefusalReason(cleaned);
            return Invalid;
        }
        input = cleaned;
        pos = std::max(0, newPos);
        // Unfinished texts such as "" or "-" count as Acceptable too, so QLineEdit still emits
        // returnPressed and editingFinished for them; HasNumber tells whether a digit is present.
        return Acceptable;
    }

private:
    const CNumericEdit* m_edit;
};

// At least one whole digit is always allowed and the decimal places never go below zero, as in the
// setters.
CNumericEdit::CNumericEdit(QWidget* parent, int maxWholeDigits, int maxDecimalPlaces)
    : QLineEdit(parent), m_maxWholeDigits(std::max(1, maxWholeDigits)),
      m_maxDecimalPlaces(std::max(0, maxDecimalPlaces)) {
    setValidator(new NumberValidator(this, this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::inputRejected, this, &CNumericEdit::OnRejected);
}

// When the validator caused the rejection, it has already stored the reason by the time this slot
// runs.
void CNumericEdit::OnRejected() {
    QApplication::beep();
    emit inputRefused(m_lastRefusal);
}

// The order of the tests matters: each one presumes that the earlier causes are ruled out, so the
// last return can only mean too many decimal places. It must be kept in step with IsTextValid.
QString CNumericEdit::RefusalReason(const QString& text) const {
    if (IsTextValid(text))
        return {};
    const qsizetype minus = text.indexOf(u'-');
    if (minus >= 0 && !m_negativeAllowed)
        return QStringLiteral("This input takes no negative numbers.");
    if (minus > 0 || text.count(u'-') > 1)
        return QStringLiteral("A minus sign goes only before the number.");
    if (text.count(u'.') > 1)
        return QStringLiteral("A number has only one decimal separator.");
    if (text.contains(u'.') && m_maxDecimalPlaces == 0)
        return QStringLiteral("This input takes whole numbers only.");
    for (const QChar ch : text)
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != u'-' && ch != u'.')
            return QStringLiteral("Only digits, one decimal point or comma and a leading minus sign "
                                  "can be entered here.");
    const qsizetype point = text.indexOf(u'.');
    // The sign is not a digit: "-1234" has size 5 and gives 4 whole digits.
    const qsizetype whole = (point < 0 ? text.size() : point) - (minus == 0 ? 1 : 0);
    if (whole > m_maxWholeDigits)
        return QStringLiteral("At most %1 digits before the decimal point.").arg(m_maxWholeDigits);
    return QStringLiteral("At most %1 decimal places.").arg(m_maxDecimalPlaces);
}

// Tells an entered zero from "", "-" or ".", for which GetValue also returns 0.
bool CNumericEdit::HasNumber() const {
    for (const QChar ch : text())
        if (ch >= u'0' && ch <= u'9')
            return true;
    return false;
}

void CNumericEdit::SetMaxWholeDigits(int digits) {
    m_maxWholeDigits = std::max(1, digits);
    UpdateValidator();
}

void CNumericEdit::SetMaxDecimalPlaces(int places) {
    m_maxDecimalPlaces = std::max(0, places);
    UpdateValidator();
}

void CNumericEdit::SetNegativeAllowed(bool allowed) {
    m_negativeAllowed = allowed;
    UpdateValidator();
}

void CNumericEdit::UpdateValidator() {
    // The validator reads the limits from this edit; re-setting it makes QLineEdit re-check.
    setValidator(validator());
}

// Reads sign, whole digits, point and decimals in turn, and accepts only if that consumes the
// whole text. Digits may be missing in either part, so that a number can be typed from its start:
// "-", "." and "12." pass where sign and decimals are allowed. With two places, "12.345" counts
// three decimals and fails.
bool CNumericEdit::IsTextValid(const QString& text) const {
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == u'-') {
        if (!m_negativeAllowed) {
            return false;
        }
        ++i;
    }
    int whole = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        ++whole;
        ++i;
    }
    if (whole > m_maxWholeDigits) {
        return false;
    }
    if (i == n) {
        return true;
    }
    if (text[i] != u'.' || m_maxDecimalPlaces == 0) {
        return false;
    }
    ++i;
    int decimals = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        ++decimals;
        ++i;
    }
    return i == n && decimals <= m_maxDecimalPlaces;
}

double CNumericEdit::GetValue() const {
    const std::string digits = text().trimmed().toStdString();
    double value = 0.0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    // Texts without a number, and values outside the range of double, give 0.
    if (ec != std::errc() || ptr == first) {
        return 0.0;
    }
    return value;
}

void CNumericEdit::SetValue(double value) {
    // The largest double has 309 whole digits; with sign and point that leaves room for 201
    // decimal places. If the result does not fit, the field is emptied.
    char buffer[512];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, m_maxDecimalPlaces);
    if (ec != std::errc()) {
        setText(QString());
        return;
    }
    std::string digits(buffer, ptr);
    // Zeros are stripped only behind a point, otherwise "100" would shrink to "1". With two
    // places, 2.5 goes from "2.50" to "2.5", and 3 from "3.00" through "3." to "3".
    if (digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        if (!digits.empty() && digits.back() == '.') {
            digits.pop_back();
        }
    }
    // A small negative value can round to zero: -0.001 with two places gives "-0.00", stripped to
    // "-0".
    if (digits == "-0") {
        digits = "0";
    }
    setText(QString::fromStdString(digits));
}

// A negative start clears the selection; a negative or too large end means the end of the text, so
// (0, -1) selects everything. setSelection takes a length, so (1, 3) becomes start 1, length 2.
void CNumericEdit::SetSel(int start, int end) {
    const int length = int(text().size());
    if (start < 0) {
        deselect();
        return;
    }
    const int stop = (end < 0 || end > length) ? length : end;
    setSelection(start, stop - start);
}
