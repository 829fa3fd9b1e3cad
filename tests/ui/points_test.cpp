// Working with points as a user does: the Delete key and Edit > Clear Points, recalling a point by
// a double-click, Undo and Redo of every operation with the modified flag following the saved
// state, File > Export Points and Import States (round trip, failed rows, Cancel), dropping point
// and CSV files on the window, and the altitude as the pressure input.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "engine/StandardAtmosphere.h"
#include "platform/CCommandBinder.h"
#include "platform/CNumericEdit.h"
#include "platform/CViewPrinting.h"
#include "quantities/Output.h"
#include "res/resource.h"
#include "support/DocPoints.h"
#include "support/FifoReader.h"
#include "support/MessageRecorder.h"
#include "ui/CExportPointsDlg.h"
#include "ui/CImportReportDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CPointHistory.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Each test makes its own application and main frame through this object, so no document or undo
// history carries over from one test to the next. The accessors hand out what the frame, page and
// document own; nothing taken from them may be used after the Program is gone.
struct Program {
    CTavrelApp app;
    Program() {
        // A QVERIFY here would only return from the constructor and leave the test running with a
        // program that had not started, so a failed start-up ends the whole run instead.
        if (!app.InitInstance(QStringList{QStringLiteral("tavrel")}, false)) {
            qFatal("start-up failed");
        }
        Frame()->resize(1100, 800);
        Frame()->show();
        // The tests send mouse clicks to positions computed from the laid-out widgets, so the
        // frame is resized and shown first. A window that is not exposed gives only a warning,
        // since many checks do not depend on it.
        if (!QTest::qWaitForWindowExposed(Frame())) {
            qWarning("frame not exposed");
        }
    }
    CMainFrame* Frame() const { return app.MainFrame(); }
    CTavrelDoc& Doc() { return app.Document(); }
    CTavrelOutputView* Output() const { return Frame()->OutputView(); }
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }
    QUndoStack& Stack() const { return Frame()->History()->Stack(); }
    QComboBox* Combo(int id) const { return Page().GetDlgItemAs<QComboBox>(id); }

    // The three texts are taken in whatever function and units the page has at that moment: "70"
    // is 70 °F after English(), and the second text is a wet-bulb temperature once the function
    // box stands at index 1. Set both before calling.
    void Calculate(const QString& tdb, const QString& rh, const QString& p) {
        Page().Input(1)->setText(tdb);
        Page().Input(2)->setText(rh);
        Page().Input(3)->setText(p);
        Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    }
    void English() { Page().GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH)->click(); }
    // The temperatures come in list order, so one comparison checks the number of points, their
    // order and their values at once. In the SI list they are in kelvin: an input of 10 °C reads
    // back as 283.15.
    std::vector<double> Tdbs(bool english) {
        std::vector<double> tdbs;
        for (const CMoistAirPropObject* point : Doc().Points(english)) {
            tdbs.push_back(point->m_properties.Tdb);
        }
        return tdbs;
    }
};

// Answers the CSV file dialog, the export and import dialogs, and (optionally) the progress.
struct Answers {
    // Read when the hook runs, not when it is installed, so a test sets the path after
    // constructing the object and may change it between commands.
    QString file;
    // The returned number stands for the result of the dialog, which the function may first
    // inspect or change. Without a replacement, each dialog is accepted as it stands.
    std::function<int(QDialog*)> dialog = [](QDialog*) { return int(QDialog::Accepted); };
    // The titles are noted before the dialog is answered, in the order shown, so a test can also
    // prove that a dialog did not appear.
    QStringList dialogsShown;
    CMainFrame::CsvFileHook previousFile;
    CMainFrame::DialogHook previousDialog;
    // The hooks are static and capture this object's address, so it must stay in place for as long
    // as they are installed.
    Answers() {
        previousFile = CMainFrame::SetCsvFileHook([this](bool, const QString&) { return file; });
        previousDialog = CMainFrame::SetDialogHook([this](QDialog* d) {
            dialogsShown << d->windowTitle();
            return dialog(d);
        });
    }
    // Putting the earlier hooks back keeps the next test from calling into a destroyed object.
    // Nested instances must end in the reverse order of their creation, as locals do.
    ~Answers() {
        CMainFrame::SetCsvFileHook(previousFile);
        CMainFrame::SetDialogHook(previousDialog);
    }
};

// A file that cannot be opened gives the same empty array as an empty file, so callers have to
// compare the content or size with something that is not empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when the local QFile goes out of scope, so the bytes are there for the
// program to read on return. A failed QVERIFY leaves only this helper: the failure is recorded,
// but the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sends the pair of events a real drag gives: the enter event has to be accepted before the drop
// is sent. Both are delivered directly, but the file may be opened after the drop has returned, so
// callers wait for the effect with QTRY_COMPARE.
void DropFile(QWidget* target, const QString& path) {
    // The data lives on this stack frame only, so a handler that postpones the opening has to take
    // the path out of it during the drop event.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class PointsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before all tests and init() before each test function and each
    // data row.
    void initTestCase();
    void init();

    void deleteKeyAndUndo();
    void clearPointsAsksFirst();
    void undoRedoFollowsTheSavedState();
    void recallByDoubleClick();
    void recallRefusesValuesThatAreNotNumbers();
    void rowTooltipTellsTheInputs();
    void englishCellEditIsUndoable();
    void exportDialogDefaults();
    // By its name this slot supplies the rows for exportImportRoundTrip, which runs once for each
    // of them; it is not a test itself. The same goes for altitudeAsPressure_data.
    void exportImportRoundTrip_data();
    void exportImportRoundTrip();
    void exportIntoAFifoWritesIntoIt();
    void exportOverTheDocumentsOwnFileIsRefused();
    void importRefusesFifosAndHugeFiles();
    void importListsFailedRowsAndAddsAfterConfirming();
    void importCancelAddsNothing();
    void dropPointFileAsksThenOpens();
    void dropCsvFileImports();
    void altitudeAsPressure_data();
    void altitudeAsPressure();
    void altitudeOutOfRange();

private:
    // Lasts for the whole run and is shared by all tests, so a setting stored in one test can
    // still be there in a later one.
    QTemporaryDir m_profile;
    // Replaced by init(), which deletes the previous directory with its files; tests can therefore
    // reuse names such as pipe.csv.
    std::unique_ptr<QTemporaryDir> m_files;
    // Only builds the path: nothing is created, and m_files must have been set by init().
    QString File(const QString& name) const { return m_files->filePath(name); }
};

