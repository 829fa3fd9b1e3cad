// Number entry on the input page as a user meets it in the program's window: a comma typed as the
// decimal separator, keys and pastes the inputs cannot take (refused whole, with a note in the
// status bar, never turned into another number), lone signs treated as empty inputs, and the note
// for a state whose saturation pressure exceeds the total pressure. On the SI and English pages.
#include "doc/CTavrelDoc.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "support/MessageRecorder.h"
#include "ui/CMainFrame.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the whole program in-process and works its input page with simulated keys, clicks and
// clipboard pastes. Each test builds its own application and main window, picks the SI or English
// page, fills inputs 1 to 3, and in most cases presses Calculate. What happened is read back from
// the input text, the result grid, the number of stored points, the status bar and the recorded
// message boxes. The settings path has to be redirected before the first application object is
// built, which initTestCase does.
struct Program {
    CTavrelApp app;
    Program() {
        // Without a started application there is no main window for the helpers to reach, so the
        // run is aborted here.
        if (!app.InitInstance({QStringLiteral("tavrel")}, false))
            qFatal("start-up failed");
        Frame()->resize(1100, 800);
        Frame()->show();
        if (!QTest::qWaitForWindowExposed(Frame()))
            qWarning("frame not exposed");
        // QApplication::focusWidget() reports a widget only while its window is active, and
        // loneSignIsEmpty depends on it.
        Frame()->activateWindow();
    }
    CMainFrame* Frame() const { return app.MainFrame(); }
    CTavrelDoc& Doc() { return app.Document(); }
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }
    // Inputs count from 1: 1 is the dry-bulb temperature, 3 the pressure.
    CNumericEdit* Edit(int which) const { return Page().Input(which); }
    // Column 2 of the result grid holds the value. The row selects the property; for example row 1
    // is Tdb and row 4 is P.
    QString Cell(int row) const { return Page().ResultGrid()->GetItemText(row, 2); }
    // Adds the points of both unit systems, so a test can expect the same count whichever page it
    // used.
    int Points() { return int(Doc().m_siPoints.GetCount() + Doc().m_englishPoints.GetCount()); }

    // Clicks the real button, so the page's own handling of a unit change runs. Tests do this
    // before they type.
    void UseEnglish(bool english) {
        QTest::mouseClick(Page().GetDlgItemAs<QAbstractButton>(english ? IDC_UNITS_ENGLISH : IDC_UNITS_SI),
                          Qt::LeftButton);
    }
    // Clears the input with the keyboard and types `keys` into it.
    void Type(int which, const QString& keys) {
        CNumericEdit* edit = Edit(which);
        edit->setFocus();
        // Without clearing, a second Type on the same input would add to the old digits: "150"
        // followed by "20" would not leave "20".
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
    }
    // Unlike Type, this clears nothing first: the clip goes in at the cursor or replaces the
    // selection, so the caller sets that up.
    void Paste(int which, const QString& clip) {
        CNumericEdit* edit = Edit(which);
        edit->setFocus();
        QApplication::clipboard()->setText(clip);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    void Calculate() {
        QTest::mouseClick(Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE), Qt::LeftButton);
    }
    QString Status() const { return Frame()->StatusMessage(); }
};

} // namespace

class NumberEntryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commaIsTheDecimalSeparator_data();
    void commaIsTheDecimalSeparator();
    void refusedKeysAreNoted_data();
    void refusedKeysAreNoted();
    void pasteFitsOrIsRefused_data();
    void pasteFitsOrIsRefused();
    void loneSignIsEmpty_data();
    void loneSignIsEmpty();
    void saturationAbovePressureIsNoted_data();
    void saturationAbovePressureIsNoted();
    void aboveBoilingStateIsComputed_data();
    void aboveBoilingStateIsComputed();

private:
    // Lives as long as the test object and so outlasts each Program, which is local to one test
    // function.
    QTemporaryDir m_profile;
};

void NumberEntryTest::initTestCase() {
    QVERIFY(m_profile.isValid());
    // Keeps the settings of the test runs apart from the user's own. QSettings::setPath does not
    // affect QSettings objects that already exist, so it has to come before any Program; Qt Test
    // calls initTestCase ahead of the other tests.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profile.path());
}

void NumberEntryTest::commaIsTheDecimalSeparator_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("tdb");
    QTest::addColumn<QString>("p");
    // The input keeps what was typed, so "1,0" shows as "1.0", while the result cell formats the
    // number and reads "1".
    QTest::newRow("SI") << false << QStringList{"2,5", "50", "1,0"} << QStringList{"2.5", "50", "1.0"}
                        << "2.5"
                        << "1";
    // "14,696" must give 14.696; a comma read as a thousands separator would give 14696.
    QTest::newRow("English") << true << QStringList{"68,5", "50,25", "14,696"}
                             << QStringList{"68.5", "50.25", "14.696"} << "68.5"
                             << "14.696";
}

