// The main input page driven as a user drives it: choose units and a function, type the three
// inputs, press Calculate, read the table; the messages and where the focus goes; the points the
// document receives; the page after File New; the keys that print, save and copy.
#include "doc/CTavrelDoc.h"
#include "engine/SolverTable.h"
#include "platform/CCommandBinder.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "support/CFirstMainWindow.h"
#include "support/MessageRecorder.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <vector>

namespace {
// Colours expected in the table's value column: red for a computed number, black for the word
// RANGE.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// A second view of the document that keeps the hints it is sent.
class HintRecorder : public CView {
public:
    // Hints in the order received, so back() is the latest one and size() shows whether an action
    // sent any more.
    std::vector<long> hints;
    // Sender and object are ignored, because the tests check just the kind and the order of
    // notifications. The view draws nothing.
    void OnUpdate(CView*, long hint, CObject*) override { hints.push_back(hint); }
};

// The commands the frame would run; records which arrived.
class CommandRecorder : public CCmdTarget {
public:
    // Ids in order of arrival, with repeats kept, so that a command run twice shows up as two
    // entries.
    std::vector<int> commands;
    CommandRecorder() {
        // Each handler captures its own id by value, since the loop variable is gone by the time a
        // command arrives. It also captures this, so it writes to the recorder it was registered
        // in, which has to stay in place while commands can arrive.
        for (int id : {ID_FILE_PRINT, ID_FILE_SAVE, ID_EDIT_COPY, ID_FILE_NEW})
            OnCommand(id, [this, id] { commands.push_back(id); });
    }
};

// The cast gives QCOMPARE an int on the left to match the plain int literals the tests put on the
// right.
int PointCount(const CPointList& list) {
    return static_cast<int>(list.GetCount());
}

// The program's window over a fresh document, shown, with its page at hand.
struct Program {
    // The window is built over this document by reference. Members are destroyed in reverse order
    // of declaration, so the document, declared first, goes last and outlives both the recorder
    // and the window.
    CTavrelDoc doc;
    HintRecorder hints;
    std::unique_ptr<CFirstMainWindow> window;
    // Not owned: it points into the window's input view, so it is valid only from the
    // constructor's body until the destructor resets the window.
    CPageMainProperties* page = nullptr;

    // The window comes first because the page is reached through its input view. The hint recorder
    // is added as a view only after that, so what the document sends while the window is being
    // built is not in its list.
    Program() {
        window = std::make_unique<CFirstMainWindow>(doc);
        doc.AddView(&hints);
        page = &window->InputView()->MainPage();
        window->resize(1100, 760);
        window->show();
        // Key clicks, focus and column widths depend on a window that is really on screen. The
        // window is also activated, because QApplication::focusWidget() reports a widget only in
        // the active window.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
    }
    // The recorder is taken off the document while both still exist. The window then goes before
    // the document it refers to. This order has to be kept when members are added.
    ~Program() {
        doc.RemoveView(&hints);
        window.reset();
    }

    CGridCtrl* Grid() const { return page->ResultGrid(); }
    // The inputs are numbered from 1, as their labels are: 1 and 2 are the function's two
    // arguments, 3 is the pressure.
    CNumericEdit* Edit(int which) const { return page->Input(which); }
    QComboBox* Combo(int id) const { return page->GetDlgItemAs<QComboBox>(id); }
    // Asking for the common base class lets one helper serve both the unit radio buttons and the
    // Calculate push button.
    QAbstractButton* Button(int id) const { return page->GetDlgItemAs<QAbstractButton>(id); }
    QString Label(int id) const { return page->GetDlgItemAs<QLabel>(id)->text(); }
    // Row 0 is the heading and column 2 holds the values, so Cell(4) reads the value in the fourth
    // data row. Column 3 holds the units and column 4 the remarks.
    QString Cell(int row, int col = 2) const { return Grid()->GetItemText(row, col); }
    // Takes the 35 data rows without the heading, as displayed text. Comparing two such lists
    // shows whether anything visible in the values has changed.
    QStringList ValueColumn() const {
        QStringList texts;
        for (int row = 1; row <= 35; ++row)
            texts << Cell(row);
        return texts;
    }
    // Lists the texts in display order, so a comparison checks the order of the units as well as
    // which ones are offered.
    QStringList ComboEntries(int id) const {
        QStringList entries;
        for (int i = 0; i < Combo(id)->count(); ++i)
            entries << Combo(id)->itemText(i);
        return entries;
    }

