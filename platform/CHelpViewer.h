// The help viewer: shows the program's HTML help in a window of its own.
#pragma once

#include <QString>

class QWidget;

class CHelpViewer {
public:
    /// Shows the help file `path` (an HTML file; its links and images are relative to it) in the
    /// help window, opening one if none is open. A missing file is reported in a message box.
    /// Returns the window, or nullptr when the file could not be shown.
    static QWidget* ShowContents(const QString& path);
    /// Closes every help window.
    static void CloseAllHelpWindows();
    /// The number of help windows open.
    static int WindowCount();
};