// "2,5" is 2.5, never 25: the comma becomes the point as it is typed.
void NumberEntryTest::commaIsTheDecimalSeparator() {
    QFETCH(bool, english);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, tdb);
    QFETCH(QString, p);
    // Declared before the Program, so it is already there during start-up and is destroyed after
    // it.
    MessageRecorder messages;
    Program program;
    program.UseEnglish(english);
    // Inputs count from 1 and the lists from 0, hence the minus one.
    for (int which = 1; which <= 3; ++which) {
        program.Type(which, typed[which - 1]);
        QCOMPARE(program.Edit(which)->text(), shown[which - 1]);
    }
    program.Calculate();
    // No message and exactly one stored point show that all three texts were accepted as numbers.
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(program.Cell(1), tdb);
    QCOMPARE(program.Cell(4), p);
    QCOMPARE(program.Points(), 1);
}

void NumberEntryTest::refusedKeysAreNoted_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // A fragment of the status text; the test looks for it anywhere in the message.
    QTest::addColumn<QString>("note");
    // The first comma is taken and becomes the point; the second is the refused key.
    QTest::newRow("second comma") << false << 1 << "2,5,"
                                  << "2.5"
                                  << "only one decimal separator";
    // Only the comma is dropped. The 1 typed after it still counts, which gives 2.51.
    QTest::newRow("comma after point") << true << 1 << "2.5,1"
                                       << "2.51"
                                       << "only one decimal separator";
    QTest::newRow("letter") << false << 2 << "5x0"
                            << "50"
                            << "Only digits";
    QTest::newRow("sixth whole digit") << false << 1 << "123456"
                                       << "12345"
                                       << "At most 5 digits";
    // The pressure input refuses the minus, and the digits that follow are entered normally.
    QTest::newRow("minus in pressure") << true << 3 << "-14"
                                       << "14"
                                       << "no negative numbers";
    // Sixteen decimals are typed and the last one, the 6, is refused.
    QTest::newRow("sixteenth decimal") << false << 1 << "0.1234567890123456"
                                       << "0.123456789012345"
                                       << "At most 15 decimal places";
}

// A key the input cannot take changes nothing and says so in the status bar.
void NumberEntryTest::refusedKeysAreNoted() {
    QFETCH(bool, english);
    QFETCH(int, which);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    Program program;
    program.UseEnglish(english);
    program.Type(which, keys);
    QCOMPARE(program.Edit(which)->text(), shown);
    // In rows such as "5x0" and "-14" good keys follow the refused one, so the note has to outlast
    // later accepted keys.
    QVERIFY2(program.Status().contains(note), qPrintable(program.Status()));
}

void NumberEntryTest::pasteFitsOrIsRefused_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("shown"); // after the paste into an input holding "7"
    QTest::addColumn<bool>("refused");
    QTest::newRow("many decimals SI") << false << "20.123456789"
                                      << "20.123456789" << false;
    QTest::newRow("many decimals English") << true << "68.123456789"
                                           << "68.123456789" << false;
    QTest::newRow("comma pasted") << false << "20,5"
                                  << "20.5" << false;
    // Cells copied from a table may end in a line break; it is dropped and does not cause a
    // refusal.
    QTest::newRow("line end from a table") << true << "68.5\n"
                                           << "68.5" << false;
    // The clip has 19 decimals where 15 fit. Cutting it would store a number the user never
    // pasted.
    QTest::newRow("too many decimals") << false << "20.1234567890123456789"
                                       << "7" << true;
    QTest::newRow("too many whole digits") << true << "123456"
                                           << "7" << true;
    // Dropping just the "e" would leave different digits, so the whole clip is refused.
    QTest::newRow("exponent") << false << "1.5e-05"
                              << "7" << true;
    // With the comma taken as a decimal separator there would be two of them, so the clip is
    // refused instead of being guessed as 1.234 or 1234.5.
    QTest::newRow("thousands and decimals") << false << "1,234.5"
                                            << "7" << true;
}

// A pasted number is taken as it stands or not at all, never shortened into another number.
void NumberEntryTest::pasteFitsOrIsRefused() {
    QFETCH(bool, english);
    QFETCH(QString, clip);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    Program program;
    program.UseEnglish(english);
    program.Type(1, QStringLiteral("7"));
    QTest::keyClick(program.Edit(1), Qt::Key_A, Qt::ControlModifier); // the paste replaces the 7
    program.Paste(1, clip);
    // For a refused paste this also proves that the selected 7 was not deleted before the clip was
    // checked.
    QCOMPARE(program.Edit(1)->text(), shown);
    // "Ready" is the text without a note, so this checks both directions: a refusal leaves a note,
    // and an accepted paste leaves none.
    QCOMPARE(program.Status() != QStringLiteral("Ready"), refused);
}