    // Works through key events rather than setText, so the field's own key handling decides what
    // is accepted. Old text is selected and deleted first, since otherwise a second Calculate
    // would add to the first number. An empty text types nothing and leaves the field empty, which
    // the empty-input rows rely on.
    void Type(int which, const QString& text) {
        CNumericEdit* edit = Edit(which);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The index counts from 0. QComboBox signals a change only when the index differs, so choosing
    // 0 on a fresh page triggers nothing and the labels stay as the reset left them.
    void ChooseFunction(int index) { Combo(IDC_FUNCTION)->setCurrentIndex(index); }
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }
    // The numbers are read in whatever units the lists show at the click, so a test picks function
    // and units before calling this. It checks nothing itself: success or failure is seen in the
    // table, the messages and the document.
    void Calculate(const QString& a, const QString& b, const QString& c) {
        Type(1, a);
        Type(2, b);
        Type(3, c);
        Click(IDC_CALCULATE);
    }
};
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test builds its own window and document,
// or a bare view, so no result carries over and a test can be moved or run alone.
class MainPageTest : public QObject {
    Q_OBJECT
private slots:
    void initialPage();
    void templateLabelsUntilAFunctionIsPicked();
    void calculateTdbRhP();
    void inputUnits();
    void pointReachesDocument();
    void enterCalculates();
    void emptyInput_data();
    void emptyInput();
    void argumentOutOfRange_data();
    void argumentOutOfRange();
    void failedCalculationKeepsResult();
    void stateOutOfRangeShowsRangeInBlack();
    void notApplicableAtFreezing();
    void unitSwitch();
    void englishCalculation();
    void boundsAsWrittenAreAccepted();
    void functionsLabelsAndUnits_data();
    void functionsLabelsAndUnits();
    void activateTwice();
    void allFourFunctionsAgree();
    void everyEntryCalculates();
    void toolTipsGiveTheRanges();
    void resetAfterNew();
    void keysRouteCommands();
    void focusClearsSelections();
    void tabShowsPageCaptionAndImage();
    void closedUnitListsShowTheirWholeText();
};

void MainPageTest::initialPage() {
    Program p;
    QVERIFY(p.Button(IDC_UNITS_SI)->isChecked());
    QVERIFY(!p.Button(IDC_UNITS_ENGLISH)->isChecked());
    QCOMPARE(p.Combo(IDC_FUNCTION)->count(), 27);
    QCOMPARE(p.Combo(IDC_FUNCTION)->currentText(), QStringLiteral(" function (Tdb, RH, P)"));
    // Two temperature units but one humidity unit: the second list belongs to the selected
    // function, here relative humidity. The pressure list also accepts an altitude in its place.
    QCOMPARE(p.ComboEntries(IDC_UNIT1), QStringList({"°C", "K"}));
    QCOMPARE(p.ComboEntries(IDC_UNIT2), QStringList({"%"}));
    QCOMPARE(p.ComboEntries(IDC_PRESSURE_UNIT), QStringList({"bar", "MPa", "m (altitude)", "ft (altitude)"}));
    QCOMPARE(p.Label(IDC_LABEL3), QStringLiteral("&3. Pressure [P]:"));
    QCOMPARE(p.Cell(0, 3), QStringLiteral("Units (SI)"));
    QCOMPARE(p.Cell(1, 4), QStringLiteral("Molar mass of dry air: M = 28.9645 g/mol"));
    for (const QString& text : p.ValueColumn())
        QVERIFY(text.isEmpty());
    // The pressure field refuses a minus sign, while the first field must take one for
    // temperatures below 0 °C.
    QVERIFY(!p.Edit(3)->IsNegativeAllowed());
    QVERIFY(p.Edit(1)->IsNegativeAllowed());
    QCOMPARE(p.Edit(1)->GetMaxWholeDigits(), 5);
    QCOMPARE(p.Edit(1)->GetMaxDecimalPlaces(), 15);
    QCOMPARE(p.window->windowTitle(), QStringLiteral("Untitled - Tavrel"));
    QVERIFY(!p.window->windowIcon().isNull());
}

void MainPageTest::templateLabelsUntilAFunctionIsPicked() {
    // The page as it initialises, before a new document resets it: the labels are the template's.
    CTavrelView view;
    CPageMainProperties& page = view.MainPage();
    auto label = [&page](int id) { return page.GetDlgItemAs<QLabel>(id)->text(); };
    QCOMPARE(label(IDC_LABEL1), QStringLiteral("&1. Temperature [Tdb]:"));
    QCOMPARE(label(IDC_LABEL2), QStringLiteral("&2. Relative Humidity [RH]:"));
    QCOMPARE(label(IDC_LABEL3), QStringLiteral("&3. Pressure [P]:"));
    // The English handler does nothing while its radio button is not checked.
    page.OnUnitsEnglish();
    QVERIFY(page.m_isSI);
    QCOMPARE(page.ResultGrid()->GetItemText(0, 3), QStringLiteral("Units (SI)"));
    QCOMPARE(page.ResultGrid()->GetItemText(1, 3), QStringLiteral("°C"));
    QCOMPARE(page.GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT)->itemText(0), QStringLiteral("bar"));
    // Picking a function writes its labels from the string resources.
    page.GetDlgItemAs<QComboBox>(IDC_FUNCTION)->setCurrentIndex(1);
    // The template's text ends in a colon and the string resource's does not. That one character
    // shows which of the two sources the label came from.
    QCOMPARE(label(IDC_LABEL1), QStringLiteral("&1. Temperature [Tdb]"));
    QCOMPARE(label(IDC_LABEL2), QStringLiteral("&2. Temperature [Twb]"));
}

void MainPageTest::calculateTdbRhP() {
    Program p;
    MessageRecorder messages;
    // 20 °C, 50 % and 1 bar, the units preselected on a fresh page.
    p.Calculate("20", "50", "1");
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(p.Cell(1), QStringLiteral("20"));
    QCOMPARE(p.Cell(4), QStringLiteral("1"));
    // Relative humidity is typed in percent but shown and stored as a fraction: 50 becomes 0.5.
    QCOMPARE(p.Cell(15), QStringLiteral("0.5"));
    QCOMPARE(p.Grid()->GetItemFgColour(1, 2), kRed);
    // At 20 °C there is no saturated ice.
    for (int row : {17, 22, 27, 32})
        QCOMPARE(p.Cell(row), QStringLiteral("N/A"));
    for (int row : {18, 23, 28, 33})
        QVERIFY(p.Cell(row).toDouble() != 0.0);
    // Twb lies between Tdp and Tdb.
    const double twb = p.Cell(2).toDouble();
    const double tdp = p.Cell(3).toDouble();
    // The order Tdp < Twb < Tdb holds for air that is not saturated. It checks the two computed
    // temperatures against each other without fixing their digits.
    QVERIFY(tdp < twb && twb < 20.0);
    QVERIFY(p.page->m_hasResult);
    // The record is kept in kelvin and megapascal whatever was typed: 20 + 273.15 = 293.15 K and 1
    // bar = 0.1 MPa. QCOMPARE compares doubles with a small relative tolerance, so the last bit
    // does not matter.
    QCOMPARE(p.page->m_siRecord.Tdb, 293.15);
    QCOMPARE(p.page->m_siRecord.P, 0.1);
}

void MainPageTest::inputUnits() {
    // Kelvin and MPa are taken as typed; °C and bar are converted.
    Program p;
    // The function has to be picked before the units, because the second list offers K only once
    // the second input is a temperature. Under the first function it holds just "%".
    p.ChooseFunction(1);
    p.Combo(IDC_UNIT1)->setCurrentIndex(1);         // K
    p.Combo(IDC_PRESSURE_UNIT)->setCurrentIndex(1); // MPa
    p.Calculate("293.15", "15", "0.101325");
    // The table shows °C and bar whatever unit was typed: 293.15 K appears as 20 and 0.101325 MPa
    // as 1.01325.
    QCOMPARE(p.Cell(1), QStringLiteral("20"));
    QCOMPARE(p.Cell(2), QStringLiteral("15"));
    QCOMPARE(p.Cell(4), QStringLiteral("1.01325"));
    QCOMPARE(p.page->m_siRecord.P, 0.101325);
    p.Combo(IDC_UNIT2)->setCurrentIndex(1); // K for the wet bulb too
    // The same state again with the second input in kelvin: 288.15 − 273.15 = 15. Each input
    // follows its own unit list, so the first run could mix K and °C.
    p.Calculate("293.15", "288.15", "0.101325");
    QCOMPARE(p.Cell(2), QStringLiteral("15"));
}

