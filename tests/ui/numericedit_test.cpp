// The numeric edit: digit limits, negative numbers, and the point as the decimal separator
// whatever the locale says.
#include "platform/CNumericEdit.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <clocale>

// Tests CNumericEdit on its own, without the main window. Texts go in by three ways that follow
// different rules: IsTextValid judges a finished string, simulated keys pass through the filter
// one at a time, and SetValue formats a number. The whole run uses a German locale, so a
// conversion that followed the locale would show up as a wrong value or text.
class NumericEditTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void acceptsWithinLimits_data();
    void acceptsWithinLimits();
    void typingIsFiltered();
    void valueUsesThePoint();
    void setValueRoundsAndTrims();
    void setSelSelectsAll();
    void refusalSaysWhy();
};

void NumericEditTest::initTestCase() {
    // A comma locale everywhere: the edit must not care.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // The C locale set above governs functions such as strtod, this one Qt's own conversions;
    // German writes 1.5 as "1,5" in both. Where de_DE is not installed, setlocale changes nothing,
    // while QLocale does not need it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void NumericEditTest::acceptsWithinLimits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<bool>("valid");
    // 5 whole digits, 15 decimal places: the input page's setting.
    QTest::newRow("empty") << "" << true << true;
    // A lone minus or point has to pass, because it is the first step in typing "-40.5" or ".5".
    QTest::newRow("lone minus") << "-" << true << true;
    QTest::newRow("lone point") << "." << true << true;
    QTest::newRow("integer") << "20" << true << true;
    QTest::newRow("five digits") << "12345" << true << true;
    QTest::newRow("six digits") << "123456" << true << false;
    QTest::newRow("decimals") << "0.123456789012345" << true << true;
    QTest::newRow("sixteen decimals") << "0.1234567890123456" << true << false;
    QTest::newRow("negative") << "-40.5" << true << true;
    QTest::newRow("negative refused") << "-40.5" << false << false;
    // A finished text with a comma is invalid, although typing a comma works: the key is entered
    // as the point, as typingIsFiltered shows.
    QTest::newRow("comma") << "1,5" << true << false;
    QTest::newRow("letters") << "12a" << true << false;
    QTest::newRow("exponent") << "1e5" << true << false;
    QTest::newRow("two points") << "1.2.3" << true << false;
    QTest::newRow("plus") << "+1" << true << false;
    QTest::newRow("inner minus") << "1-2" << true << false;
}

void NumericEditTest::acceptsWithinLimits() {
    QFETCH(QString, text);
    QFETCH(bool, negative);
    QFETCH(bool, valid);
    CNumericEdit edit(nullptr, 9, 4);
    // The setters override the limits given to the constructor; with 4 decimal places still in
    // force, the row with 15 decimals would be refused.
    edit.SetMaxWholeDigits(5);
    edit.SetMaxDecimalPlaces(15);
    edit.SetNegativeAllowed(negative);
    QCOMPARE(edit.IsTextValid(text), valid);
}

void NumericEditTest::typingIsFiltered() {
    CNumericEdit edit;
    edit.SetMaxWholeDigits(3);
    edit.SetMaxDecimalPlaces(2);
    edit.SetNegativeAllowed(false);
    // The text grows 1, 12, 123, then "123.", 123.5 and 123.56; after that both 7 and 8 find the
    // two decimal places taken.
    QTest::keyClicks(&edit, "-1a234,5.678");
    // '-', 'a', the fourth digit, the second separator and the third decimal are refused; the
    // comma is the decimal separator and shows as the point.
    QCOMPARE(edit.text(), QStringLiteral("123.56"));
    edit.clear();
    edit.SetNegativeAllowed(true);
    QTest::keyClicks(&edit, "-7");
    QCOMPARE(edit.text(), QStringLiteral("-7"));
}

void NumericEditTest::valueUsesThePoint() {
    CNumericEdit edit;
    edit.setText(QStringLiteral("1.5"));
    QCOMPARE(edit.GetValue(), 1.5);
    edit.setText(QStringLiteral("-40.25"));
    QCOMPARE(edit.GetValue(), -40.25);
    edit.setText(QString());
    // Empty text and a lone minus both give 0.0, so GetValue alone cannot tell a missing number
    // from a zero.
    QCOMPARE(edit.GetValue(), 0.0);
    edit.setText(QStringLiteral("-"));
    QCOMPARE(edit.GetValue(), 0.0);
    edit.setText(QStringLiteral(".5"));
    QCOMPARE(edit.GetValue(), 0.5);
}

void NumericEditTest::setValueRoundsAndTrims() {
    CNumericEdit edit(nullptr, 9, 4);
    edit.SetValue(1.5);
    QCOMPARE(edit.text(), QStringLiteral("1.5"));
    edit.SetValue(20.0);
    QCOMPARE(edit.text(), QStringLiteral("20"));
    // Rounded to the 4 decimal places of the constructor. Trailing zeros go, but only after the
    // point, so 20.0 stays "20" above.
    edit.SetValue(0.123456);
    QCOMPARE(edit.text(), QStringLiteral("0.1235"));
    // Rounds to zero at 4 places, and the minus sign must go with it: "0", not "-0".
    edit.SetValue(-0.00001);
    QCOMPARE(edit.text(), QStringLiteral("0"));
}

void NumericEditTest::setSelSelectsAll() {
    CNumericEdit edit;
    edit.setText(QStringLiteral("123.4"));
    // An end of -1 stands for the end of the text.
    edit.SetSel(0, -1);
    QCOMPARE(edit.selectedText(), QStringLiteral("123.4"));
}

// Every refused key is reported with the reason, and the text stays as it was.
void NumericEditTest::refusalSaysWhy() {
    CNumericEdit edit;
    edit.SetMaxWholeDigits(2);
    edit.SetMaxDecimalPlaces(1);
    QStringList reasons;
    connect(&edit, &CNumericEdit::inputRefused, &edit, [&reasons](const QString& r) { reasons << r; });
    // The 3 is refused as a third whole digit. Next the comma becomes the point, 4 is taken and 5
    // is one decimal too many; the last comma is a second separator. That makes three refusals,
    // reported in this order.
    QTest::keyClicks(&edit, "123");
    QTest::keyClicks(&edit, ",45");
    QTest::keyClicks(&edit, ",");
    QCOMPARE(edit.text(), QStringLiteral("12.4"));
    QCOMPARE(reasons, QStringList({"At most 2 digits before the decimal point.", "At most 1 decimal places.",
                                   "A number has only one decimal separator."}));
}

QTEST_MAIN(NumericEditTest)
#include "numericedit_test.moc"
