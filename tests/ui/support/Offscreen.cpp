// Every Qt test runs without a display: the offscreen platform unless the caller chose another.
// Compiled into each Qt test executable, so this runs before main() makes the application object
// (CTest sets the variable too; a test binary started by hand or by test discovery may not have it).
#include <QByteArray>
#include <QtGlobal>

namespace {
const bool kOffscreen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();
} // namespace
