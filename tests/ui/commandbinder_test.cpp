// QActions bound to commands: triggering runs the routed handler, states follow the update
// handlers, and the accelerator table maps keys to commands.
#include "platform/CCommandBinder.h"
#include "res/resource.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {
// Covers three cases between them: Copy has a state the test can switch, Toolbar is always
// checked, and Undo is left without any handler. The handlers capture this, so the object must
// stay where it was built.
class Target : public CCmdTarget {
public:
    Target() {
        OnCommand(ID_EDIT_COPY, [this] { ++copies; });
        OnUpdateCommand(ID_EDIT_COPY, [this](CCmdUI* ui) { ui->Enable(enabled); });
        OnCommand(ID_VIEW_TOOLBAR, [] {});
        OnUpdateCommand(ID_VIEW_TOOLBAR, [](CCmdUI* ui) { ui->SetCheck(1); });
    }
    int copies = 0;
    bool enabled = false;
};
} // namespace

class CommandBinderTest : public QObject {
    Q_OBJECT
private slots:
    void actionsFollowTheChain();
    void acceleratorTable();
};

void CommandBinderTest::actionsFollowTheChain() {
    Target target;
    // The binder receives the chain as a function that refers to target, so target is declared
    // first and outlives it.
    CCommandBinder binder([&] { return std::vector<CCmdTarget*>{&target}; });
    QAction copy(QStringLiteral("&Copy"));
    QAction toolbar(QStringLiteral("&Toolbar"));
    QAction undo(QStringLiteral("Undo"));
    binder.Bind(&copy, ID_EDIT_COPY);
    binder.Bind(&toolbar, ID_VIEW_TOOLBAR);
    binder.Bind(&undo, ID_EDIT_UNDO);
    // Nothing has called UpdateAll yet: Bind itself must fetch the first state. Undo has no
    // handler in the chain and therefore ends up disabled.
    QVERIFY(!copy.isEnabled());
    QVERIFY(!undo.isEnabled());
    QVERIFY(toolbar.isChecked());
    target.enabled = true;
    // Changing the flag does not touch the action; the update handlers have to be asked again.
    // This must come before trigger(), which a disabled QAction ignores.
    binder.UpdateAll();
    QVERIFY(copy.isEnabled());
    copy.trigger();
    QCOMPARE(target.copies, 1);
    QCOMPARE(binder.CommandOf(&copy), ID_EDIT_COPY);
}

void CommandBinderTest::acceleratorTable() {
    const QKeyEvent ctrlInsert(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(TranslateAccelerator(&ctrlInsert, IDR_MAINFRAME), ID_EDIT_COPY);
    const QKeyEvent shiftF6(QEvent::KeyPress, Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(TranslateAccelerator(&shiftF6, IDR_MAINFRAME), ID_PREV_PANE);
    const QKeyEvent plainP(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier);
    // 0 means that the table has no command for the key.
    QCOMPARE(TranslateAccelerator(&plainP, IDR_MAINFRAME), 0);
    const QKeyEvent altBack(QEvent::KeyPress, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(TranslateAccelerator(&altBack, IDR_MAINFRAME), ID_EDIT_UNDO);
    // The order matters as well as the count: Qt treats the first of an action's shortcuts as the
    // primary one, which menus display.
    const QList<QKeySequence> copyKeys = AcceleratorShortcuts(IDR_MAINFRAME, ID_EDIT_COPY);
    QCOMPARE(copyKeys.size(), 2);
    QCOMPARE(copyKeys[0], QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(copyKeys[1], QKeySequence(QStringLiteral("Ctrl+Ins")));
}

QTEST_MAIN(CommandBinderTest)
#include "commandbinder_test.moc"
