// The main window as a keyboard user meets it: Undo that does what its menu text says (the typing
// of an input only while that typing is not yet calculated), Tab that goes round every control
// and comes back, the focus in the first input at start-up, mnemonics that each lead to one place,
// and the pressure label that names an altitude when the unit is one.
#include "doc/CTavrelDoc.h"
#include "platform/CCommandBinder.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "support/MessageRecorder.h"
#include "ui/CChartView.h"
#include "ui/CMainFrame.h"
#include "ui/CPointHistory.h"
#include "ui/CProcessDialog.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <set>

namespace {

struct Program {
    CTavrelApp app;
    explicit Program(QSize size = QSize(1280, 800)) {
        if (!app.InitInstance({QStringLiteral("tavrel")}, false))
            qFatal("start-up failed");
        Frame()->resize(size);
        Frame()->show();
        if (!QTest::qWaitForWindowExposed(Frame()))
            qWarning("frame not exposed");
        Frame()->activateWindow();
        QCoreApplication::processEvents();
    }
    CMainFrame* Frame() const { return app.MainFrame(); }
    CTavrelDoc& Doc() { return app.Document(); }
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }
    QUndoStack& Stack() const { return Frame()->History()->Stack(); }
    // Typed as a user types: select all, delete, the keys.
    void Type(int which, const QString& keys) {
        CNumericEdit* edit = Page().Input(which);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
    }
    void Calculate(const QString& a, const QString& b, const QString& c) {
        Type(1, a);
        Type(2, b);
        Type(3, c);
        QTest::keyClick(Page().Input(3), Qt::Key_Return); // Enter presses Calculate
    }
    QString UndoText() const {
        Frame()->Commands()->UpdateAll();
        return Frame()->MenuAction(ID_EDIT_UNDO)->text();
    }
};

// The mnemonic letter of a text ("Se&lect" -> 'L'), or a null character.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            return text[i + 1].toUpper();
        }
    }
    return {};
}

} // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void undoOfCalculatedTypingUndoesThePoint();
    void undoAfterAProcessUndoesTheProcess();
    void menuUndoDoesWhatItsTextSays();
    void tabGoesRoundEveryControl_data();
    void tabGoesRoundEveryControl();
    void startUpFocusIsOnTheFirstInput();
    void mnemonicsAreDistinct();
    void pressureLabelNamesAnAltitude();

private:
    QTemporaryDir m_profile;
};

void WindowKeysTest::initTestCase() {
    QVERIFY(m_profile.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profile.path());
}

// Typing that has been calculated belongs to a point: Ctrl+Z takes the point back and leaves the
// input as it is; new typing is undone first, then the point.
void WindowKeysTest::undoOfCalculatedTypingUndoesThePoint() {
    Program p;
    p.Calculate(QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("1.01325"));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1u);
    CNumericEdit* tdb = p.Page().Input(1);
    tdb->setFocus();
    QCOMPARE(p.UndoText(), QStringLiteral("&Undo Calculate\tCtrl+Z"));
    QTest::keyClick(tdb, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 0u);
    QCOMPARE(tdb->text(), QStringLiteral("40"));
    QCOMPARE(p.Page().Input(3)->text(), QStringLiteral("1.01325"));
    QTest::keyClick(tdb, Qt::Key_Y, Qt::ControlModifier); // redo brings the point back
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1u);

    // New typing: Undo undoes it (and says so), and only it; then the point.
    QTest::keyClick(tdb, Qt::Key_End);
    QTest::keyClicks(tdb, QStringLiteral("5"));
    QCOMPARE(tdb->text(), QStringLiteral("405"));
    QCOMPARE(p.UndoText(), QStringLiteral("&Undo Typing\tCtrl+Z"));
    QTest::keyClick(tdb, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tdb->text(), QStringLiteral("40"));
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 1u);
    QCOMPARE(p.UndoText(), QStringLiteral("&Undo Calculate\tCtrl+Z"));
    QTest::keyClick(tdb, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.Doc().m_siPoints.GetCount(), 0u);
    QCOMPARE(tdb->text(), QStringLiteral("40"));
}

