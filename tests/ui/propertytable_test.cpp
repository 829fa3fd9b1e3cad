// The property table: cell texts of values, the phase rule, the display texts and the grid the
// display handler sets up and fills.
#include "engine/MoistAirProperties.h"
#include "platform/CGridCtrl.h"
#include "ui/CellText.h"
#include "ui/PropertyDisplayTexts.h"
#include "ui/TVGridDisplayHandler.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace {
// Expected text colours: red for computed results, black for the constants column and for results
// reading "RANGE".
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// A record whose every property has a distinct, recognisable value, at dry-bulb `tdb`.
MoistAirProperties SampleRecord(double tdb) {
    // Each property gets half its one-based index, so a value found in the wrong row shows up:
    // property 8 holds 4, property 17 holds 8.5. These halves are exact in binary.
    MoistAirProperties r;
    for (int i = 1; i <= kPropertyCount; ++i)
        r[i] = 0.5 * i;
    // Must follow the loop: Tdb is property 1, and the loop would otherwise overwrite it with 0.5.
    r.Tdb = tdb;
    return r;
}

// Each ice row is directly followed by its water counterpart, 17 by 18 up to 32 by 33. At a given
// temperature one list shows values and the other "N/A".
constexpr int kIceRows[] = {17, 22, 27, 32};
constexpr int kWaterRows[] = {18, 23, 28, 33};
} // namespace

class PropertyTableTest : public QObject {
    Q_OBJECT
private slots:
    void cellText_data();
    void cellText();
    void displayValueSI();
    void phaseRule_data();
    void phaseRule();
    void displayTexts();
    void initialTable();
    void valuesSI();
    void valuesEnglishAtFreezing();
    void rangeIsBlackAndNotApplicableKeepsColour();
    void unitsAndConstantsSwitch();
};

void PropertyTableTest::cellText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("integer") << 20.0 << "20";
    // The input is passed through DisplayValueSI first, so this row covers conversion and
    // formatting together: 273.15 - 273.15 must print as a bare "0", without sign or decimals.
    QTest::newRow("273.15 K shown as 0 degC") << DisplayValueSI(1, 273.15) << "0";
    QTest::newRow("0.1 MPa shown as 1 bar") << DisplayValueSI(4, 0.1) << "1";
    QTest::newRow("six significant digits") << 1.23456789 << "1.23457";
    // Seven digits stand before the decimal point, one more than the six significant digits can
    // show, so the text changes to exponent form.
    QTest::newRow("exponent from 1e6") << 1234567.0 << "1.23457e+06";
    QTest::newRow("exponent below 1e-4") << 0.0000123 << "1.23e-05";
    // 1.23e-4 is still written out, while the row above, at 1.23e-5, already needs an exponent.
    QTest::newRow("small without exponent") << 0.000123 << "0.000123";
    QTest::newRow("negative") << -40.5 << "-40.5";
    QTest::newRow("sentinel") << NOT_COMPUTED << "RANGE";
    // The conversion has to pass NOT_COMPUTED through unchanged. Were 273.15 subtracted from it,
    // or were it multiplied by 10, CellText would get an ordinary number and print that instead of
    // "RANGE".
    QTest::newRow("sentinel survives conversion") << DisplayValueSI(2, NOT_COMPUTED) << "RANGE";
    QTest::newRow("sentinel survives bar") << DisplayValueSI(6, NOT_COMPUTED) << "RANGE";
}

void PropertyTableTest::cellText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(CellText(value), text);
}

void PropertyTableTest::displayValueSI() {
    // Rows 1 to 3 go from kelvin to degrees Celsius, rows 4 to 7 from MPa to bar, and the rest
    // stay as stored. QCOMPARE compares doubles with a relative tolerance, so a rounding
    // difference in the last bit does not fail the test.
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(DisplayValueSI(row, 300.0), 300.0 - 273.15);
    for (int row = 4; row <= 7; ++row)
        QCOMPARE(DisplayValueSI(row, 0.101325), 1.01325);
    for (int row = 8; row <= kPropertyCount; ++row)
        QCOMPARE(DisplayValueSI(row, 0.25), 0.25);
}

