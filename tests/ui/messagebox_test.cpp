// Message boxes go through one replaceable function; the real one is a QMessageBox titled
// with the program's name.
#include "platform/MessageBox.h"
#include "res/resource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// Checks AfxMessageBox both with a hook installed through SetMessageBoxHook and with the hook
// removed. Two tests install a lambda that records its arguments and answers at once, so no window
// opens, and put the previous hook back when they are done. The other clears the hook and lets a
// timer answer the real box, because the call does not return until a button is pressed.
class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void hookSeesTextAndIconAndAnswers();
    void stringResourceText();
    void realBoxHasTitleIconAndButtons();
};

void MessageBoxTest::hookSeesTextAndIconAndAnswers() {
    QString seen;
    unsigned seenType = 0;
    // The lambda refers to locals of this function, so it must not stay installed after the
    // return; the saved hook goes back last.
    const MessageBoxHook previous = SetMessageBoxHook([&](const QString& text, unsigned type) {
        seen = text;
        seenType = type;
        return IDNO;
    });
    QCOMPARE(AfxMessageBox(QStringLiteral("Enter input data!"), MB_ICONSTOP), IDNO);
    QCOMPARE(seen, QStringLiteral("Enter input data!"));
    // One type word carries both icon and button set, so each is masked out before it is compared.
    QCOMPARE(seenType & MB_ICONMASK, unsigned(MB_ICONSTOP));
    AfxMessageBox(QStringLiteral("Save changes to Untitled?"), MB_YESNOCANCEL);
    QCOMPARE(seenType & MB_TYPEMASK, unsigned(MB_YESNOCANCEL));
    SetMessageBoxHook(previous);
}

void MessageBoxTest::stringResourceText() {
    QString seen;
    const MessageBoxHook previous = SetMessageBoxHook([&](const QString& text, unsigned) {
        seen = text;
        return IDOK;
    });
    AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    QCOMPARE(seen, QStringLiteral("Could not start print job."));
    AfxMessageBox(AFX_IDP_FILE_BAD_FORMAT);
    QCOMPARE(seen, QStringLiteral("Unexpected file format."));
    SetMessageBoxHook(previous);
}

void MessageBoxTest::realBoxHasTitleIconAndButtons() {
    SetMessageBoxHook({});
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Queued before the call, since AfxMessageBox blocks in its own event loop and the timer can
    // only fire inside it.
    QTimer::singleShot(50, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        icon = box->icon();
        buttons = int(box->buttons().size());
        // The click ends the modal loop and gives the IDNO checked below.
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(AfxMessageBox(QStringLiteral("Save changes to Untitled?"), MB_YESNOCANCEL | MB_ICONEXCLAMATION),
             IDNO);
    QCOMPARE(title, QStringLiteral("Tavrel"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, 3);
}

QTEST_MAIN(MessageBoxTest)
#include "messagebox_test.moc"