// The paths have to be set before the first QSettings object exists, hence before any Program is
// built. Both formats are redirected so that the tests neither read nor change the settings of the
// user who runs them.
void PointsTest::initTestCase() {
    QVERIFY(m_profile.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profile.path());
}

void PointsTest::init() {
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

void PointsTest::deleteKeyAndUndo() {
    Program p;
    // The four points are held as 283.15, 293.15, 303.15 and 313.15 K, the values that the checks
    // below look for.
    for (const char* tdb : {"10", "20", "30", "40"}) {
        p.Calculate(QString::fromLatin1(tdb), QStringLiteral("50"), QStringLiteral("1"));
    }
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 4u);
    CGridCtrlEx& grid = p.Output()->m_gridSI;
    grid.setFocus();
    // Rows 2 and 4 (two separate ranges); the Delete key removes both points.
    grid.SetSelectedRange(2, 1, 2, 3);
    // This adds a cell in row 4 to the range already selected in row 2. A few selected cells are
    // enough to mark the whole point of their row.
    grid.SelectCell(4, 5);
    QVERIFY(p.Frame()->IsCommandEnabled(ID_EDIT_CLEAR));
    QTest::keyClick(&grid, Qt::Key_Delete);
    // The points of 20 °C and 40 °C are gone, which leaves 10 °C and 30 °C in their old order.
    QCOMPARE(p.Tdbs(false), (std::vector<double>{283.15, 303.15}));
    QCOMPARE(p.Output()->m_siRowCount, 2);
    // The grid counts from 1 here, with the row numbers in column 0. The 30 °C point has moved up
    // from row 3, and the row it left reads as empty.
    QCOMPARE(grid.GetItemText(2, 1), QStringLiteral("30"));
    QCOMPARE(grid.GetItemText(3, 1), QString());
    QCOMPARE(grid.GetItemText(2, 0), QStringLiteral("2")); // the row numbers follow

    // Ctrl+Z puts them back where they were; Ctrl+Y takes them out again.
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    // One undo restores both separate ranges, each point at its old index and not at the end of
    // the list.
    QCOMPARE(p.Tdbs(false), (std::vector<double>{283.15, 293.15, 303.15, 313.15}));
    QCOMPARE(grid.GetItemText(4, 1), QStringLiteral("40"));
    QTest::keyClick(&grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(p.Tdbs(false), (std::vector<double>{283.15, 303.15}));

    // The menu command does the same; nothing selected, nothing to delete.
    grid.SetSelectedRange(1, 1, 1, 1);
    // After the redo the list holds 10 °C and 30 °C, so deleting row 1 leaves 303.15 K alone.
    QVERIFY(p.Frame()->Execute(ID_EDIT_CLEAR));
    QCOMPARE(p.Tdbs(false), (std::vector<double>{303.15}));
    // A range of -1 takes the selection away, and the command has to be disabled then rather than
    // run without effect.
    grid.SetSelectedRange(-1, -1, -1, -1);
    QVERIFY(!p.Frame()->IsCommandEnabled(ID_EDIT_CLEAR));
    // Undo of every step, back to the empty document.
    while (p.Stack().canUndo()) {
        // Six steps come off: the deletion by the menu, the deletion by the key and the four
        // calculations.
        QVERIFY(p.Frame()->Execute(ID_EDIT_UNDO));
    }
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    // The document was never saved, so its unmodified state is the empty one it started with.
    QVERIFY(!p.Doc().IsModified());
}

void PointsTest::clearPointsAsksFirst() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    p.Calculate(QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("1"));
    p.English();
    p.Calculate(QStringLiteral("70"), QStringLiteral("40"), QStringLiteral("14.7"));
    // The command works on the list whose tab is in front. The last calculation was in English
    // units, so the SI tab is selected explicitly before clearing.
    p.Output()->m_tabs.SetCurTab(0);
    {
        // The block ends this recorder before the one that answers Yes is made. Answering No must
        // leave both points in place.
        MessageRecorder no(IDNO);
        QVERIFY(p.Frame()->Execute(ID_EDIT_CLEAR_ALL));
        QCOMPARE(no.Count(), 1);
        // The message has to name the list and its number of points, so the user can see which of
        // the two lists is about to go.
        QVERIFY(no.LastText().contains(QStringLiteral("Delete all 2 points of the SI Unit list?")));
        QCOMPARE(p.Doc().m_siPoints.GetCount(), 2u);
    }
    MessageRecorder yes(IDYES);
    QVERIFY(p.Frame()->Execute(ID_EDIT_CLEAR_ALL));
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    QCOMPARE(p.Doc().m_englishPoints.GetCount(), 1u); // the other list stays
    QCOMPARE(p.Output()->m_siRowCount, 0);
    QCOMPARE(p.Output()->m_gridSI.GetItemText(1, 1), QString());
    // With the SI tab in front and its list empty the command is disabled, even though the English
    // list still holds a point.
    QVERIFY(!p.Frame()->IsCommandEnabled(ID_EDIT_CLEAR_ALL));
    // Clearing is a single step: one undo brings back both points in their old rows.
    QVERIFY(p.Frame()->Execute(ID_EDIT_UNDO));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2u);
    QCOMPARE(p.Output()->m_gridSI.GetItemText(2, 1), QStringLiteral("25"));
    QVERIFY(p.Frame()->Execute(ID_EDIT_REDO));
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
}

