// Dialog templates become widgets: identifiers, geometry in dialog units, radio groups,
// mnemonics, list data, the default button, anchors and the size grip.
#include "engine/SolverTable.h"
#include "platform/CGridCtrl.h"
#include "platform/CHyperLink.h"
#include "platform/CNumericEdit.h"
#include "platform/CSizingDialog.h"
#include "res/ResourceData.h"
#include "res/resource.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
/// A page of the input template that records what reaches it.
class TestPage : public CSizingDialog {
public:
    // The base class receives only the template's resource number; no control exists until a test
    // calls Create(), so each test that uses a page makes that call before it looks anything up.
    TestPage() : CSizingDialog(IDD_MAIN_PROPERTIES) {}
    int initCalls = 0;
    int okCalls = 0;
    int cancelCalls = 0;

protected:
    // Runs while Create() is at work, once the controls can be anchored. The four numbers are the
    // percentages of the page's growth that the left, top, right and bottom edges take. The grid's
    // 0, 0, 100, 100 pins its top-left corner and stretches it; the link's 100, 0, 100, 0 moves
    // both vertical edges together, so it slides right at a constant width.
    bool OnInitDialog() override {
        ++initCalls;
        AddSzControl(IDC_RESULT_GRID, 0, 0, 100, 100);
        AddSzControl(IDC_HOMEPAGE_LINK, 100, 0, 100, 0);
        return true;
    }
    void OnOK() override { ++okCalls; }
    // The base handler is not called, so Escape is only counted and the page stays open.
    void OnCancel() override { ++cancelCalls; }
};
} // namespace

// Qt Test runs the private slots one after the other. The tests share no page: those that need one
// build it locally, so focus, size and selection never carry over.
class DialogTemplateTest : public QObject {
    Q_OBJECT
private slots:
    void dialogUnitsScaleWithTheFont();
    void inputPageControlsExist();
    void functionListHoldsTheTemplateEntries();
    void radioButtonsFormOneGroup();
    void labelMnemonicsFocusTheNextControl();
    void anchorsFollowGrowth();
    void enterPressesTheDefaultButtonEscapeDoesNotClose();
    void aboutBoxEndsWithOk();
};

void DialogTemplateTest::dialogUnitsScaleWithTheFont() {
    const QSize base(6, 13);
    // Horizontal units are quarters of the base width and vertical units eighths of the base
    // height. With 6 x 13 the left edge is 7 * 6 / 4 = 10.5, rounded to 11, and the top is 84 * 13
    // / 8 = 136.5, rounded to 137. The height of 53 fits rounding the edges rather than the size:
    // the bottom is 117 * 13 / 8 = 190.125, so 190 - 137 = 53, while 33 * 13 / 8 = 53.625 would
    // round to 54.
    QCOMPARE(MapDialogRect(QRect(7, 84, 390, 33), base), QRect(11, 137, 585, 53));
    QCOMPARE(MapDialogRect(QRect(0, 0, 404, 123), base).size(), QSize(606, 200));
    // The dialog font's base units are those of a small sans-serif.
    const QSize units = DialogBaseUnits(DialogFont(*res::FindDialogTemplate(IDD_MAIN_PROPERTIES)));
    // Only a range is checked, because the font that the platform supplies, and with it the base
    // units, can differ between machines.
    QVERIFY2(units.width() >= 4 && units.width() <= 9, qPrintable(QString::number(units.width())));
    QVERIFY2(units.height() >= 10 && units.height() <= 17, qPrintable(QString::number(units.height())));
}