void MainPageTest::pointReachesDocument() {
    Program p;
    // Checked before the calculation, so that the modified flag seen later can only come from the
    // added point.
    QVERIFY(!p.doc.IsModified());
    p.Calculate("20", "50", "1");
    QCOMPARE(PointCount(p.doc.m_siPoints), 1);
    QCOMPARE(PointCount(p.doc.m_englishPoints), 0);
    QVERIFY(p.doc.IsModified());
    // The document's current point, the tail of its SI list and the page's own record must all be
    // the same state.
    QCOMPARE(p.doc.m_currentPoint, p.page->m_siRecord);
    QCOMPARE(p.doc.m_siPoints.GetTail()->m_properties, p.page->m_siRecord);
    // The hint names the list that grew, so other views can tell an SI point from an English one.
    QCOMPARE(p.hints.hints.back(), HINT_SI_POINT_ADDED);
    // The same inputs again give a second point.
    p.Click(IDC_CALCULATE);
    QCOMPARE(PointCount(p.doc.m_siPoints), 2);
}

void MainPageTest::enterCalculates() {
    Program p;
    p.Type(1, "25");
    p.Type(2, "40");
    p.Type(3, "1.01325");
    // Return is pressed in the last field and the button is never clicked, so the filled table can
    // come only from the key.
    QTest::keyClick(p.Edit(3), Qt::Key_Return);
    QCOMPARE(p.Cell(1), QStringLiteral("25"));
    QCOMPARE(p.Cell(4), QStringLiteral("1.01325"));
    QVERIFY(p.page->isVisible()); // Enter calculates; it never closes the page
}

void MainPageTest::emptyInput_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<int>("focusOn");
    QTest::newRow("first empty") << ""
                                 << "50"
                                 << "1" << 1;
    // With two fields empty the focus goes to the first of them, input 2, and the test still
    // expects a single message.
    QTest::newRow("second and third empty") << "20"
                                            << ""
                                            << "" << 2;
    QTest::newRow("third empty") << "20"
                                 << "50"
                                 << "" << 3;
}

void MainPageTest::emptyInput() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(int, focusOn);
    Program p;
    MessageRecorder messages;
    p.Calculate(a, b, c);
    // Comparing the whole list checks the wording and that exactly one message appeared.
    QCOMPARE(messages.Texts(), QStringList({"Enter input data!"}));
    // Missing input carries the stop icon, whereas a value out of range carries the exclamation
    // icon. The cast matches the unsigned type the recorder returns.
    QCOMPARE(messages.LastIcon(), static_cast<unsigned>(MB_ICONSTOP));
    QCOMPARE(QApplication::focusWidget(), p.Edit(focusOn));
    QCOMPARE(PointCount(p.doc.m_siPoints), 0);
    // Nothing was calculated, so the page must not claim a result and the document must not hold a
    // point.
    QVERIFY(!p.page->m_hasResult);
}

void MainPageTest::argumentOutOfRange_data() {
    // A value of 0 or more is the index in the function list. −1 and −2 are markers that the test
    // body turns into a choice of units.
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focusOn");
    QTest::newRow("250 degC")
        << 0 << "250"
        << "50"
        << "1"
        << "The first argument is out of the range!\nDry-bulb temperature: −100 to 200 °C" << 1;
    QTest::newRow("RH above 100") << 0 << "20"
                                  << "120"
                                  << "1"
                                  << "The second argument is out of the range!\nRelative humidity: 0 to 100 %"
                                  << 2;
    // Each argument is within −100 to 200 °C, but a wet bulb of 25 °C cannot exceed a dry bulb of
    // 20 °C. The message therefore has three parts: the general range, the pair that cannot exist,
    // and the range the second input may take with this first one. Its minus signs are the
    // typographic character, unlike the hyphen in the table's "-10".
    QTest::newRow("Twb above Tdb")
        << 1 << "20"
        << "25"
        << "1"
        << "The second argument is out of the range!\nWet-bulb temperature: −100 to 200 °C, "
           "and at most Tdb\nNo state of moist air has both Tdb = 20 °C and Twb = 25 °C at P = 1 bar.\n"
           "With Tdb = 20 °C it can be 5.71687 to 20 °C."
        << 2;
    // Pairs that no state has: below dry air's wet bulb, more water than saturated air holds.
    QTest::newRow("Twb below dry air's")
        << 1 << "20"
        << "5"
        << "1.01325"
        << "The second argument is out of the range!\nWet-bulb temperature: −100 to 200 °C, "
           "and at most Tdb\nNo state of moist air has both Tdb = 20 °C and Twb = 5 °C at P = 1.01325 bar.\n"
           "With Tdb = 20 °C it can be 5.81217 to 20 °C."
        << 2;
    // 0.07 is well inside the general 0 to 1, but saturated air at 45 °C holds only 0.0654083
    // kg/kg at this pressure.
    QTest::newRow("W above saturation")
        << 3 << "45"
        << "0.07"
        << "1.01325"
        << "The second argument is out of the range!\nHumidity ratio: 0 to 1 kg/kg\nNo state of moist air "
           "has both Tdb = 45 °C and W = 0.07 kg/kg at P = 1.01325 bar.\nWith Tdb = 45 °C it can be 0 to "
           "0.0654083 kg/kg."
        << 2;
    // A dew point above the dry bulb is refused just as a wet bulb is, with the upper limit at Tdb
    // itself.
    QTest::newRow("Tdp above Tdb")
        << 2 << "20"
        << "30"
        << "1"
        << "The second argument is out of the range!\nDew-point temperature: −100 to 200 °C, "
           "and at most Tdb\nNo state of moist air has both Tdb = 20 °C and Tdp = 30 °C at P = 1 bar.\n"
           "With Tdb = 20 °C it can be −97.4971 to 20 °C."
        << 2;
    // The pressure is the third argument. Its range is fixed, so there is no line about a pair of
    // values.
    QTest::newRow("60 bar") << 0 << "20"
                            << "50"
                            << "60"
                            << "The third argument is out of the range!\nPressure: 0.00001 to 50 bar" << 3;
    // In the units selected: K, English, and for h, s and v the range at the pressure typed.
    QTest::newRow("K") << -1 << "500"
                       << "50"
                       << "1"
                       << "The first argument is out of the range!\nDry-bulb temperature: 173.15 to 473.15 K"
                       << 1;
    // The limits are the same as in SI, converted: 200 °C is 392 °F, so 400 is beyond it, and −100
    // °C is −148 °F.
    QTest::newRow("English")
        << -2 << "400"
        << "50"
        << "14.7"
        << "The first argument is out of the range!\nDry-bulb temperature: −148 to 392 °F" << 1;
    // 500 kJ/kg lies inside the very wide range for this pressure, so only the second check,
    // against Tdb = 20 °C, refuses it. The narrow range runs from dry air at 20.1237 to saturated
    // air at 58.0628.
    QTest::newRow("h wetter than saturated")
        << 4 << "20"
        << "500"
        << "1"
        << "The second argument is out of the range!\nEnthalpy: −100.627 to "
           "1.68849e+11 kJ/kg at this pressure\nNo state of moist air has both "
           "Tdb = 20 °C and h = 500 kJ/kg at P = 1 bar.\nWith Tdb = 20 °C it can be 20.1237 to 58.0628 kJ/kg."
        << 2;
    // Here enthalpy is the first argument and 2000 is above 1113.64, the most any state reaches at
    // 50 bar. The first argument fails by itself, so no pair is mentioned.
    QTest::newRow("h beyond the domain")
        << 24 << "2000"
        << "0.1"
        << "50"
        << "The first argument is out of the range!\nEnthalpy: −135.547 to 1113.64 "
           "kJ/kg at this pressure"
        << 1;
    // 120 °C is inside the fixed −100 to 200 °C, but water boils at about 100 °C at 1.01325 bar,
    // so no wet bulb can be that high. The message says so instead of giving a narrower range.
    QTest::newRow("Twb above boiling")
        << 8 << "120"
        << "50"
        << "1.01325"
        << "The first argument is out of the range!\nWet-bulb temperature: −100 to "
           "200 °C\nNo state of moist air has this input at this pressure."
        << 1;
}