// A process's OK gives the keys back to the input that had them; Undo then takes the process
// back, not the input's old typing.
void WindowKeysTest::undoAfterAProcessUndoesTheProcess() {
    Program p;
    p.Calculate(QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("1.01325"));
    p.Calculate(QStringLiteral("22"), QStringLiteral("40"), QStringLiteral("1.01325"));
    CNumericEdit* pressure = p.Page().Input(3);
    QCOMPARE(QApplication::focusWidget(), pressure);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CProcessDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->accept();
    });
    QVERIFY(p.Frame()->Execute(ID_PROCESS_LOAD));
    QCOMPARE(p.Doc().m_processes.size(), std::size_t(1));
    QTRY_COMPARE(QApplication::focusWidget(), pressure);
    QCOMPARE(p.UndoText(), QStringLiteral("&Undo Load\tCtrl+Z"));
    QTest::keyClick(pressure, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(p.Doc().m_processes.empty());
    QCOMPARE(pressure->text(), QStringLiteral("1.01325"));
    QCOMPARE(pressure->selectedText(), QString());
    // Alt+Backspace is the same key.
    QVERIFY(p.Frame()->Execute(ID_EDIT_REDO));
    QTest::keyClick(pressure, Qt::Key_Backspace, Qt::AltModifier);
    QVERIFY(p.Doc().m_processes.empty());
    QCOMPARE(pressure->text(), QStringLiteral("1.01325"));
}

// The menu item is decided by the control that has the keys in the window, whether or not the
// menu holds them at the moment: what it says when shown is what it does when chosen.
void WindowKeysTest::menuUndoDoesWhatItsTextSays() {
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    CNumericEdit* tdb = p.Page().Input(1);
    tdb->setFocus();
    QTest::keyClick(tdb, Qt::Key_End);
    QTest::keyClicks(tdb, QStringLiteral("1"));
    QAction* undo = p.Frame()->MenuAction(ID_EDIT_UNDO);
    // While the menu is open the application's focus may be elsewhere; the window's stays.
    p.Frame()->menuBar()->setFocus();
    p.Frame()->Commands()->UpdateAll();
    const QString text = undo->text();
    tdb->setFocus();
    undo->trigger();
    if (text.startsWith(QStringLiteral("&Undo Typing"))) {
        QCOMPARE(tdb->text(), QStringLiteral("20"));
        QCOMPARE(p.Doc().m_siPoints.GetCount(), 1u);
    } else {
        QCOMPARE(text, QStringLiteral("&Undo Calculate\tCtrl+Z"));
        QCOMPARE(p.Doc().m_siPoints.GetCount(), 0u);
        QCOMPARE(tdb->text(), QStringLiteral("201"));
    }
}

void WindowKeysTest::tabGoesRoundEveryControl_data() {
    QTest::addColumn<bool>("chart");
    QTest::newRow("without the chart") << false;
    QTest::newRow("with the chart") << true;
}

// From the first input, Tab visits every control of the main window once and comes back to it;
// Shift+Tab goes the same way backwards.
void WindowKeysTest::tabGoesRoundEveryControl() {
    QFETCH(bool, chart);
    Program p;
    p.Calculate(QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("1"));
    if (chart)
        p.Frame()->ShowChart(false);
    QCoreApplication::processEvents();
    CNumericEdit* first = p.Page().Input(1);
    first->setFocus();
    QCOMPARE(QApplication::focusWidget(), first);
    std::vector<QWidget*> forward{first};
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        if (now == first)
            break;
        QStringList chain;
        for (QWidget* w : forward)
            chain << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        QVERIFY2(std::find(forward.begin(), forward.end(), now) == forward.end(),
                 qPrintable(QStringLiteral("%1 reached twice before the first input: %2")
                                .arg(QString::fromLatin1(now->metaObject()->className()),
                                     chain.join(QStringLiteral(", ")))));
        forward.push_back(now);
    }
    QCOMPARE(QApplication::focusWidget(), first);
    const std::set<QWidget*> visited(forward.begin(), forward.end());
    const auto reached = [&](QWidget* w) { return visited.count(w) == 1; };
    QVERIFY(reached(p.Page().GetDlgItemAs<QWidget>(IDC_FUNCTION)));
    QVERIFY(reached(p.Page().GetDlgItemAs<QWidget>(IDC_UNITS_SI)) ||
            reached(p.Page().GetDlgItemAs<QWidget>(IDC_UNITS_ENGLISH)));
    QVERIFY(reached(p.Page().Input(2)));
    QVERIFY(reached(p.Page().Input(3)));
    QVERIFY(reached(p.Page().GetDlgItemAs<QWidget>(IDC_CALCULATE)));
    QVERIFY(reached(p.Page().ResultGrid()));
    QVERIFY(reached(&p.Frame()->OutputView()->m_gridSI));
    if (chart)
        QVERIFY(reached(p.Frame()->ChartView()));

    // Backwards: the same controls in the opposite order.
    std::vector<QWidget*> backward{first};
    for (std::size_t i = 1; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(QApplication::focusWidget());
    }
    std::reverse(backward.begin() + 1, backward.end());
    QCOMPARE(backward, forward);
}