void PointsTest::undoRedoFollowsTheSavedState() {
    Program p;
    QVERIFY(!p.Frame()->IsCommandEnabled(ID_EDIT_UNDO));
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    QVERIFY(p.Doc().IsModified());
    // While an input has the focus, Undo may mean the typing in it, so the menu text does not name
    // the last point operation.
    QCOMPARE(p.Frame()->MenuAction(ID_EDIT_UNDO)->text(),
             QStringLiteral("&Undo\tCtrl+Z")); // focus in an input
    p.Frame()->setFocus();
    // The refresh is forced because the text depends on the focus, which has just moved; the check
    // below must not read the earlier text.
    p.Frame()->Commands()->UpdateAll();
    QCOMPARE(p.Frame()->MenuAction(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Calculate\tCtrl+Z"));

    // Saving keeps the history; undoing past the saved state modifies, redoing back does not.
    const QString path = File(QStringLiteral("one.tvr"));
    // The hook stands in for the file dialog and is taken out right after the save, so only this
    // one save receives the path.
    CTavrelApp::FileDialogHook previous =
        CTavrelApp::SetFileDialogHook([&](bool, const QString&) { return path; });
    QVERIFY(p.app.DoFileSave());
    CTavrelApp::SetFileDialogHook(previous);
    QVERIFY(!p.Doc().IsModified());
    QVERIFY(p.Stack().canUndo());
    // The saved state lies one step into the history. This calculation is step two; one undo
    // returns to the saved state, the next goes past it to the empty list, which counts as
    // modified, and the redo comes back to the saved state.
    p.Calculate(QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("1"));
    QVERIFY(p.Doc().IsModified());
    // With the focus on the frame, Undo acts on the points and not on text in an input.
    p.Frame()->setFocus();
    QVERIFY(p.Frame()->Execute(ID_EDIT_UNDO));
    QVERIFY(!p.Doc().IsModified());
    QCOMPARE(p.Frame()->windowTitle(), QStringLiteral("one.tvr - Tavrel"));
    QVERIFY(p.Frame()->Execute(ID_EDIT_UNDO));
    QVERIFY(p.Doc().IsModified());
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    QVERIFY(p.Frame()->Execute(ID_EDIT_REDO));
    QVERIFY(!p.Doc().IsModified());
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1u);

    // New and Open start the history afresh.
    p.Calculate(QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("1"));
    // The unsaved point makes New ask whether to save; No discards it. The recorder stays alive to
    // answer the same question when the file is opened below.
    MessageRecorder no(IDNO);
    QVERIFY(p.Frame()->Execute(ID_FILE_NEW));
    QVERIFY(!p.Stack().canUndo() && !p.Stack().canRedo());
    QVERIFY(!p.Doc().IsModified());
    p.Calculate(QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("1"));
    QVERIFY(p.app.OpenDocumentFile(path));
    // The calculation before opening must not remain as a step: undoing it would act on a list
    // that the file has replaced.
    QVERIFY(!p.Stack().canUndo());

    // In an input that can undo its typing, Ctrl+Z undoes the typing, not a point.
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    CNumericEdit* edit = p.Page().Input(1);
    edit->setFocus();
    // The cursor stands behind the text that Calculate set, so the digit turns "20" into "205".
    QTest::keyClicks(edit, QStringLiteral("5"));
    QCOMPARE(edit->text(), QStringLiteral("205"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("20"));
    // One point comes from the opened file and one from the calculation after it, so the undo in
    // the input has removed neither.
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2u);
}

void PointsTest::recallByDoubleClick() {
    Program p;
    p.Calculate(QStringLiteral("21.5"), QStringLiteral("43"), QStringLiteral("0.95"));
    p.English();
    // Function (Tdb, Twb, P): the recall still gives (Tdb, RH, P).
    p.Combo(IDC_FUNCTION)->setCurrentIndex(1);
    p.Calculate(QStringLiteral("80"), QStringLiteral("60"), QStringLiteral("14.696"));
    // RH is stored as a fraction while the input shows percent, so 0.43 corresponds to 43.
    const double rhPercent = p.Doc().m_englishPoints.GetAt(0)->m_properties.RH * 100.0;

    // A double-click on the SI row (the page is in English units and on function 2).
    CGridCtrlEx& si = p.Output()->m_gridSI;
    p.Output()->m_tabs.SetCurTab(0);
    // The model counts from 0 without the headings, so index (0, 2) is row 1, column 3 of the
    // grid's own counting.
    const QRect cell = si.visualRect(si.model()->index(0, 2));
    // Tells a double-click that never reached the view from a recall that failed, and proves that
    // the click sent before it does not make two.
    QSignalSpy clicks(&si, &QAbstractItemView::doubleClicked);
    QTest::mouseClick(si.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(si.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(clicks.count(), 1);
    // Recalling an SI point has to switch the page from English to SI units and from function
    // index 1 to 0. The inputs can only be read correctly together with both.
    QVERIFY(p.Page().m_isSI);
    QCOMPARE(p.Page().CurrentFunctionIndex(), 0);
    QCOMPARE(p.Page().Input(1)->text(), QStringLiteral("21.5"));
    QCOMPARE(p.Page().Input(2)->text(), QStringLiteral("43"));
    QCOMPARE(p.Page().Input(3)->text(), QStringLiteral("0.95"));
    // The unit boxes matter as much as the numbers: the same "21.5" beside °F would be another
    // state.
    QCOMPARE(p.Combo(IDC_UNIT1)->currentText(), QStringLiteral("°C"));
    QCOMPARE(p.Combo(IDC_PRESSURE_UNIT)->currentText(), QStringLiteral("bar"));
    QVERIFY(p.Page().GetDlgItemAs<QAbstractButton>(IDC_UNITS_SI)->isChecked());
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1u); // recalling adds nothing

    // Edit > Recall Point on the English row; Calculate then gives the same state again.
    p.Output()->m_tabs.SetCurTab(1);
    // Selecting one cell is enough for the menu command to find the point of that row.
    p.Output()->m_gridEnglish.SetSelectedRange(1, 3, 1, 3);
    QVERIFY(p.Frame()->Execute(ID_EDIT_RECALL_POINT));
    QVERIFY(!p.Page().m_isSI);
    QCOMPARE(p.Combo(IDC_UNIT1)->currentText(), QStringLiteral("°F"));
    QCOMPARE(p.Combo(IDC_UNIT2)->currentText(), QStringLiteral("%"));
    QCOMPARE(p.Combo(IDC_PRESSURE_UNIT)->currentText(), QStringLiteral("psi"));
    QCOMPARE(p.Page().Input(1)->text(), QStringLiteral("80"));
    // The recall writes RH in percent rounded to 12 decimals, so the expected value is rounded
    // alike: 43.00000000000001 times 1e12 rounds to 43000000000000, which divided back gives 43.
    QCOMPARE(p.Page().Input(2)->GetValue(), std::round(rhPercent * 1e12) / 1e12);
    p.Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    QCOMPARE(p.Doc().m_englishPoints.GetCount(), 2u);
    const MoistAirProperties& a = p.Doc().m_englishPoints.GetAt(0)->m_properties;
    const MoistAirProperties& b = p.Doc().m_englishPoints.GetAt(1)->m_properties;
    // The first state was computed from the wet-bulb temperature and the second from the rounded
    // RH, so they agree within a tolerance and not to the last bit.
    QVERIFY(std::abs(a.Twb - b.Twb) < 1e-6);
    QVERIFY(std::abs(a.W - b.W) < 1e-9);

    // A double-click on the row number recalls too.
    p.Output()->m_tabs.SetCurTab(0);
    QHeaderView* numbers = si.verticalHeader();
    // The row numbers are a widget of their own with their own viewport, so the position is
    // computed from the header and not from the cell used above. Section 0 is the first point.
    QTest::mouseDClick(numbers->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(numbers->width() / 2, numbers->sectionViewportPosition(0) + 3));
    QVERIFY(p.Page().m_isSI);
    QCOMPARE(p.Page().Input(1)->text(), QStringLiteral("21.5"));
    // The command's tooltip says how the point comes back.
    QVERIFY(
        p.Frame()->MenuAction(ID_EDIT_RECALL_POINT)->statusTip().contains(QStringLiteral("(Tdb, RH, P)")));
}

// A point read from a file may hold NaN or an infinity (shown as RANGE): recalling it says so
// and leaves the inputs alone, instead of writing "nan" into them.
void PointsTest::recallRefusesValuesThatAreNotNumbers() {
    // Each of the nine combinations gets a fresh program and recorder, so exactly one message is
    // expected every time and no state is left from the one before.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        for (const int which : {1, 15, 4}) { // Tdb, RH, P
            Program p;
            MessageRecorder messages;
            MoistAirProperties record = testpoints::Point(293.15);
            record.RH = 0.5;
            // Written after RH is set to 0.5, so that in the pass with index 15 the bad value
            // replaces the good one. In each pass just one of the three recalled values is
            // unusable.
            record[which] = bad;
            testpoints::Calculated(p.Doc(), record, false);
            // A marker that differs from the point's 20 °C: if it is still there afterwards, the
            // refused recall wrote nothing, not even the values that were usable.
            p.Page().Input(1)->setText(QStringLiteral("12"));
            p.Output()->m_tabs.SetCurTab(0);
            p.Output()->m_gridSI.SetSelectedRange(1, 3, 1, 3);
            // Execute tells that the command ran, not that the point was recalled, so it is true
            // here although the recall is refused.
            QVERIFY(p.Frame()->Execute(ID_EDIT_RECALL_POINT));
            QCOMPARE(messages.Count(), 1);
            QVERIFY2(messages.LastText().contains(QStringLiteral("cannot be recalled")),
                     qPrintable(messages.LastText()));
            QCOMPARE(p.Page().Input(1)->text(), QStringLiteral("12"));
        }
    }
}