void MainPageTest::argumentOutOfRange() {
    QFETCH(int, function);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, message);
    QFETCH(int, focusOn);
    Program p;
    MessageRecorder messages;
    // The two markers leave the list at its first entry and change just the units, so those rows
    // show that the message follows the units selected.
    if (function == -1) { // function 1 in K
        p.Combo(IDC_UNIT1)->setCurrentIndex(1);
    } else if (function == -2) { // function 1 in English units
        p.Click(IDC_UNITS_ENGLISH);
    } else {
        p.ChooseFunction(function);
    }
    p.Calculate(a, b, c);
    QCOMPARE(messages.Texts(), QStringList({message}));
    QCOMPARE(messages.LastIcon(), static_cast<unsigned>(MB_ICONEXCLAMATION));
    QCOMPARE(QApplication::focusWidget(), p.Edit(focusOn));
    // The refused number is selected whole, so the next keystroke replaces it. focusOn counts from
    // 1 and the list from 0, hence the −1.
    QCOMPARE(p.Edit(focusOn)->selectedText(), QStringList({a, b, c}).at(focusOn - 1));
    QCOMPARE(PointCount(p.doc.m_siPoints), 0);
    QVERIFY(!p.doc.IsModified());
    // On a fresh page a refused input must leave the table empty, with no part of a result
    // written.
    QVERIFY(p.Cell(1).isEmpty());
}

void MainPageTest::failedCalculationKeepsResult() {
    Program p;
    MessageRecorder messages;
    p.Calculate("20", "50", "1");
    // Text and record are both copied before the failing run, so they stay as they were whatever
    // the page does next.
    const QStringList before = p.ValueColumn();
    const MoistAirProperties record = p.page->m_siRecord;
    // Only the first input is wrong: 250 °C is above 200 °C. The page has to refuse it before it
    // touches the old table, record or point list.
    p.Calculate("250", "50", "1");
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(p.ValueColumn(), before);
    QCOMPARE(p.page->m_siRecord, record);
    QCOMPARE(PointCount(p.doc.m_siPoints), 1);
}

void MainPageTest::stateOutOfRangeShowsRangeInBlack() {
    // At 150 °C water's saturation pressure (about 4.8 bar) exceeds 1 bar: the point is shown,
    // with what depends on the humidity out of range.
    Program p;
    MessageRecorder messages;
    // Half of 4.8 bar would be 2.4 bar of water vapour, more than the total pressure of 1 bar. No
    // message appears, because each input is within its own range.
    p.Calculate("150", "50", "1");
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(p.Cell(1), QStringLiteral("150"));
    int ranges = 0;
    // A value cell may hold RANGE, N/A or a number. RANGE must be black and a number red; the
    // colour of N/A is left unchecked.
    for (int row = 1; row <= 35; ++row) {
        if (p.Cell(row) == QStringLiteral("RANGE")) {
            ++ranges;
            QCOMPARE(p.Grid()->GetItemFgColour(row, 2), kBlack);
        } else if (p.Cell(row) != QStringLiteral("N/A")) {
            QCOMPARE(p.Grid()->GetItemFgColour(row, 2), kRed);
        }
    }
    // Without this the loop would also pass if no cell showed RANGE at all.
    QVERIFY(ranges > 0);
    QCOMPARE(PointCount(p.doc.m_siPoints), 1); // still a point
}

void MainPageTest::notApplicableAtFreezing() {
    Program p;
    p.Combo(IDC_UNIT1)->setCurrentIndex(1); // K
    // 273.15 K is exactly 0 °C, the boundary, and it counts as the warm side: the ice rows are N/A
    // and the rows after them are filled.
    p.Calculate("273.15", "50", "1");
    QCOMPARE(p.Cell(1), QStringLiteral("0"));
    for (int row : {17, 22, 27, 32})
        QCOMPARE(p.Cell(row), QStringLiteral("N/A"));
    for (int row : {18, 23, 28, 33})
        QVERIFY(p.Cell(row) != QStringLiteral("N/A"));
    p.Combo(IDC_UNIT1)->setCurrentIndex(0); // °C
    // Below freezing the two sets of rows swap. Both tests together show that exactly one set
    // applies on either side of the boundary.
    p.Calculate("-10", "50", "1");
    QCOMPARE(p.Cell(1), QStringLiteral("-10"));
    for (int row : {18, 23, 28, 33})
        QCOMPARE(p.Cell(row), QStringLiteral("N/A"));
    for (int row : {17, 22, 27, 32})
        QVERIFY(p.Cell(row) != QStringLiteral("N/A"));
}