// The program starts ready for typing: the first input has the keys.
void WindowKeysTest::startUpFocusIsOnTheFirstInput() {
    Program p;
    QTRY_COMPARE(QApplication::focusWidget(), p.Page().Input(1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
    QCOMPARE(p.Page().Input(1)->text(), QStringLiteral("20"));
}

// Each Alt+letter leads to one place: the menus of the menu bar and the labels, boxes and buttons
// of the input page never share a letter.
void WindowKeysTest::mnemonicsAreDistinct() {
    Program p;
    std::map<QChar, QString> owners;
    const auto claim = [&](const QString& text) {
        const QChar letter = Mnemonic(text);
        if (letter.isNull())
            return;
        const auto [at, fresh] = owners.emplace(letter, text);
        QVERIFY2(fresh,
                 qPrintable(QStringLiteral("Alt+%1: \"%2\" and \"%3\"").arg(letter, at->second, text)));
    };
    for (QAction* menu : p.Frame()->menuBar()->actions())
        claim(menu->text());
    for (QLabel* label : p.Page().findChildren<QLabel*>())
        if (label->isVisibleTo(&p.Page()) && label->buddy() != nullptr)
            claim(label->text());
    for (QAbstractButton* button : p.Page().findChildren<QAbstractButton*>())
        claim(button->text());
    for (int id : {IDC_UNITS_GROUP, IDC_INPUT_GROUP})
        if (QWidget* box = p.Page().GetDlgItemAs<QWidget>(id))
            claim(box->property("title").toString().isEmpty() ? box->windowTitle()
                                                              : box->property("title").toString());
    // The function list's label leads to the function list.
    auto* functions = p.Page().GetDlgItemAs<QComboBox>(IDC_FUNCTION);
    QLabel* functionLabel = nullptr;
    for (QLabel* label : p.Page().findChildren<QLabel*>())
        if (label->buddy() == functions)
            functionLabel = label;
    QVERIFY(functionLabel);
    p.Page().Input(2)->setFocus();
    QTest::keyClick(p.Page().Input(2), Mnemonic(functionLabel->text()).toLatin1(), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), functions);
    // Alt+E opens the Edit menu from an input.
    p.Page().Input(1)->setFocus();
    QTest::keyClick(p.Page().Input(1), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->title().remove(u'&'), QStringLiteral("Edit"));
    QApplication::activePopupWidget()->close();
}

// With an altitude as the third input the label says so, and goes back with a pressure unit.
void WindowKeysTest::pressureLabelNamesAnAltitude() {
    Program p;
    auto* units = p.Page().GetDlgItemAs<QComboBox>(IDC_PRESSURE_UNIT);
    auto* label = p.Page().GetDlgItemAs<QLabel>(IDC_LABEL3);
    QCOMPARE(label->text(), QStringLiteral("&3. Pressure [P]:"));
    units->setCurrentIndex(units->findText(CPageMainProperties::AltitudeMetresUnit()));
    QCOMPARE(label->text(), QStringLiteral("&3. Altitude [Z]:"));
    units->setCurrentIndex(units->findText(QStringLiteral("MPa")));
    QCOMPARE(label->text(), QStringLiteral("&3. Pressure [P]:"));
    // Picking another function keeps the altitude's label while an altitude is chosen.
    units->setCurrentIndex(units->findText(CPageMainProperties::AltitudeFeetUnit()));
    p.Page().GetDlgItemAs<QComboBox>(IDC_FUNCTION)->setCurrentIndex(1);
    QCOMPARE(label->text(), QStringLiteral("&3. Altitude [Z]:"));
}

QTEST_MAIN(WindowKeysTest)
#include "windowkeys_test.moc"