void PropertyTableTest::phaseRule_data() {
    QTest::addColumn<double>("tdb");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("iceNotApplicable");
    // The freezing point itself counts as water: exactly 273.15 K makes the ice rows not
    // applicable, and the smallest step below makes the water rows so. The english flag selects
    // which limit applies, 273.15 or 32.
    QTest::newRow("273.15 K: water exists") << 273.15 << false << true;
    QTest::newRow("just below 273.15 K: ice exists") << 273.1499999 << false << false;
    QTest::newRow("32 F: water exists") << 32.0 << true << true;
    QTest::newRow("just below 32 F: ice exists") << 31.9999 << true << false;
    QTest::newRow("300 K") << 300.0 << false << true;
}

void PropertyTableTest::phaseRule() {
    QFETCH(double, tdb);
    QFETCH(bool, english);
    QFETCH(bool, iceNotApplicable);
    for (int row : kIceRows)
        QCOMPARE(IsPhaseNotApplicable(row, tdb, english), iceNotApplicable);
    // The negation states that exactly one of the two phases is not applicable for every data row,
    // so the two groups can never both be blank or both be filled.
    for (int row : kWaterRows)
        QCOMPARE(IsPhaseNotApplicable(row, tdb, english), !iceNotApplicable);
    // The first and last property and the direct neighbours of some phase rows: an index off by
    // one in the rule would be caught here, at temperatures on both sides of freezing.
    for (int row : {1, 16, 19, 20, 21, 24, 25, 35})
        QVERIFY(!IsPhaseNotApplicable(row, tdb, english));
}

void PropertyTableTest::displayTexts() {
    // Every name carries the record's symbol in brackets, in record order.
    for (const PropertyInfo& info : kProperties) {
        const QString name = QString::fromUtf8(PropertyTexts(info.index).name);
        // The message prints the offending name, since the loop alone would not tell which
        // property failed.
        QVERIFY2(name.endsWith(QStringLiteral("[%1]").arg(QString::fromLatin1(info.symbol))),
                 qPrintable(name));
    }
    // The density of moist air is per kilogram of dry air: it is 1/Vm.
    QCOMPARE(QString::fromUtf8(PropertyTexts(25).unitSI), QStringLiteral("(kg dry air)/m³"));
    QCOMPARE(QString::fromUtf8(PropertyTexts(25).unitEnglish), QStringLiteral("(lb dry air)/ft³"));
    QCOMPARE(QString::fromUtf8(PropertyTexts(31).unitEnglish), QStringLiteral("Btu/(lb dry air·°F)"));
}

