// Every Qt test runs without a display: the offscreen platform unless the caller chose another.
// Compiled into each Qt test executable, so this runs before main() makes the application object
// (CTest sets the variable too; a test binary started by hand or by test discovery may not have it).
//
// The program keeps column widths and the splitter position in the user's profile. A test must
// neither read what the developer's own profile holds nor write into it: every test process gets
// a configuration folder of its own, removed when the process ends.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

namespace {
const bool kOffscreen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

const std::unique_ptr<QTemporaryDir> kProfileFolder = [] {
    auto folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrel-profile-XXXXXX"));
    if (folder->isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder->path()));
    return folder;
}();
} // namespace
