#include "platform/CNumericEdit.h"

#include <QValidator>
#include <algorithm>
#include <charconv>
#include <string>

namespace {

/// Accepts what a number may look like while it is typed: an optional minus sign, whole digits,
/// an optional point and decimal places, each within its limit. Never depends on the locale.
class NumberValidator : public QValidator {
public:
    NumberValidator(const CNumericEdit* edit, QObject* parent) : QValidator(parent), m_edit(edit) {}
    State validate(QString& input, int&) const override {
        return m_edit->IsTextValid(input) ? Acceptable : Invalid;
    }

private:
    const CNumericEdit* m_edit;
};

} // namespace

CNumericEdit::CNumericEdit(QWidget* parent, int maxWholeDigits, int maxDecimalPlaces)
    : QLineEdit(parent), m_maxWholeDigits(std::max(1, maxWholeDigits)),
      m_maxDecimalPlaces(std::max(0, maxDecimalPlaces)) {
    setValidator(new NumberValidator(this, this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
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
    if (ec != std::errc() || ptr == first) {
        return 0.0;
    }
    return value;
}

void CNumericEdit::SetValue(double value) {
    char buffer[512];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, m_maxDecimalPlaces);
    if (ec != std::errc()) {
        setText(QString());
        return;
    }
    std::string digits(buffer, ptr);
    if (digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        if (!digits.empty() && digits.back() == '.') {
            digits.pop_back();
        }
    }
    if (digits == "-0") {
        digits = "0";
    }
    setText(QString::fromStdString(digits));
}

void CNumericEdit::SetSel(int start, int end) {
    const int length = int(text().size());
    if (start < 0) {
        deselect();
        return;
    }
    const int stop = (end < 0 || end > length) ? length : end;
    setSelection(start, stop - start);
}