void PropertyTableTest::initialTable() {
    CGridCtrl grid;
    TVGridDisplayHandler handler;
    handler.InitPropertyTable(&grid);
    // One header row plus 35 properties; the five columns are number, name, result, unit and
    // constants.
    QCOMPARE(grid.GetRowCount(), 36);
    QCOMPARE(grid.GetColumnCount(), 5);
    QCOMPARE(grid.GetFixedRowCount(), 1);
    QCOMPARE(grid.GetFixedColumnCount(), 1);
    // The names take 320 pixels, more where the font needs more for the longest name; the units
    // 150, more for the longest unit of either system.
    int names = 320;
    int units = 150;
    for (int row = 1; row <= 35; ++row) {
        // The widths depend on the font of the machine running the test, so the expected values
        // are measured by the grid itself rather than written as numbers. Both unit systems are
        // measured because switching between them later must not cut off a text.
        names = std::max(names, grid.CellWidthFor(QString::fromUtf8(PropertyTexts(row).name)));
        units = std::max({units, grid.CellWidthFor(QString::fromUtf8(PropertyTexts(row).unitSI)),
                          grid.CellWidthFor(QString::fromUtf8(PropertyTexts(row).unitEnglish))});
    }
    QCOMPARE(grid.GetColumnWidth(1), names);
    QCOMPARE(grid.GetColumnWidth(2), 160);
    QCOMPARE(grid.GetColumnWidth(3), units);
    QVERIFY(units > 150); // "(kg moisture)/(kg dry air)" does not fit 150 pixels
    QCOMPARE(grid.GetRowHeight(0), 30);
    QVERIFY(!grid.GetRowResize());
    QCOMPARE(grid.GetGridLineColor(), QColor(128, 128, 128));
    QCOMPARE(grid.GetItemText(0, 1), QStringLiteral("Property Name"));
    QCOMPARE(grid.GetItemText(0, 2), QStringLiteral("Results"));
    QCOMPARE(grid.GetItemText(0, 3), QStringLiteral("Units (SI)"));
    QCOMPARE(grid.GetItemText(0, 4), QStringLiteral("Constants used in calculation"));
    QCOMPARE(grid.GetItemText(1, 0), QStringLiteral("1"));
    QCOMPARE(grid.GetItemText(35, 0), QStringLiteral("35"));
    QCOMPARE(grid.GetItemText(1, 1), QStringLiteral("Dry bulb temperature [Tdb]"));
    QCOMPARE(grid.GetItemText(35, 1), QStringLiteral("Specific entropy of moist air [Sm]"));
    QCOMPARE(grid.GetItemText(1, 3), QStringLiteral("°C"));
    QCOMPARE(grid.GetItemText(4, 3), QStringLiteral("bar"));
    QVERIFY(grid.GetItemText(1, 4).isEmpty()); // constants come with the unit system
    // The state is a bit mask, so only the read-only bit is tested. The loops start at 0 to
    // include the header row and the number column.
    for (int row = 0; row < 36; ++row)
        for (int col = 0; col < 5; ++col)
            QVERIFY(grid.GetItemState(row, col) & GVIS_READONLY);
    // Bands by property group.
    const QColor yellow(255, 255, 220);
    const QColor cyan(220, 255, 255);
    // The rows come in pairs that mark the two ends of a band: yellow 1 to 3, 8 to 11, 16 to 20
    // and 26 to 30, with cyan filling the gaps, 4 to 7 up to 31 to 35. A band shifted by one row
    // fails at an end.
    for (int row : {1, 3, 8, 11, 16, 20, 26, 30})
        QCOMPARE(grid.GetItemBkColour(row, 1), yellow);
    for (int row : {4, 7, 12, 15, 21, 25, 31, 35})
        QCOMPARE(grid.GetItemBkColour(row, 1), cyan);
    // The constants column has its own grey background whatever band its row lies in; row 10 would
    // be yellow in the name column.
    QCOMPARE(grid.GetItemBkColour(10, 4), QColor(230, 230, 230));
    QCOMPARE(grid.GetItemFgColour(10, 4), kBlack);
    QCOMPARE(grid.GetItemFgColour(10, 2), kRed);
    QCOMPARE(grid.GetDefaultCell(false, false).GetTextClr(), QColor(0, 0, 255));
}

void PropertyTableTest::valuesSI() {
    CGridCtrl grid;
    TVGridDisplayHandler handler;
    handler.InitPropertyTable(&grid);
    MoistAirProperties r = SampleRecord(273.15);
    r.P = 0.1;
    // The last argument is the column to fill, here the results column. The pressure was set to
    // 0.1 MPa beforehand so that row 4 gives exactly 1 bar.
    handler.FillValuesSI(&grid, r, 2);
    QCOMPARE(grid.GetItemText(1, 2), QStringLiteral("0"));
    // Property 2 holds 1.0 K, which appears as -272.15. The expected text goes through CellText so
    // that it is rounded the same way.
    QCOMPARE(grid.GetItemText(2, 2), CellText(1.0 - 273.15));
    QCOMPARE(grid.GetItemText(4, 2), QStringLiteral("1"));
    QCOMPARE(grid.GetItemText(5, 2), QStringLiteral("25")); // 2.5 MPa in bar
    QCOMPARE(grid.GetItemText(8, 2), QStringLiteral("4"));  // as stored
    for (int row : kIceRows)
        QCOMPARE(grid.GetItemText(row, 2), QStringLiteral("N/A"));
    // These rows lie above 7 and are not converted: row 18 shows 9, row 33 shows 16.5.
    for (int row : kWaterRows)
        QCOMPARE(grid.GetItemText(row, 2), CellText(0.5 * row));
    // Below freezing the groups swap.
    handler.FillValuesSI(&grid, SampleRecord(263.15), 2);
    for (int row : kIceRows)
        QCOMPARE(grid.GetItemText(row, 2), CellText(0.5 * row));
    for (int row : kWaterRows)
        QCOMPARE(grid.GetItemText(row, 2), QStringLiteral("N/A"));
}