void PointsTest::rowTooltipTellsTheInputs() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    // The row counts from 1 and false selects the SI list. A row without a point, as row 2 below,
    // gives an empty text.
    const QString tip = p.Output()->PointToolTip(false, 1);
    QVERIFY2(tip.contains(QStringLiteral("function (Tdb, RH, P): 20 °C, 50%, 1 bar")), qPrintable(tip));
    QVERIFY(tip.contains(QStringLiteral("recall it into the input page as (Tdb, RH, P)")));
    QVERIFY(p.Output()->PointToolTip(false, 2).isEmpty());

    // A point read from a file does not know its inputs.
    const QString path = File(QStringLiteral("read.tvr"));
    CTavrelApp::FileDialogHook previous =
        CTavrelApp::SetFileDialogHook([&](bool, const QString&) { return path; });
    QVERIFY(p.app.DoFileSave());
    CTavrelApp::SetFileDialogHook(previous);
    // Opening the file replaces the calculated point by one read back, and with it the function
    // and inputs remembered for the tooltip are lost.
    QVERIFY(p.app.OpenDocumentFile(path));
    QVERIFY(p.Output()->PointToolTip(false, 1).contains(QStringLiteral("not known")));
    // The file holds nothing new: 2 + 137 + 2 bytes.
    QCOMPARE(ReadAll(path).size(), 141);
}

