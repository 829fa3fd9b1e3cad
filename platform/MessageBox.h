// Message boxes of the program, all through one replaceable function so that tests can read the
// text and icon and give the answer.
#pragma once

#include "res/resource.h"

#include <QString>
#include <functional>

/// Buttons (low bits) and icon (next bits) of a message box.
enum MessageBoxType : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_ICONSTOP = 0x0010, ///< also MB_ICONERROR, MB_ICONHAND
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030, ///< also MB_ICONWARNING
    MB_ICONWARNING = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_TYPEMASK = 0x000F,
    MB_ICONMASK = 0x00F0,
};

/// Answers of a message box besides IDOK (1) and IDCANCEL (2) of res/resource.h.
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// Shows `text` in a message box titled with the application title ("Tavrel") and returns the
/// button pressed (IDOK, IDCANCEL, IDYES, IDNO). With no icon flag, a box with
/// MB_YESNO/MB_YESNOCANCEL gets the question icon, otherwise the exclamation icon.
int AfxMessageBox(const QString& text, unsigned type = MB_OK);

/// The same with the text of a string resource.
int AfxMessageBox(int stringId, unsigned type = MB_OK);

/// The function that shows every message box: (text, type) -> answer.
using MessageBoxHook = std::function<int(const QString& text, unsigned type)>;

/// Installs `hook` (an empty function restores the real QMessageBox) and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
