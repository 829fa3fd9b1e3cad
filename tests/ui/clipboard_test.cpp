// Edit > Copy in both views: the selected cells as tab- and line-separated text on the clipboard,
// the command's state following the selection, and the input page's C key.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {
QString Clipboard() {
    return QGuiApplication::clipboard()->text();
}

// Passing a CCmdUI asks for the command's state instead of running it. The result is false both
// when no target takes the command and when its update handler leaves it disabled.
bool CopyEnabled(CCmdTarget& view) {
    CCmdUI state(ID_EDIT_COPY);
    return view.OnCmdMsg(ID_EDIT_COPY, &state) && state.IsEnabled();
}

/// The input view after the calculation 20 °C, 50 %, 1 bar.
struct InputView {
    CTavrelView view;
    // Taken from the view after the calculation and never deleted here; use it only while the view
    // member lives.
    CGridCtrl* grid = nullptr;
    // Fills the three inputs by SetWindowText and calls OnCalculate directly, so no key or mouse
    // events are involved and the grid already holds results when a test starts.
    InputView() {
        view.resize(1100, 600);
        view.show();
        CPageMainProperties& page = view.MainPage();
        page.Input(1)->SetWindowText(QStringLiteral("20"));
        page.Input(2)->SetWindowText(QStringLiteral("50"));
        page.Input(3)->SetWindowText(QStringLiteral("1"));
        page.OnCalculate();
        grid = view.GetPrintGrid();
    }
};
} // namespace

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function. The known text keeps a Copy that does nothing
    // from passing on what an earlier test left behind.
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }
    void twoRowsOfNameAndValue();
    void cellsApartKeepTheirPlaces();
    void copyFollowsTheSelection();
    void outputViewCopiesTheCurrentTab();
    void keyCOnThePageCopies();
};

void ClipboardTest::twoRowsOfNameAndValue() {
    InputView input;
    QVERIFY(input.grid != nullptr);
    QCOMPARE(input.grid->GetItemText(0, 1), QStringLiteral("Property Name"));
    QCOMPARE(input.grid->GetItemText(0, 2), QStringLiteral("Results"));
    QCOMPARE(input.grid->GetItemText(1, 2), QStringLiteral("20"));
    // The arguments are first row, first column, last row, last column: rows 1 to 2 of columns 1
    // to 2, which leaves out the header in row 0.
    input.grid->SetSelectedRange(1, 1, 2, 2);
    QVERIFY(input.view.OnCmdMsg(ID_EDIT_COPY, nullptr));
    // The wet bulb text is read back from the grid, so the test does not depend on the calculated
    // digits; the check for empty stops a missing result from matching.
    const QString twb = input.grid->GetItemText(2, 2);
    QVERIFY(!twb.isEmpty());
    QCOMPARE(Clipboard(),
             QStringLiteral("Dry bulb temperature [Tdb]\t20\nWet bulb temperature [Twb]\t") + twb);
}

void ClipboardTest::cellsApartKeepTheirPlaces() {
    InputView input;
    input.grid->SetSelectedRange(1, 1, 1, 1);
    // The third argument adds the cell to the selection instead of replacing it, hence the count
    // of 2 below.
    input.grid->SelectCell(3, 3, true);
    QCOMPARE(input.grid->GetSelectedCount(), 2);
    QVERIFY(input.view.OnCmdMsg(ID_EDIT_COPY, nullptr));
    // The rectangle of rows 1 to 3 and columns 1 to 3, with empty fields for the cells between.
    QCOMPARE(Clipboard(), QStringLiteral("Dry bulb temperature [Tdb]\t\t\n\t\t\n\t\t°C"));
}

void ClipboardTest::copyFollowsTheSelection() {
    InputView input;
    CTavrelDoc doc;
    CTavrelOutputView output(nullptr, &doc);
    // The list type is spelled out because the two addresses have different pointer types and
    // would not deduce to one. No points are added to the document, so the output view's Copy has
    // to follow the selection alone.
    for (CCmdTarget* view : std::initializer_list<CCmdTarget*>{&input.view, &output}) {
        CGridCtrl* grid = view == &output ? static_cast<CGridCtrl*>(&output.GetActiveGrid()) : input.grid;
        // A range of -1 in all four places clears the selection.
        grid->SetSelectedRange(-1, -1, -1, -1);
        QVERIFY(!CopyEnabled(*view));
        // Copy with nothing selected leaves the clipboard alone.
        view->OnCmdMsg(ID_EDIT_COPY, nullptr);
        // On the second pass this also shows that asking for the first view's state, which was
        // enabled, copied nothing.
        QCOMPARE(Clipboard(), QStringLiteral("before"));
        grid->SetSelectedRange(1, 1, 1, 1);
        QVERIFY(CopyEnabled(*view));
    }
}

void ClipboardTest::outputViewCopiesTheCurrentTab() {
    CTavrelDoc doc;
    CTavrelOutputView output(nullptr, &doc);
    MoistAirProperties rec;
    // The SI record holds kelvin and megapascal while the grid shows °C and bar: 293.15 - 273.15 =
    // 20, and 0.101325 * 10 = 1.01325. The English values further down appear as stored.
    rec.Tdb = 293.15;
    rec.P = 0.101325;
    doc.AddSIPoint(rec);
    doc.m_currentPoint = rec;
    doc.UpdateAllViews(nullptr, HINT_SI_POINT_ADDED);
    rec.Tdb = 68.0;
    rec.P = 14.7;
    doc.AddEnglishPoint(rec);
    doc.m_currentPoint = rec;
    doc.UpdateAllViews(nullptr, HINT_ENGLISH_POINT_ADDED);

    // Both grids keep a selection at the same time, so the copied text tells which tab the command
    // went to.
    output.m_gridSI.SetSelectedRange(1, 1, 1, 1);
    output.m_gridSI.SelectCell(1, 4, true);
    output.m_gridEnglish.SetSelectedRange(1, 4, 1, 4);
    // No tab has been chosen by hand yet: the update for the English point has to bring its tab to
    // the front.
    QCOMPARE(output.m_tabs.GetCurTab(), 1);
    QVERIFY(output.OnCmdMsg(ID_EDIT_COPY, nullptr));
    QCOMPARE(Clipboard(), QStringLiteral("14.7"));
    // With tab 0 in front the same command takes the SI grid. Columns 1 and 4 of row 1 are
    // selected, so three tabs separate the values, with two empty fields between.
    output.m_tabs.SetCurTab(0);
    QVERIFY(output.OnCmdMsg(ID_EDIT_COPY, nullptr));
    QCOMPARE(Clipboard(), QStringLiteral("20\t\t\t1.01325"));
}

void ClipboardTest::keyCOnThePageCopies() {
    InputView input;
    input.grid->SetSelectedRange(1, 2, 1, 2);
    CNumericEdit* edit = input.view.MainPage().Input(1);
    edit->setFocus();
    // No key press is sent, so the copy must happen on the release of C while the input field has
    // the focus.
    QTest::keyRelease(edit, Qt::Key_C);
    QCOMPARE(Clipboard(), QStringLiteral("20"));
}

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
