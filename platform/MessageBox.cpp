/*
 * Sends every message box through one replaceable function. Both AfxMessageBox overloads end in
 * the text version, which calls the installed hook or, if there is none, ShowQtMessageBox. That
 * function splits the type into buttons and icon, runs a modal QMessageBox and turns the pressed
 * button into an ID code.
 */
#include "platform/MessageBox.h"

#include "res/Strings.h"
#include "res/resource.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

int ShowQtMessageBox(const QString& text, unsigned type) {
    // The two masks separate the parts: MB_YESNO | MB_ICONSTOP is 0x14, giving buttons 0x04 and
    // icon 0x10.
    const unsigned buttons = type & MB_TYPEMASK;
    unsigned icon = type & MB_ICONMASK;
    if (icon == 0) {
        icon = (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(LoadString(AFX_IDS_APP_TITLE));
    box.setText(text);
    switch (icon) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    // MB_ICONEXCLAMATION has no case of its own and arrives here.
    default:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    switch (buttons) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Ok:
        return IDOK;
    default:
        // Closed by the window manager: Cancel where there is one, else the only answer.
        return (buttons == MB_OK) ? IDOK : (buttons == MB_YESNO ? IDNO : IDCANCEL);
    }
}

// A static inside the function is built on first use, so a hook can be installed even during the
// start-up initialisation of another source file.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

} // namespace

int AfxMessageBox(const QString& text, unsigned type) {
    const MessageBoxHook& hook = Hook();
    return hook ? hook(text, type) : ShowQtMessageBox(text, type);
}

int AfxMessageBox(int stringId, unsigned type) {
    return AfxMessageBox(LoadString(stringId), type);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    // A moved-from std::function has an unspecified state, so the assignment that follows must
    // always happen. Returning the old hook lets a caller put it back afterwards.
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}