void MainPageTest::unitSwitch() {
    Program p;
    p.Calculate("20", "50", "1");
    const QStringList si = p.ValueColumn();
    // Only the count is kept, as the switch of units must not notify any view.
    const auto hintsBefore = p.hints.hints.size();

    p.Click(IDC_UNITS_ENGLISH);
    QVERIFY(!p.page->m_isSI);
    // The stored result is converted without a new calculation: 20 × 1.8 + 32 = 68. Relative
    // humidity has no unit and stays 0.5.
    QCOMPARE(p.Cell(1), QStringLiteral("68"));
    QCOMPARE(p.Cell(4), QStringLiteral("14.5037")); // 1 bar at 145.0368 psi per MPa
    QCOMPARE(p.Cell(15), QStringLiteral("0.5"));
    QCOMPARE(p.Cell(0, 3), QStringLiteral("Units (E)"));
    QCOMPARE(p.Cell(1, 3), QStringLiteral("°F"));
    QCOMPARE(p.Cell(2, 4), QStringLiteral("Molar mass of water: M = 18.016 lbm/lbmol"));
    QCOMPARE(p.ComboEntries(IDC_UNIT1), QStringList({"°F"}));
    QCOMPARE(p.ComboEntries(IDC_PRESSURE_UNIT), QStringList({"psi", "m (altitude)", "ft (altitude)"}));
    // The typed numbers stay as they are, and the document gets nothing.
    QCOMPARE(p.Edit(1)->text(), QStringLiteral("20"));
    QCOMPARE(p.Edit(3)->text(), QStringLiteral("1"));
    QCOMPARE(PointCount(p.doc.m_siPoints), 1);
    QCOMPARE(PointCount(p.doc.m_englishPoints), 0);
    QCOMPARE(p.hints.hints.size(), hintsBefore);

    const QStringList english = p.ValueColumn();
    // A click on the button already checked must not convert the values a second time, which would
    // turn 68 into 154.4.
    p.Click(IDC_UNITS_ENGLISH); // the system already shown
    QCOMPARE(p.ValueColumn(), english);

    p.Click(IDC_UNITS_SI);
    // Going there and back has to give the same text in every row, so no rounding from the
    // conversion may become visible.
    QCOMPARE(p.ValueColumn(), si);
    QCOMPARE(p.Cell(0, 3), QStringLiteral("Units (SI)"));
    QCOMPARE(p.ComboEntries(IDC_UNIT1), QStringList({"°C", "K"}));
    p.Click(IDC_UNITS_SI);
    QCOMPARE(p.ValueColumn(), si);
}

void MainPageTest::englishCalculation() {
    Program p;
    p.Click(IDC_UNITS_ENGLISH);
    // The same state as 20 °C and 1 bar, typed in English units.
    p.Calculate("68", "50", "14.5037");
    QCOMPARE(p.Cell(1), QStringLiteral("68"));
    QCOMPARE(p.Cell(4), QStringLiteral("14.5037"));
    // The point goes to the list of the system in use; the SI list stays empty.
    QCOMPARE(PointCount(p.doc.m_englishPoints), 1);
    QCOMPARE(PointCount(p.doc.m_siPoints), 0);
    QCOMPARE(p.hints.hints.back(), HINT_ENGLISH_POINT_ADDED);
    // The document keeps this point in English units, 68 °F, rather than in kelvin as the page's
    // SI record does.
    QCOMPARE(p.doc.m_currentPoint.Tdb, 68.0);
    // In SI the same state: 20 °C at 1 bar.
    p.Click(IDC_UNITS_SI);
    QCOMPARE(p.Cell(1), QStringLiteral("20"));
    // A tolerance is needed because 14.5037 is the rounded form of 14.50368 psi, so the pressure
    // is not exactly 1 bar.
    QVERIFY(qAbs(p.Cell(4).toDouble() - 1.0) < 1e-4);
    QCOMPARE(p.Cell(15), QStringLiteral("0.5"));
}

// A converted input within a few units in the last place of a bound is that bound: −100 °C
// (−100 + 273.15 lies one unit below 173.15 K) and 392 °F (one above 473.15 K) calculate.
void MainPageTest::boundsAsWrittenAreAccepted() {
    Program p;
    MessageRecorder messages;
    p.Calculate("-100", "50", "1");
    QCOMPARE(messages.Count(), 0);
    // The stored temperature has to be the bound, 173.15 K, and the table has to show −100 without
    // stray digits.
    QCOMPARE(p.page->m_siRecord.Tdb, 173.15);
    QCOMPARE(p.Cell(1), QStringLiteral("-100"));
    // Both the temperature and the pressure are at their upper bounds here, 200 °C and 50 bar.
    p.Calculate("200", "50", "50");
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(p.page->m_siRecord.Tdb, 473.15);
    p.Click(IDC_UNITS_ENGLISH);
    // 700 psi is about 48 bar, below the 725.184 psi limit, so only the temperature is at its
    // bound.
    p.Calculate("392", "50", "700");
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(p.page->m_siRecord.Tdb, 473.15);
    p.Calculate("-148", "50", "14.7");
    QCOMPARE(messages.Count(), 0);
    // Just beyond a bound stays beyond.
    p.Calculate("392.001", "50", "700");
    QCOMPARE(messages.Count(), 1);
    QVERIFY(messages.LastText().startsWith(QStringLiteral("The first argument is out of the range!")));
    // Four calculations succeeded, two in each system, and the refused one added no point.
    QCOMPARE(PointCount(p.doc.m_englishPoints), 2);
    QCOMPARE(PointCount(p.doc.m_siPoints), 2);
}