void PointsTest::englishCellEditIsUndoable() {
    Program p;
    p.English();
    p.Calculate(QStringLiteral("70"), QStringLiteral("40"), QStringLiteral("14.7"));
    CGridCtrlEx& grid = p.Output()->m_gridEnglish;
    const QString before = grid.GetItemText(1, 2);
    // The model's index (0, 1) is cell (1, 2) of the grid. Writing through the model is the way an
    // editor in the cell delivers its text, and it has to be recorded as a step of its own.
    QVERIFY(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("hello")));
    QCOMPARE(grid.GetItemText(1, 2), QStringLiteral("hello"));
    QCOMPARE(p.Stack().undoText(), QStringLiteral("Edit Cell"));
    // Moves the focus out of the inputs, so that Undo takes back the cell edit and not typing.
    p.Frame()->setFocus();
    QVERIFY(p.Frame()->Execute(ID_EDIT_UNDO));
    QCOMPARE(grid.GetItemText(1, 2), before);
    QVERIFY(p.Frame()->Execute(ID_EDIT_REDO));
    QCOMPARE(grid.GetItemText(1, 2), QStringLiteral("hello"));
}

// The export dialog proposes the current list at full precision, decimal point, no byte-order mark.
void PointsTest::exportDialogDefaults() {
    CExportPointsDlg dialog(QStringLiteral("English Unit results"));
    QVERIFY(dialog.m_currentList->isChecked());
    QVERIFY(dialog.m_fullPrecision->isChecked());
    QVERIFY(dialog.m_decimalPoint->isChecked());
    QVERIFY(!dialog.m_byteOrderMark->isChecked());
    // The argument says that the English list is the current one. With only the current list
    // chosen, the style covers English and leaves SI out.
    const quantities::PointListCsvStyle style = dialog.Style(true);
    QCOMPARE(style.digits, 17);
    QVERIFY(!style.decimalComma && !style.byteOrderMark && !style.si && style.english);
    dialog.m_bothLists->setChecked(true);
    QVERIFY(dialog.m_fullPrecision->isChecked()); // the groups are independent
    dialog.m_tableDigits->setChecked(true);
    QVERIFY(dialog.m_bothLists->isChecked());
    QCOMPARE(dialog.Style(true).digits, 6);
    // Once both lists are chosen, SI is included as well, whichever list is current.
    QVERIFY(dialog.Style(true).si);
}

void PointsTest::exportImportRoundTrip_data() {
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<bool>("bom");
    QTest::newRow("point") << false << false;
    QTest::newRow("comma, BOM") << true << true;
}

// Both lists at full precision, exported and imported into a new document, give the same states.
void PointsTest::exportImportRoundTrip() {
    QFETCH(bool, decimalComma);
    QFETCH(bool, bom);
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    p.Combo(IDC_FUNCTION)->setCurrentIndex(1); // (Tdb, Twb, P)
    p.Calculate(QStringLiteral("-5"), QStringLiteral("-7"), QStringLiteral("0.9"));
    p.English();
    p.Calculate(QStringLiteral("95"), QStringLiteral("75"), QStringLiteral("14.696"));
    // Filled with the SI points first and the English points after them. The list taken after the
    // import is filled in the same order, so equal indices belong to the same point.
    std::vector<MoistAirProperties> before;
    for (const bool english : {false, true}) {
        for (const CMoistAirPropObject* point : p.Doc().Points(english)) {
            before.push_back(point->m_properties);
        }
    }

    Answers answers;
    answers.file = File(QStringLiteral("points.csv"));
    // The function answers any dialog, so the cast keeps it from touching one that is not the
    // export dialog.
    answers.dialog = [&](QDialog* d) {
        auto* dialog = qobject_cast<CExportPointsDlg*>(d);
        if (dialog != nullptr) {
            dialog->m_bothLists->setChecked(true);
            dialog->m_fullPrecision->setChecked(true);
            dialog->m_decimalComma->setChecked(decimalComma);
            dialog->m_byteOrderMark->setChecked(bom);
        }
        return int(QDialog::Accepted);
    };
    QVERIFY(p.Frame()->Execute(ID_FILE_EXPORT_POINTS));
    const QByteArray csv = ReadAll(answers.file);
    QCOMPARE(csv.startsWith("\xEF\xBB\xBF"), bom);
    const QByteArray header = decimalComma ? QByteArray("list;point;Tdb [°C];Twb [°C]")
                                           : QByteArray("list,point,Tdb [°C],Twb [°C]");
    // The byte-order mark takes three bytes in UTF-8, so the header begins at offset 3 when it is
    // present and at 0 otherwise.
    QVERIFY(csv.mid(bom ? 3 : 0).startsWith(header));
    // The fields are the list, the point number and Tdb. At full precision 20 °C has to come out
    // as plain 20, without noise from the conversion from kelvin.
    QVERIFY(csv.contains(decimalComma ? "SI;1;20;" : "SI,1,20,"));
    // An empty line parts the two lists, and the second has a header of its own.
    QVERIFY(csv.contains("\n\nlist"));

    // The same bytes as tavrel-calc --list FILE --format csv writes for the same points.
    if (!decimalComma && !bom) {
        // The vectors hold pointers into the document, so they are used up before File > New
        // discards the points. The call below chooses only CSV, 17 digits and the last flag, so
        // only the plain variant is compared.
        std::vector<const MoistAirProperties*> si;
        std::vector<const MoistAirProperties*> english;
        for (const CMoistAirPropObject* point : p.Doc().m_siPoints) {
            si.push_back(&point->m_properties);
        }
        for (const CMoistAirPropObject* point : p.Doc().m_englishPoints) {
            english.push_back(&point->m_properties);
        }
        std::ostringstream cliCsv;
        quantities::WritePointLists(cliCsv, si, english, {quantities::OutputFormat::Csv, 17, false});
        QCOMPARE(csv, QByteArray::fromStdString(cliCsv.str()));
    }

    // The points were exported but never saved, so New asks about them and No lets them go.
    MessageRecorder no(IDNO);
    QVERIFY(p.Frame()->Execute(ID_FILE_NEW));
    QVERIFY(p.Frame()->Execute(ID_FILE_IMPORT_STATES));
    // A second dialog would be the report of failed rows. The text is then parsed once more to
    // print the reasons, since the comparison below would show only the titles.
    if (answers.dialogsShown.size() > 1) {
        for (const StateImport::Failure& f : ImportStates(csv.toStdString(), "x").failures) {
            qWarning("line %ld: %s", f.line, f.message.c_str());
        }
    }
    QCOMPARE(answers.dialogsShown, QStringList({QStringLiteral("Export Points")})); // no failures to report
    std::vector<MoistAirProperties> after;
    for (const bool english : {false, true}) {
        for (const CMoistAirPropObject* point : p.Doc().Points(english)) {
            after.push_back(point->m_properties);
        }
    }
    QCOMPARE(after.size(), before.size());
    QCOMPARE(p.Doc().m_englishPoints.GetCount(), 1u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (int index : kMainPropertyIndices) {
            const double a = before[i][index];
            const double b = after[i][index];
            // The tolerance is relative for values above 1 and absolute below: 293.15 may differ
            // by about 2.9e-7, and 0.007 by 1e-9.
            QVERIFY2(std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)),
                     qPrintable(QStringLiteral("point %1 index %2: %3 vs %4")
                                    .arg(i)
                                    .arg(index)
                                    .arg(a, 0, 'g', 17)
                                    .arg(b, 0, 'g', 17)));
        }
    }
    // One step: Undo takes the whole import out.
    QCOMPARE(p.Stack().count(), 1);
    p.Frame()->setFocus();
    QVERIFY(p.Frame()->Execute(ID_EDIT_UNDO));
    QVERIFY(p.Doc().m_siPoints.IsEmpty() && p.Doc().m_englishPoints.IsEmpty());
    QCOMPARE(p.Output()->m_siRowCount, 0);
    QVERIFY(p.Frame()->Execute(ID_EDIT_REDO));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2u);
    QCOMPARE(p.Output()->m_englishRowCount, 1);
}