void DialogTemplateTest::inputPageControlsExist() {
    TestPage page;
    QVERIFY(page.Create());
    QCOMPARE(page.initCalls, 1);
    // A page can be created once; a second call reports failure.
    QVERIFY(!page.Create());
    QCOMPARE(page.windowTitle(), QStringLiteral("Tavrel Properties"));
    for (int id : {IDC_UNITS_GROUP, IDC_UNITS_SI, IDC_UNITS_ENGLISH, IDC_INPUT_GROUP, IDC_FUNCTION,
                   IDC_INPUT1, IDC_UNIT1, IDC_INPUT2, IDC_UNIT2, IDC_CALCULATE, IDC_RESULT_GRID, IDC_LABEL1,
                   IDC_LABEL2, IDC_HOMEPAGE_LINK, IDC_LABEL3, IDC_PRESSURE, IDC_PRESSURE_UNIT}) {
        QVERIFY2(page.GetDlgItem(id), qPrintable(QString::number(id)));
    }
    // A number that belongs to no control of the page yields a null pointer.
    QVERIFY(!page.GetDlgItem(112));
    QVERIFY(page.GetDlgItemAs<CNumericEdit>(IDC_INPUT1));
    QVERIFY(page.GetDlgItemAs<CNumericEdit>(IDC_PRESSURE));
    QVERIFY(page.GetDlgItemAs<CGridCtrl>(IDC_RESULT_GRID));
    QVERIFY(page.GetDlgItemAs<CHyperLink>(IDC_HOMEPAGE_LINK));
    QVERIFY(page.GetDlgItemAs<QGroupBox>(IDC_UNITS_GROUP));
    // The ampersand stays in the text, since Qt reads it as the mnemonic marker when it draws the
    // label.
    QCOMPARE(page.GetDlgItemAs<QLabel>(IDC_LABEL2)->text(), QStringLiteral("&2. Relative Humidity [RH]:"));
    QCOMPARE(page.GetDlgItemAs<QPushButton>(IDC_CALCULATE)->text(), QStringLiteral("&Calculate"));
    QCOMPARE(page.Controls().DefaultButton(), page.GetDlgItem(IDC_CALCULATE));

    // Geometry follows the dialog units of the font.
    const QSize base = page.Controls().BaseUnits();
    const QRect grid = page.GetDlgItem(IDC_RESULT_GRID)->geometry();
    QCOMPARE(grid, MapDialogRect(QRect(7, 84, 390, 33), base));
    QCOMPARE(page.GetMinSize(), MapDialogRect(QRect(0, 0, 404, 123), base).size());
    // The page opens at exactly its minimum size, which is the template's size in pixels.
    QCOMPARE(page.size(), page.GetMinSize());
    // A drop-down list shows the height of an edit line; its template height is the open list.
    QCOMPARE(page.GetDlgItem(IDC_UNIT1)->height(), page.GetDlgItem(IDC_INPUT1)->height());
    QVERIFY(page.GetDlgItemAs<QComboBox>(IDC_FUNCTION)->maxVisibleItems() >= 21);
    QVERIFY(!page.GetDlgItemAs<QComboBox>(IDC_FUNCTION)->isEditable());
}

void DialogTemplateTest::functionListHoldsTheTemplateEntries() {
    TestPage page;
    QVERIFY(page.Create());
    auto* list = page.GetDlgItemAs<QComboBox>(IDC_FUNCTION);
    QCOMPARE(list->count(), 27);
    // The leading blank belongs to the entry text, and the comparison is exact.
    QCOMPARE(list->itemText(0), QStringLiteral(" function (Tdb, RH, P)"));
    // The typing faults of entries 7, 8, 13 and 14 are mended.
    QCOMPARE(list->itemText(6), QStringLiteral(" function (Tdb, v, P)"));
    QCOMPARE(list->itemText(7), QStringLiteral(" function (Twb, Tdp, P)"));
    QCOMPARE(list->itemText(12), QStringLiteral(" function (Twb, v, P)"));
    QCOMPARE(list->itemText(13), QStringLiteral(" function (Tdp, RH, P)"));
    QCOMPARE(list->itemText(20), QStringLiteral(" function (W, v, P)"));
    QCOMPARE(list->itemText(21), QStringLiteral(" function (Tdp, h, P)"));
    QCOMPARE(list->itemText(26), QStringLiteral(" function (s, v, P)"));
    // Every entry names the pair of its solver, in the solver's order.
    for (const SolverInfo& solver : kSolvers)
        QCOMPARE(list->itemText(solver.entry - 1),
                 QStringLiteral(" function (") + QString::fromUtf8(InputInfo(solver.first).symbol) +
                     QStringLiteral(", ") + QString::fromUtf8(InputInfo(solver.second).symbol) +
                     QStringLiteral(", P)"));
    // The template supplies no entries for the unit list, so it is empty straight after Create().
    QCOMPARE(page.GetDlgItemAs<QComboBox>(IDC_UNIT1)->count(), 0);
}

void DialogTemplateTest::radioButtonsFormOneGroup() {
    TestPage page;
    QVERIFY(page.Create());
    auto* si = page.GetDlgItemAs<QRadioButton>(IDC_UNITS_SI);
    auto* english = page.GetDlgItemAs<QRadioButton>(IDC_UNITS_ENGLISH);
    QButtonGroup* group = page.Controls().RadioGroup(IDC_UNITS_SI);
    QVERIFY(group);
    // Either button's identifier leads to the same group object, and that shared group is what
    // makes checking one button uncheck the other.
    QCOMPARE(page.Controls().RadioGroup(IDC_UNITS_ENGLISH), group);
    QCOMPARE(group->buttons().size(), 2);
    si->click();
    QVERIFY(si->isChecked());
    english->click();
    QVERIFY(english->isChecked());
    QVERIFY(!si->isChecked());
}