void MainPageTest::functionsLabelsAndUnits_data() {
    QTest::addColumn<int>("function");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("label2");
    QTest::addColumn<QStringList>("units2");
    QTest::newRow("RH") << 0 << false << "&2. Relative Humidity [RH]:" << QStringList{"%"};
    QTest::newRow("Twb") << 1 << false << "&2. Temperature [Twb]" << QStringList{"°C", "K"};
    QTest::newRow("Tdp") << 2 << false << "&2. Temperature [Tdp]" << QStringList{"°C", "K"};
    QTest::newRow("W") << 3 << false << "&2. Humidity Ratio [W]:" << QStringList{"kg/kg"};
    // Fahrenheit is the only temperature unit offered in the English system, so the list shrinks
    // from two entries to one.
    QTest::newRow("Twb English") << 1 << true << "&2. Temperature [Twb]" << QStringList{"°F"};
    QTest::newRow("W English") << 3 << true << "&2. Humidity Ratio [W]:" << QStringList{"lb/lb"};
}

void MainPageTest::functionsLabelsAndUnits() {
    QFETCH(int, function);
    QFETCH(bool, english);
    QFETCH(QString, label2);
    QFETCH(QStringList, units2);
    Program p;
    // The units are switched first, so the function picked next has to fill its lists for the
    // system already in use.
    if (english)
        p.Click(IDC_UNITS_ENGLISH);
    p.ChooseFunction(function);
    QCOMPARE(p.Label(IDC_LABEL1), QStringLiteral("&1. Temperature [Tdb]"));
    QCOMPARE(p.Label(IDC_LABEL2), label2);
    QCOMPARE(p.ComboEntries(IDC_UNIT2), units2);
    // Both lists must start at their first entry, so that a unit picked for one quantity is never
    // applied to another.
    QCOMPARE(p.Combo(IDC_UNIT1)->currentIndex(), 0);
    QCOMPARE(p.Combo(IDC_UNIT2)->currentIndex(), 0);
    QCOMPARE(p.page->CurrentFunctionIndex(), function);
}

void MainPageTest::activateTwice() {
    Program p;
    // Activation writes the labels and has to be repeatable: a second run must leave the same
    // text, not add to it. It is called directly because choosing the same list entry again would
    // signal nothing.
    p.page->m_currentFunction->Activate();
    p.page->m_currentFunction->Activate();
    QCOMPARE(p.Label(IDC_LABEL1), QStringLiteral("&1. Temperature [Tdb]"));
    QCOMPARE(p.Label(IDC_LABEL2), QStringLiteral("&2. Relative Humidity [RH]:"));
}

void MainPageTest::allFourFunctionsAgree() {
    // The state 20 °C, 50 % at 1 bar, fixed by each combination in turn from the first result.
    Program p;
    p.Calculate("20", "50", "1");
    const MoistAirProperties ref = p.page->m_siRecord;
    // The record is in kelvin and the field expects °C. Fifteen significant digits keep nearly all
    // of a double, so the typed text hardly adds an error of its own.
    const QString twb = QString::number(ref.Twb - 273.15, 'g', 15);
    const QString tdp = QString::number(ref.Tdp - 273.15, 'g', 15);
    const QString w = QString::number(ref.W, 'g', 15);
    // The order is that of functions 1 to 3, so second[f - 1] is the argument function f takes.
    const QStringList second = {twb, tdp, w};
    for (int f = 1; f <= 3; ++f) {
        p.ChooseFunction(f);
        p.Calculate("20", second[f - 1], "1");
        // The RH found from another pair differs slightly through rounding and the solver, hence a
        // tolerance. The function number is the failure message, as the loop would otherwise not
        // tell which one failed.
        QVERIFY2(qAbs(p.page->m_siRecord.RH - 0.5) < 1e-6, qPrintable(QString::number(f)));
        QCOMPARE(p.Cell(15), QStringLiteral("0.5"));
    }
    // One point from the first calculation and one from each of the three functions.
    QCOMPARE(PointCount(p.doc.m_siPoints), 4);
}