void PropertyTableTest::valuesEnglishAtFreezing() {
    CGridCtrl grid;
    TVGridDisplayHandler handler;
    handler.InitPropertyTable(&grid);
    // The record is taken to be in English units already, so 32 is the freezing limit here and
    // still counts as water. Judged by the SI limit of 273.15, it would count as ice.
    MoistAirProperties r = SampleRecord(32.0);
    r.P = 14.7;
    handler.FillValuesEnglish(&grid, r, 2);
    QCOMPARE(grid.GetItemText(1, 2), QStringLiteral("32"));
    QCOMPARE(grid.GetItemText(4, 2), QStringLiteral("14.7")); // no conversion in English
    for (int row : kIceRows)
        QCOMPARE(grid.GetItemText(row, 2), QStringLiteral("N/A"));
    handler.FillValuesEnglish(&grid, SampleRecord(31.9), 2);
    for (int row : kWaterRows)
        QCOMPARE(grid.GetItemText(row, 2), QStringLiteral("N/A"));
    QCOMPARE(grid.GetItemText(17, 2), CellText(0.5 * 17));
}

void PropertyTableTest::rangeIsBlackAndNotApplicableKeepsColour() {
    CGridCtrl grid;
    TVGridDisplayHandler handler;
    handler.InitPropertyTable(&grid);
    MoistAirProperties r = SampleRecord(300.0);
    // Twb is row 2, Vw row 18 and W row 12. W is a genuine zero, which must stay distinct from a
    // value that was not computed: it reads "0" and stays red.
    r.Twb = NOT_COMPUTED;
    r.Vw = NOT_COMPUTED;
    r.W = 0.0;
    handler.FillValuesSI(&grid, r, 2);
    QCOMPARE(grid.GetItemText(2, 2), QStringLiteral("RANGE"));
    QCOMPARE(grid.GetItemFgColour(2, 2), kBlack);
    QCOMPARE(grid.GetItemText(12, 2), QStringLiteral("0"));
    QCOMPARE(grid.GetItemFgColour(12, 2), kRed);
    QCOMPARE(grid.GetItemFgColour(18, 2), kBlack);
    // Below freezing row 18 is "N/A" and keeps the black of its "RANGE".
    handler.FillValuesSI(&grid, SampleRecord(250.0), 2);
    QCOMPARE(grid.GetItemText(18, 2), QStringLiteral("N/A"));
    QCOMPARE(grid.GetItemFgColour(18, 2), kBlack);
    QCOMPARE(grid.GetItemFgColour(2, 2), kRed); // a value again
    // After a computed value the "N/A" stays red.
    handler.FillValuesSI(&grid, SampleRecord(300.0), 2);
    handler.FillValuesSI(&grid, SampleRecord(250.0), 2);
    QCOMPARE(grid.GetItemFgColour(18, 2), kRed);
}

void PropertyTableTest::unitsAndConstantsSwitch() {
    CGridCtrl grid;
    TVGridDisplayHandler handler;
    handler.InitPropertyTable(&grid);
    handler.FillUnitsEnglish(&grid, 3);
    handler.FillConstantsEnglish(&grid, 4);
    QCOMPARE(grid.GetItemText(1, 3), QStringLiteral("°F"));
    QCOMPARE(grid.GetItemText(25, 3), QStringLiteral("(lb dry air)/ft³"));
    QCOMPARE(grid.GetItemText(1, 4), QStringLiteral("Molar mass of dry air: M = 28.9645 lbm/lbmol"));
    QCOMPARE(grid.GetItemText(2, 4), QStringLiteral("Molar mass of water: M = 18.016 lbm/lbmol"));
    // Switching units touches only the columns passed in; the names stay as InitPropertyTable
    // wrote them.
    QCOMPARE(grid.GetItemText(1, 1), QStringLiteral("Dry bulb temperature [Tdb]"));
    // Switching back on the same grid shows that the SI texts replace the English ones. The molar
    // mass keeps its number, 28.9645, and only its unit changes.
    handler.FillUnitsSI(&grid, 3);
    handler.FillConstantsSI(&grid, 4);
    QCOMPARE(grid.GetItemText(35, 3), QStringLiteral("kJ/(kg dry air·K)"));
    QCOMPARE(grid.GetItemText(1, 4), QStringLiteral("Molar mass of dry air: M = 28.9645 g/mol"));
}

// Supplies main() with a QApplication, which the grid needs as a widget. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PropertyTableTest)
#include "propertytable_test.moc"