void DialogTemplateTest::labelMnemonicsFocusTheNextControl() {
    TestPage page;
    QVERIFY(page.Create());
    page.show();
    page.activateWindow();
    // Shortcuts and keyboard focus only work in an active window, so the key presses below have to
    // wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // A label's mnemonic moves the focus to its buddy, so each label must be tied to the input it
    // describes.
    QCOMPARE(page.GetDlgItemAs<QLabel>(IDC_LABEL2)->buddy(), page.GetDlgItem(IDC_INPUT2));
    QCOMPARE(page.GetDlgItemAs<QLabel>(IDC_LABEL3)->buddy(), page.GetDlgItem(IDC_PRESSURE));
    QTest::keyClick(&page, Qt::Key_3, Qt::AltModifier);
    QTRY_VERIFY(page.GetDlgItem(IDC_PRESSURE)->hasFocus());
    QTest::keyClick(&page, Qt::Key_L, Qt::AltModifier); // "Se&lect function:"
    QTRY_VERIFY(page.GetDlgItem(IDC_FUNCTION)->hasFocus());
    // The list already has the focus from the previous key, and the group box's mnemonic must
    // leave it there.
    QTest::keyClick(&page, Qt::Key_D, Qt::AltModifier); // group box "Input &Data"
    QTRY_VERIFY(page.GetDlgItem(IDC_FUNCTION)->hasFocus());
}

void DialogTemplateTest::anchorsFollowGrowth() {
    TestPage page;
    QVERIFY(page.Create());
    // The rectangles are taken before the page grows, as the reference for both the enlarged and
    // the reduced size.
    const QRect grid = page.GetDlgItem(IDC_RESULT_GRID)->geometry();
    const QRect link = page.GetDlgItem(IDC_HOMEPAGE_LINK)->geometry();
    const QRect button = page.GetDlgItem(IDC_CALCULATE)->geometry();
    page.show(); // a hidden widget gets its resize events when it is shown
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.resize(page.GetMinSize() + QSize(100, 60));
    // The window system may apply a resize later, so the width is polled before any geometry is
    // compared.
    QTRY_COMPARE(page.width(), page.GetMinSize().width() + 100);
    // With 100 x 60 pixels of growth the grid's right and bottom edges move by the full amounts,
    // the link shifts by 100 and keeps its size, and the button, which has no anchor, does not
    // move.
    QCOMPARE(page.GetDlgItem(IDC_RESULT_GRID)->geometry(), grid.adjusted(0, 0, 100, 60));
    QCOMPARE(page.GetDlgItem(IDC_HOMEPAGE_LINK)->geometry(), link.translated(100, 0));
    QCOMPARE(page.GetDlgItem(IDC_CALCULATE)->geometry(), button);
    // Smaller than the template: everything stays where the template put it.
    page.resize(page.GetMinSize() - QSize(50, 50));
    QTRY_COMPARE(page.width(), page.GetMinSize().width() - 50);
    QCOMPARE(page.GetDlgItem(IDC_RESULT_GRID)->geometry(), grid);
}

void DialogTemplateTest::enterPressesTheDefaultButtonEscapeDoesNotClose() {
    TestPage page;
    QVERIFY(page.Create());
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // The spy must exist before the key is pressed, as it records only the signals sent after its
    // construction.
    QSignalSpy calculate(page.GetDlgItemAs<QPushButton>(IDC_CALCULATE), &QPushButton::clicked);
    page.GetDlgItem(IDC_INPUT1)->setFocus();
    // The key goes to the edit field, not to the button, so a click shows that Return was passed
    // on to the dialog's default button.
    QTest::keyClick(page.GetDlgItem(IDC_INPUT1), Qt::Key_Return);
    QCOMPARE(calculate.count(), 1);
    QTest::keyClick(page.GetDlgItem(IDC_INPUT1), Qt::Key_Escape);
    QCOMPARE(page.cancelCalls, 1);
    QVERIFY(page.isVisible());
}

void DialogTemplateTest::aboutBoxEndsWithOk() {
    CDialog about(IDD_ABOUTBOX);
    QVERIFY(about.Create());
    QCOMPARE(about.windowTitle(), QStringLiteral("About Tavrel"));
    QVERIFY(qobject_cast<CHyperLink*>(about.GetDlgItem(IDC_PRODUCT_LINK)));
    QCOMPARE(qobject_cast<CHyperLink*>(about.GetDlgItem(IDC_PRODUCT_LINK))->text(), QStringLiteral("Tavrel"));
    auto* ok = qobject_cast<QPushButton*>(about.GetDlgItem(IDOK));
    // The cast gives null for a missing control or another type; stopping here keeps the timer
    // from getting a null button.
    QVERIFY(ok);
    // DoModal() blocks in its own event loop, so the click has to be scheduled first. The timer
    // fires inside that loop, and the click on OK ends it.
    QTimer::singleShot(50, ok, &QPushButton::click);
    QCOMPARE(about.DoModal(), IDOK);
}

QTEST_MAIN(DialogTemplateTest)
#include "dialogtemplate_test.moc"