// Every entry of the list calculates: the state 20 °C, 50 % at 1 bar, fixed by each pair in turn
// from the first result's own values, in SI and in English units; the labels and unit lists are
// those of the pair's quantities; every result is an ordinary point of the document.
void MainPageTest::everyEntryCalculates() {
    Program p;
    MessageRecorder messages;
    QCOMPARE(p.Combo(IDC_FUNCTION)->count(), 27);
    p.Calculate("20", "50", "1");
    const MoistAirProperties si = p.page->m_siRecord;
    // The conversion changes its argument in place, so it is given a copy and the SI record stays
    // usable.
    MoistAirProperties english = si;
    p.page->m_calculator.ConvertSIToEnglish(english);
    const auto text = [](double v) { return QString::number(v, 'g', 15); };
    // Writes one quantity of a record the way a user would type it in the first unit of its list.
    // SI temperatures need 273.15 taken off, English ones are already in °F, and RH goes from
    // fraction to percent: 0.5 becomes 50.
    const auto typed = [&](const MoistAirProperties& r, InputQuantity q, bool inEnglish) {
        switch (q) {
        case InputQuantity::Tdb:
            return text(inEnglish ? r.Tdb : r.Tdb - 273.15);
        case InputQuantity::Twb:
            return text(inEnglish ? r.Twb : r.Twb - 273.15);
        case InputQuantity::Tdp:
            return text(inEnglish ? r.Tdp : r.Tdp - 273.15);
        case InputQuantity::RH:
            return text(r.RH * 100);
        case InputQuantity::W:
            return text(r.W);
        case InputQuantity::h:
            return text(r.Hm);
        case InputQuantity::s:
            return text(r.Sm);
        // Specific volume is the only quantity left. The default also gives the lambda a return on
        // every path.
        default:
            return text(r.Vm);
        }
    };
    // Indexed by the numeric value of InputQuantity, so these texts and the two unit lists below
    // have to stay in the order of that enumeration.
    const QStringList labels = {
        "Temperature [Tdb]",   "Temperature [Twb]", "Temperature [Tdp]", "Relative Humidity [RH]:",
        "Humidity Ratio [W]:", "Enthalpy [h]:",     "Entropy [s]:",      "Specific Volume [v]:"};
    const QStringList siUnits = {"°C", "°C", "°C", "%", "kg/kg", "kJ/kg", "kJ/(kg·K)", "m³/kg"};
    const QStringList englishUnits = {"°F", "°F", "°F", "%", "lb/lb", "Btu/lb", "Btu/(lb·°F)", "ft³/lb"};
    // Starts at 1 for the reference calculation above, and grows by one with each solver in both
    // rounds.
    int points = 1;
    for (bool inEnglish : {false, true}) {
        p.Click(inEnglish ? IDC_UNITS_ENGLISH : IDC_UNITS_SI);
        for (const SolverInfo& solver : kSolvers) {
            const QString trace = QString::fromUtf8(solver.name) + (inEnglish ? " English" : " SI");
            // The solver table numbers its entries from 1, the list from 0.
            p.ChooseFunction(solver.entry - 1);
            QCOMPARE(p.page->CurrentFunctionIndex(), solver.entry - 1);
            const auto first = static_cast<qsizetype>(solver.first);
            const auto second = static_cast<qsizetype>(solver.second);
            QCOMPARE(p.Label(IDC_LABEL1), QStringLiteral("&1. ") + labels[first]);
            QCOMPARE(p.Label(IDC_LABEL2), QStringLiteral("&2. ") + labels[second]);
            QCOMPARE(p.Combo(IDC_UNIT1)->itemText(0), (inEnglish ? englishUnits : siUnits)[first]);
            QCOMPARE(p.Combo(IDC_UNIT2)->itemText(0), (inEnglish ? englishUnits : siUnits)[second]);
            QVERIFY2(!p.Edit(2)->toolTip().isEmpty(), qPrintable(trace));
            // The arguments come from the record of the system on show, and the pressure matches:
            // 1 bar, or its English value with 15 digits.
            const MoistAirProperties& made = inEnglish ? english : si;
            p.Calculate(typed(made, solver.first, inEnglish), typed(made, solver.second, inEnglish),
                        inEnglish ? text(english.P) : QStringLiteral("1"));
            // The recorder is never cleared, so the count covers every run so far and the first
            // message stops the test at the solver that caused it.
            QVERIFY2(messages.Count() == 0, qPrintable(trace + ": " + messages.LastText()));
            ++points;
            // The table shows the state: 20 °C (68 °F) and RH 0.5 as "%g" writes them.
            QVERIFY2(qAbs(p.page->m_siRecord.Tdb - 293.15) < 1e-3, qPrintable(trace));
            QVERIFY2(qAbs(p.page->m_siRecord.RH - 0.5) < 1e-4, qPrintable(trace));
            // This is stricter than the tolerance above: with six digits, "20" appears only if the
            // value is within about 0.00005 of 20.
            QCOMPARE(p.Cell(1), inEnglish ? QStringLiteral("68") : QStringLiteral("20"));
            QCOMPARE(p.Cell(15), QStringLiteral("0.5"));
            // After the SI round the counter stands at 28, the reference plus 27 solvers. The
            // first English run makes it 29, and 29 − 28 = 1 is the size of the English list.
            QCOMPARE(PointCount(inEnglish ? p.doc.m_englishPoints : p.doc.m_siPoints),
                     inEnglish ? points - 28 : points);
        }
    }
    QCOMPARE(PointCount(p.doc.m_siPoints), 28);
    QCOMPARE(PointCount(p.doc.m_englishPoints), 27);
}

// The tooltips give each input's name and range in the units selected.
void MainPageTest::toolTipsGiveTheRanges() {
    Program p;
    QCOMPARE(p.Edit(1)->toolTip(),
             QStringLiteral("Dry-bulb temperature [Tdb]: −100 to 200 °C (173.15 to 473.15 K)"));
    QCOMPARE(p.Edit(3)->toolTip(), QStringLiteral("Pressure [P]: 0.00001 to 50 bar"));
    p.ChooseFunction(18); // (W, h, P)
    // The pressure is typed and nothing is calculated, so the enthalpy range in the tooltip has to
    // follow the text of the field.
    p.Type(3, QStringLiteral("50"));
    QCOMPARE(p.Edit(2)->toolTip(),
             QStringLiteral("Enthalpy [h]: −135.547 to 1113.64 kJ/kg, what states reach at the "
                            "pressure entered (per kg dry air)"));
    p.Click(IDC_UNITS_ENGLISH);
    QCOMPARE(p.Edit(1)->toolTip(), QStringLiteral("Humidity ratio [W]: 0 to 1 lb/lb"));
    QVERIFY(p.Edit(2)->toolTip().contains(QStringLiteral("Btu/lb")));
    // The limits in bar times 14.50368: 0.00001 becomes 0.000145037 and 50 becomes 725.184.
    QCOMPARE(p.Edit(3)->toolTip(), QStringLiteral("Pressure [P]: 0.000145037 to 725.184 psi"));
}

void MainPageTest::resetAfterNew() {
    Program p;
    // Units, function, inputs and result are all moved away from their defaults first, so that
    // each later check can fail.
    p.Click(IDC_UNITS_ENGLISH);
    p.ChooseFunction(2);
    p.Calculate("68", "50", "14.7");
    QVERIFY(p.page->m_hasResult);
    // The page is not called directly; it is reset because the document starts anew.
    QVERIFY(p.doc.NewDocument());
    QCOMPARE(p.Label(IDC_LABEL1), QStringLiteral("&1. Temperature [Tdb]"));
    QCOMPARE(p.Label(IDC_LABEL2), QStringLiteral("&2. Relative Humidity [RH]:"));
    QCOMPARE(p.Combo(IDC_FUNCTION)->currentIndex(), 0);
    QCOMPARE(p.page->CurrentFunctionIndex(), 0);
    for (int which = 1; which <= 3; ++which)
        QVERIFY(p.Edit(which)->text().isEmpty());
    QVERIFY(p.page->m_isSI);
    QVERIFY(!p.page->m_hasResult);
    QVERIFY(p.Button(IDC_UNITS_SI)->isChecked());
    QVERIFY(!p.Button(IDC_UNITS_ENGLISH)->isChecked());
    QCOMPARE(p.ComboEntries(IDC_UNIT1), QStringList({"°C", "K"}));
    QCOMPARE(p.ComboEntries(IDC_PRESSURE_UNIT), QStringList({"bar", "MPa", "m (altitude)", "ft (altitude)"}));
    QCOMPARE(p.Cell(0, 3), QStringLiteral("Units (SI)"));
    QCOMPARE(p.Cell(1, 3), QStringLiteral("°C"));
    // An empty table, not a table of zeros, is what stands for no result.
    for (const QString& text : p.ValueColumn())
        QVERIFY(text.isEmpty());
    QCOMPARE(p.window->InputView()->GetActiveIndex(), 0);
    QCOMPARE(PointCount(p.doc.m_englishPoints), 0);
}

