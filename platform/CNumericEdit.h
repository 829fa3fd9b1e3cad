// An edit control for numbers: a limited count of whole digits and decimal places, negative
// numbers allowed or not. The decimal separator is always the point, whatever the locale; a comma
// typed or pasted (as users of decimal-comma locales type it) becomes the point. Whatever the edit
// cannot take is refused whole, with a beep and the signal inputRefused, never cut into another
// number.
#pragma once

#include <QLineEdit>

class CNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumericEdit(QWidget* parent = nullptr, int maxWholeDigits = 9, int maxDecimalPlaces = 4);

    /// Digits before the point (at least 1).
    void SetMaxWholeDigits(int digits);
    int GetMaxWholeDigits() const { return m_maxWholeDigits; }
    /// Digits after the point (0: no point accepted).
    void SetMaxDecimalPlaces(int places);
    int GetMaxDecimalPlaces() const { return m_maxDecimalPlaces; }
    /// Whether a leading minus sign is accepted.
    void SetNegativeAllowed(bool allowed = true);
    bool IsNegativeAllowed() const { return m_negativeAllowed; }

    /// The number shown; 0 for an empty text or a lone "-" or ".".
    double GetValue() const;
    /// Shows `value` rounded to the allowed decimal places, trailing zeros dropped (a value
    /// beyond the whole-digit limit is still shown whole).
    void SetValue(double value);

    /// Whether `text` is acceptable as the whole content (also while typing: "", "-", "1.").
    bool IsTextValid(const QString& text) const;
    /// Why `text` is not acceptable, in a short sentence for the status bar (empty when it is).
    QString RefusalReason(const QString& text) const;
    /// Whether the text holds a number: at least one digit ("-", "." and "-." hold none).
    bool HasNumber() const;

    // Window-text vocabulary of the program.
    QString GetWindowText() const { return text(); }
    void SetWindowText(const QString& value) { setText(value); }
    /// Selects characters start..end (end -1: to the end) like the framework's SetSel.
    void SetSel(int start, int end);

signals:
    /// A key or a paste was refused; `reason` says why (for the status bar).
    void inputRefused(const QString& reason);

private:
    friend class NumberValidator;
    void UpdateValidator();
    void OnRejected();

    mutable QString m_lastRefusal; // written by the validator, which only gets a const edit

    int m_maxWholeDigits;
    int m_maxDecimalPlaces;
    bool m_negativeAllowed = true;
};