void NumberEntryTest::loneSignIsEmpty_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::newRow("minus, first, SI") << false << 1 << "-";
    QTest::newRow("point, second, SI") << false << 2 << ".";
    QTest::newRow("minus point, first, English") << true << 1 << "-.";
    // The comma turns into the point as it is typed, so this is the lone "." again, on the
    // pressure input.
    QTest::newRow("comma, pressure, English") << true << 3 << ",";
}

// A lone "-", "." or "-." is no number: "Enter input data!", the focus there, and no point.
void NumberEntryTest::loneSignIsEmpty() {
    QFETCH(bool, english);
    QFETCH(int, which);
    QFETCH(QString, text);
    MessageRecorder messages;
    Program program;
    program.UseEnglish(english);
    // Valid values for the other two inputs, so the lone sign is the only possible cause of the
    // message.
    const QStringList inputs = english ? QStringList{"68", "50", "14.696"} : QStringList{"20", "50", "1"};
    for (int i = 1; i <= 3; ++i)
        program.Type(i, i == which ? text : inputs[i - 1]);
    program.Calculate();
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Enter input data!")});
    QCOMPARE(messages.LastIcon(), unsigned(MB_ICONSTOP));
    // Typing ended in input 3, so for inputs 1 and 2 the program itself has to move the focus back
    // to the bad one.
    QCOMPARE(QApplication::focusWidget(), program.Edit(which));
    QCOMPARE(program.Points(), 0);
    QCOMPARE(program.Cell(1), QString());
}

void NumberEntryTest::saturationAbovePressureIsNoted_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("inputs");
    // At 150 °C and RH 10 % the vapour pressure is 47.6 kPa, so at 50 % it would be about 238 kPa,
    // well above the 1 bar (100 kPa) entered here.
    QTest::newRow("SI") << false << QStringList{"150", "50", "1"};
    QTest::newRow("English") << true << QStringList{"300", "50", "14.696"};
}

// Stored with RANGE values, and the status bar says why; the next ordinary state clears the note.
void NumberEntryTest::saturationAbovePressureIsNoted() {
    QFETCH(bool, english);
    QFETCH(QStringList, inputs);
    MessageRecorder messages;
    Program program;
    program.UseEnglish(english);
    for (int i = 1; i <= 3; ++i)
        program.Type(i, inputs[i - 1]);
    program.Calculate();
    // Such a state is not an input error: it is stored without a message box, and only the status
    // bar explains it.
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(program.Points(), 1);
    QCOMPARE(program.Cell(2), QStringLiteral("RANGE"));
    QCOMPARE(program.Status(), QStringLiteral("The vapour pressure of this state would reach P or the "
                                              "saturation pressure at Tdb: the humidity-dependent "
                                              "properties are not computed."));
    // Only the temperature is retyped; humidity and pressure stay, and 20 is an ordinary state in
    // °C as well as in °F.
    program.Type(1, QStringLiteral("20"));
    program.Calculate();
    // The count reaches 2 because the RANGE state was kept as a point too.
    QCOMPARE(program.Points(), 2);
    QCOMPARE(program.Status(), QStringLiteral("Ready"));
}

void NumberEntryTest::aboveBoilingStateIsComputed_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("inputs");
    // 150 °C (302 °F) at 1 atm with RH 10 %: the vapour pressure, 47.6 kPa, is below P.
    QTest::newRow("SI") << false << QStringList{"150", "10", "1.01325"};
    QTest::newRow("English") << true << QStringList{"302", "10", "14.696"};
}

// A state above the boiling point is computed; Ws and DS read N/A and the status bar says why.
void NumberEntryTest::aboveBoilingStateIsComputed() {
    QFETCH(bool, english);
    QFETCH(QStringList, inputs);
    MessageRecorder messages;
    Program program;
    program.UseEnglish(english);
    for (int i = 1; i <= 3; ++i)
        program.Type(i, inputs[i - 1]);
    program.Calculate();
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(program.Points(), 1);
    // A sample of rows that must hold real numbers, among them row 2, which reads RANGE in the
    // test before this one.
    for (int row : {2, 3, 12, 20, 30, 35})
        QVERIFY2(program.Cell(row) != QStringLiteral("RANGE") && program.Cell(row) != QStringLiteral("N/A"),
                 qPrintable(program.Cell(row)));
    // Rows 13 and 14 are Ws and DS. They read N/A and not RANGE, because the state itself was
    // computed and just these two have no value.
    QCOMPARE(program.Cell(13), QStringLiteral("N/A"));
    QCOMPARE(program.Cell(14), QStringLiteral("N/A"));
    QVERIFY(program.Status().startsWith(QStringLiteral("Tdb is at or above the highest temperature")));
    // 20 is far below boiling on both pages, so the next calculation has to clear the note.
    program.Type(1, QStringLiteral("20"));
    program.Calculate();
    QCOMPARE(program.Points(), 2);
    QCOMPARE(program.Status(), QStringLiteral("Ready"));
}

QTEST_MAIN(NumberEntryTest)
#include "numberentry_test.moc"