void MainPageTest::keysRouteCommands() {
    Program p;
    CommandRecorder recorder;
    // The recorder becomes the only target of the router, so no print or save is really carried
    // out and each routed command is seen.
    p.window->Commands()->Router().SetChain([&recorder] { return std::vector<CCmdTarget*>{&recorder}; });
    p.Edit(1)->setFocus();
    // Only releases are sent, with no press before them, because the page acts when a key is let
    // go. P and S work without a modifier even inside an input field.
    QTest::keyRelease(p.Edit(1), Qt::Key_P);
    QTest::keyRelease(p.Edit(2), Qt::Key_S);
    QTest::keyRelease(p.Grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(recorder.commands, std::vector<int>({ID_FILE_PRINT, ID_FILE_SAVE, ID_EDIT_COPY}));
    // A held key repeats its release: one command.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(p.Edit(1), &repeat);
    QCOMPARE(recorder.commands.size(), 3u);
    // The main window's accelerators work from the page.
    QTest::keyClick(p.Edit(1), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(recorder.commands.back(), ID_FILE_NEW);
    // A shortcut nobody handles stays with the input: paste still works there.
    QApplication::clipboard()->setText(QStringLiteral("42"));
    p.Edit(3)->clear();
    p.Edit(3)->setFocus();
    QTest::keyClick(p.Edit(3), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.Edit(3)->text(), QStringLiteral("42"));
}

void MainPageTest::focusClearsSelections() {
    Program p;
    // A place for the focus outside the page. The toolbar takes ownership of it, so it goes with
    // the window.
    auto* outside = new QLineEdit;
    p.window->addToolBar(QStringLiteral("test"))->addWidget(outside);
    p.Calculate("20", "50", "1");
    p.Grid()->SetSelectedRange(1, 1, 3, 2);
    QVERIFY(p.Grid()->GetSelectedCount() > 0);
    // Calculate left the focus within the page, so it has to leave first: the clearing happens
    // when it comes back.
    outside->setFocus();
    QCoreApplication::processEvents();
    // Drops the hints of the calculation and of the focus leaving, so that the comparison below
    // sees only the return.
    p.hints.hints.clear();
    p.Edit(1)->setFocus();
    QCoreApplication::processEvents();
    // Exactly one hint is expected: other views are told to drop their selections once, and the
    // grid drops its own.
    QCOMPARE(p.hints.hints, std::vector<long>({HINT_CLEAR_SELECTION}));
    QCOMPARE(p.Grid()->GetSelectedCount(), 0);
}

void MainPageTest::tabShowsPageCaptionAndImage() {
    Program p;
    CTavrelView* view = p.window->InputView();
    QCOMPARE(view->GetPageCount(), 1);
    QCOMPARE(view->TabCtrl()->tabText(0), QStringLiteral("Tavrel Properties"));
    QVERIFY(!view->TabImages().isEmpty());
    QVERIFY(!view->TabCtrl()->tabIcon(0).isNull());
    // Cyan is the transparent colour of the tab images.
    const QImage image = view->TabImages().first().pixmap(16, 16).toImage();
    // Two conditions are needed: no cyan may be left, and at least one pixel must be transparent.
    // An image that never had any cyan would pass the first alone.
    bool transparent = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QVERIFY(image.pixelColor(x, y) != QColor(0, 255, 255));
            transparent = transparent || image.pixelColor(x, y).alpha() == 0;
        }
    QVERIFY(transparent);
    // The table's last column reaches the grid's right edge after a resize.
    p.window->resize(1400, 800);
    // Lets the resize and the new column widths take effect before they are measured.
    QCoreApplication::processEvents();
    CGridCtrl* grid = p.Grid();
    int total = 0;
    for (int col = 0; col < grid->GetColumnCount(); ++col)
        total += grid->GetColumnWidth(col);
    // The viewport leaves out the vertical header, whose width is therefore added before comparing
    // with the sum of all columns. Two pixels are allowed for borders.
    QVERIFY2(total >= grid->viewport()->width() + grid->verticalHeader()->width() - 2,
             qPrintable(QStringLiteral("%1 vs %2").arg(total).arg(grid->viewport()->width())));
}

// A closed drop-down list shows its current entry whole: "m (altitude)" and "ft (altitude)" were
// cut to "m (altitude". The lists still lie inside the input group, and the group clear of the
// Calculate button and the home-page link.
void MainPageTest::closedUnitListsShowTheirWholeText() {
    for (const bool english : {false, true}) {
        // A new window for each system, so the lists are measured as they are first filled and not
        // after switching back and forth.
        Program p;
        if (english)
            p.Click(IDC_UNITS_ENGLISH);
        for (int id : {IDC_UNIT1, IDC_UNIT2, IDC_PRESSURE_UNIT}) {
            QComboBox* combo = p.Combo(id);
            for (int i = 0; i < combo->count(); ++i) {
                // A separate list holding just this entry, in the same font, reports the width it
                // needs with frame and arrow included. The real list would give the width for its
                // own size policy instead.
                QComboBox probe;
                probe.setFont(combo->font());
                probe.addItem(combo->itemText(i));
                probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
                QVERIFY2(probe.sizeHint().width() <= combo->width(),
                         qPrintable(QStringLiteral("%1: %2 px needed, %3 px wide")
                                        .arg(combo->itemText(i))
                                        .arg(probe.sizeHint().width())
                                        .arg(combo->width())));
            }
            const QRect group = p.page->GetDlgItem(IDC_INPUT_GROUP)->geometry();
            QVERIFY(group.contains(combo->geometry()));
        }
        const QRect group = p.page->GetDlgItem(IDC_INPUT_GROUP)->geometry();
        QVERIFY(!group.intersects(p.page->GetDlgItem(IDC_CALCULATE)->geometry()));
        QVERIFY(!group.intersects(p.page->GetDlgItem(IDC_HOMEPAGE_LINK)->geometry()));
        // The link lies outside the group, so making the group larger could push it off the page;
        // this keeps it fully inside.
        QVERIFY(p.page->rect().contains(p.page->GetDlgItem(IDC_HOMEPAGE_LINK)->geometry()));
    }
}

// Supplies main() with an application object and runs the slots. The generated file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainPageTest)
#include "mainpage_test.moc"