// Export Points to a FIFO (or a device, or a link to one) writes into it: it was replaced by a
// regular file, which as root replaced a device such as /dev/full and reported success.
void PointsTest::exportIntoAFifoWritesIntoIt() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    const QString path = File(QStringLiteral("pipe.csv"));
    // Opening a FIFO for writing waits until somebody reads it, so the reader is set up before the
    // export starts.
    CFifoReader fifo(path);
    QVERIFY(fifo.Ok());
    // Calls the export directly with a path and the default style, so neither a file dialog nor
    // the options dialog takes part.
    QVERIFY(p.Frame()->ExportPointsFile(path, quantities::PointListCsvStyle{}));
    const QByteArray received = fifo.Finish();
    QVERIFY(fifo.StillAFifo());
    QVERIFY2(received.startsWith("list,point,Tdb [°C]"), received.left(40).constData());
    QVERIFY(received.contains("\nSI,1,20,"));
}

// Export Points, Export Chart and printing to a file, each into the document's own point file
// (by its name or through a link to it): refused with a message naming it, the file as it was.
void PointsTest::exportOverTheDocumentsOwnFileIsRefused() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1.01325"));
    const QString path = File(QStringLiteral("own.tvr"));
    // Saving under this path makes it the document's own file, which is what the refusal is
    // compared with.
    QVERIFY(p.Doc().SaveDocumentFile(path.toStdString()));
    const QByteArray saved = ReadAll(path);
    const QString link = File(QStringLiteral("link.csv"));
    QVERIFY(QFile::link(path, link));
    for (const QString& out : {path, link}) {
        MessageRecorder messages;
        QVERIFY(!p.Frame()->ExportPointsFile(out, quantities::PointListCsvStyle{}));
        // The export and this check each show their own message, which makes two for each name.
        // The check is asked directly, so no printer or chart is needed.
        QVERIFY(CPrintableView::IsDocumentFile(&p.Doc(), out));
        QCOMPARE(messages.Count(), 2);
        QVERIFY2(messages.LastText().contains(QStringLiteral("is the document's own file")),
                 qPrintable(messages.LastText()));
        // Compared for each name in turn, as writing through the link would change the same file.
        QCOMPARE(ReadAll(path), saved);
    }
    // A fresh recorder proves that an unrelated name is let through without any message.
    MessageRecorder none;
    QVERIFY(!CPrintableView::IsDocumentFile(&p.Doc(), File(QStringLiteral("other.csv"))));
    QCOMPARE(none.Count(), 0);
}

// Import States from a FIFO (a dropped or chosen name ending in .csv) is refused at once: the
// window waited for a writer, frozen. A file too large to hold as points is refused with a
// message instead of being read whole into memory.
void PointsTest::importRefusesFifosAndHugeFiles() {
    Program p;
    MessageRecorder messages;
    const QString fifo = File(QStringLiteral("pipe.csv"));
    const QByteArray fifoName = QFile::encodeName(fifo);
    QCOMPARE(::mkfifo(fifoName.constData(), 0600), 0);
    // A writer that comes along if anybody waits at the read end (and never blocks itself).
    std::atomic<bool> stop{false};
    // Opening for writing without blocking fails as long as nobody has the read end open, so the
    // thread tries every 5 ms. It ends after one write, when told to stop, or after three seconds,
    // so the test cannot hang on it.
    std::thread writer([&] {
        const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!stop && std::chrono::steady_clock::now() < give) {
            const int fd = ::open(fifoName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                // The rows are valid, so an import that did read the FIFO would succeed and add a
                // point, which the checks below would notice. The size leaves out the terminating
                // zero.
                const char text[] = "Tdb[C],RH[%],P[bar]\n20,50,1\n";
                [[maybe_unused]] const ssize_t n = ::write(fd, text, sizeof text - 1);
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // By default, writing to a FIFO whose reader has gone kills the process. The setting is
    // process-wide, so it is made around the import and put back only after the thread has ended.
    const auto signalBefore = std::signal(SIGPIPE, SIG_IGN); // the writer may find the end closed
    const bool imported = p.Frame()->ImportStatesFile(fifo);
    // The thread is stopped and joined before the first check, because a failed QVERIFY returns at
    // once and destroying a thread that is still joinable terminates the program.
    stop = true;
    writer.join();
    std::signal(SIGPIPE, signalBefore);
    QVERIFY(!imported);
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    QVERIFY2(messages.LastText().contains(QStringLiteral("not a regular file")),
             qPrintable(messages.LastText()));

    // A sparse file just over the limit: nothing read, a message that says why.
    const QString huge = File(QStringLiteral("huge.csv"));
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("Tdb[C],RH[%],P[bar]\n20,50,1\n") > 0);
        // Growing the file by its length alone takes next to no disk space. The text at its start
        // is a valid import, so only the size can be the reason for the refusal, and one byte over
        // the limit has to be enough.
        QVERIFY(file.resize(CMainFrame::kMaxImportBytes + 1));
    }
    // Drops the message about the FIFO, so that the text checked below can only belong to this
    // file.
    messages.Clear();
    QVERIFY(!p.Frame()->ImportStatesFile(huge));
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    QVERIFY2(messages.LastText().contains(QStringLiteral("too large")), qPrintable(messages.LastText()));
}

void PointsTest::importListsFailedRowsAndAddsAfterConfirming() {
    Program p;
    const QString path = File(QStringLiteral("measured.csv"));
    WriteAll(path, "Tdb[C],RH[%],P[bar]\n20,50,1\n20,fifty,1\n\n250,50,1\n25,40,1.01325\n");
    Answers answers;
    answers.file = path;
    QStringList listed;
    answers.dialog = [&](QDialog* d) {
        if (auto* report = qobject_cast<CImportReportDlg*>(d)) {
            listed = report->m_failures->toPlainText().split(u'\n', Qt::SkipEmptyParts);
            // Rejects the report as a user pressing Cancel would. Another dialog, or a report with
            // other contents, gets -1, which is neither Accepted nor Rejected.
            return report->m_add != nullptr && listed.size() == 2 ? int(QDialog::Rejected) : -1;
        }
        return -1;
    };
    // Cancelled at the report: nothing is added.
    QVERIFY(p.Frame()->Execute(ID_FILE_IMPORT_STATES));
    QCOMPARE(listed.size(), 2);
    QVERIFY2(listed[0].startsWith(QStringLiteral("line 3: RH: \"fifty\" is not a number")),
             qPrintable(listed[0]));
    QVERIFY2(listed[1].startsWith(QStringLiteral("line 5: The first argument is out of the range!")),
             qPrintable(listed[1]));
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    QVERIFY(!p.Doc().IsModified());

    answers.dialog = [](QDialog*) { return int(QDialog::Accepted); };
    QVERIFY(p.Frame()->ImportStatesFile(path));
    // The good rows on both sides of the failed ones are kept in file order: 20 °C and 25 °C.
    QCOMPARE(p.Tdbs(false), (std::vector<double>{293.15, 298.15}));
    QCOMPARE(p.Output()->m_siRowCount, 2);
    QVERIFY(p.Doc().IsModified());
    QVERIFY(p.Output()->PointToolTip(false, 2).contains(QStringLiteral("line 6 of measured.csv")));

    // A file whose header is not usable says why and adds nothing.
    WriteAll(path, "Temperature,Humidity\n20,50\n");
    MessageRecorder box;
    QVERIFY(!p.Frame()->ImportStatesFile(path));
    QVERIFY2(box.LastText().contains(QStringLiteral("unknown input \"Temperature\"")),
             qPrintable(box.LastText()));
    // The two points of the earlier import are still there, so a refused file does not disturb the
    // list.
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 2u);
}

void PointsTest::importCancelAddsNothing() {
    Program p;
    const QString path = File(QStringLiteral("long.csv"));
    QByteArray text = "Tdb[C],RH[%],P[bar]\n";
    // The file is long enough for the progress to be reported more than once. The temperatures run
    // from 10 to 39 °C, so no row fails and no report comes in between.
    for (int i = 0; i < 20000; ++i) {
        text += QByteArray::number(10 + i % 30) + ",50,1\n";
    }
    WriteAll(path, text);
    int calls = 0;
    // Returning false cancels. The first call gives 1 < 2 and lets the import go on; the second
    // gives 2 < 2 and stops it.
    CMainFrame::ProgressHook previous = CMainFrame::SetProgressHook([&](double) { return ++calls < 2; });
    QVERIFY(!p.Frame()->ImportStatesFile(path));
    CMainFrame::SetProgressHook(previous);
    // After the cancelling answer the import must not ask again.
    QCOMPARE(calls, 2);
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    // Rows read before the cancellation must leave neither points nor an empty step in the
    // history.
    QVERIFY(!p.Stack().canUndo());
    QVERIFY(!p.Doc().IsModified());
}

void PointsTest::dropPointFileAsksThenOpens() {
    Program p;
    const QString path = File(QStringLiteral("dropped.tvr"));
    {
        // A separate document writes the file. Its 300 K differs from the 293.15 K of the open
        // one, so the list shows which document is loaded.
        CTavrelDoc doc;
        MoistAirProperties r;
        r.Tdb = 300.0;
        doc.AddSIPoint(r);
        QVERIFY(doc.SaveDocumentFile(path.toStdString()));
    }
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    MessageRecorder cancel(IDCANCEL);
    DropFile(p.Output()->m_gridSI.viewport(), path);
    // The question may come only after the drop event has returned, so the check keeps processing
    // events until the message is there.
    QTRY_COMPARE(cancel.Count(), 1);
    QCOMPARE(cancel.LastText(), QStringLiteral("Save changes to Untitled?"));
    QCOMPARE(p.Tdbs(false), (std::vector<double>{293.15})); // Cancel keeps the document

    // Takes over from the recorder above, so the same question is now answered with No and the
    // dropped file may replace the document.
    MessageRecorder no(IDNO);
    DropFile(p.Page().Input(1), path); // an input does not take the file's name as text
    QTRY_COMPARE(p.Frame()->windowTitle(), QStringLiteral("dropped.tvr - Tavrel"));
    QCOMPARE(p.Tdbs(false), (std::vector<double>{300.0}));
    // Opening a document replaces the points but leaves the typed inputs as they were.
    QVERIFY(p.Page().Input(1)->text() == QStringLiteral("20"));

    // Other files are not taken.
    QMimeData mime;
    // The decision rests on the name; no file of this name has been created.
    mime.setUrls({QUrl::fromLocalFile(File(QStringLiteral("notes.txt")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p.Output()->m_gridSI.viewport(), &enter);
    QVERIFY(CMainFrame::DroppedFile(&mime).isEmpty());
}

void PointsTest::dropCsvFileImports() {
    Program p;
    const QString path = File(QStringLiteral("site.csv"));
    WriteAll(path, "Tdb[F],Twb[F],P[psi]\n80,67,14.696\n");
    // The drop goes to the input view this time, to show that the grids are not the only targets.
    DropFile(p.Frame()->InputView(), path);
    // The units in the header decide the list: °F and psi put the point among the English ones,
    // and the tab of that list comes to the front.
    QTRY_COMPARE(p.Doc().m_englishPoints.GetCount(), 1u);
    QCOMPARE(p.Output()->m_tabs.GetCurTab(), 1);
    QCOMPARE(p.Output()->m_englishRowCount, 1);
}

// The expected pressures follow the formula checked in the unit's tooltip. For 1000 m, 1 -
// 0.0225577 = 0.9774423, raised to 5.2559 gives about 0.887, and times 101.325 that is 89.875 kPa.
// Feet are converted first: 4921 ft is about 1499.9 m.
void PointsTest::altitudeAsPressure_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("altitude");
    QTest::addColumn<double>("pressureKPa");
    QTest::newRow("SI, 1000 m") << false << "m (altitude)"
                                << "1000" << 89.875;
    QTest::newRow("SI, 5000 m") << false << "m (altitude)"
                                << "5000" << 54.020;
    QTest::newRow("SI, -500 m") << false << "m (altitude)"
                                << "-500" << 107.478;
    QTest::newRow("SI, 4921 ft") << false << "ft (altitude)"
                                 << "4921" << 84.557;
    QTest::newRow("English, 2000 m") << true << "m (altitude)"
                                     << "2000" << 79.495;
}

// The result's pressure row shows the pressure of the standard atmosphere at the altitude.
void PointsTest::altitudeAsPressure() {
    QFETCH(bool, english);
    QFETCH(QString, unit);
    QFETCH(QString, altitude);
    QFETCH(double, pressureKPa);
    Program p;
    if (english) {
        p.English();
    }
    QComboBox* units = p.Combo(IDC_PRESSURE_UNIT);
    // The unit is chosen before calculating, because the third text is read in the unit selected
    // at that moment. The units of the altitude are offered with either unit system, hence the row
    // with metres on the English page.
    units->setCurrentIndex(units->findText(unit));
    QVERIFY(units->itemData(units->currentIndex(), Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("101.325 (1 \u2212 2.25577e-5 Z)^5.2559 kPa")));
    p.Calculate(english ? QStringLiteral("70") : QStringLiteral("20"), QStringLiteral("50"), altitude);
    QCOMPARE(p.Page().Input(3)->text(), altitude); // a negative altitude can be typed
    const CPointList& list = p.Doc().Points(english);
    QCOMPARE(list.GetCount(), 1u);
    // The SI list holds the pressure in MPa and the English list in psi, where 1 psi is 0.0068948
    // MPa. At 2000 m about 11.53 psi gives 0.0795 MPa, or 79.495 kPa.
    const double pMPa = english ? list.GetAt(0)->m_properties.P * 0.0068948 : list.GetAt(0)->m_properties.P;
    QVERIFY2(std::abs(pMPa * 1000.0 - pressureKPa) < 0.002,
             qPrintable(QString::number(pMPa * 1000.0, 'g', 10)));
    // The table's pressure row (row 4) shows it in bar or psi.
    const QString shown = p.Page().ResultGrid()->GetItemText(4, 2);
    // The table shows bar or psi, so 0.89875 bar times 100 gives 89.875 kPa. The tolerance is
    // wider than above because the number is read back from displayed text.
    const double shownValue = shown.toDouble();
    QVERIFY2(std::abs((english ? shownValue * 6.8948 : shownValue * 100.0) - pressureKPa) < 0.01,
             qPrintable(shown));
}

void PointsTest::altitudeOutOfRange() {
    Program p;
    QComboBox* units = p.Combo(IDC_PRESSURE_UNIT);
    units->setCurrentIndex(units->findText(QStringLiteral("m (altitude)")));
    MessageRecorder box;
    // One metre above the upper limit of 11,000 m, so the test sits right at the edge of the
    // range.
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("11001"));
    QCOMPARE(box.LastText(),
             QStringLiteral("The third argument is out of the range!\nThe altitude must lie between "
                            "\u2212500 m and 11,000 m."));
    units->setCurrentIndex(units->findText(QStringLiteral("ft (altitude)")));
    // -1700 ft is about -518 m and so below the limit of -500 m. The message gives the limits in
    // the selected unit: -500 m becomes -1,640 ft and 11,000 m becomes 36,089 ft.
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("-1700"));
    QVERIFY(box.LastText().contains(QStringLiteral("\u22121,640 ft and 36,089 ft")));
    QVERIFY(p.Doc().m_siPoints.IsEmpty());
    // After a refusal the focus goes to the input at fault, so the user can correct it at once.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.Page().Input(3)));
}

// Supplies main() with the one QApplication in which every test builds its own Program. The class
// with Q_OBJECT is defined in this source file, so the generated moc code has to be included after
// it.
QTEST_MAIN(PointsTest)
#include "points_test.moc"
