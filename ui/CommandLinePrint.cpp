/*
 * Turns the command line into a request and carries it out without a window: help, version,
 * printing a point file's table, or drawing its chart. ParseCommandLine checks the arguments
 * against one option table and yields a request of a single kind, and HandleCommandLine acts on it
 * and returns an exit status, or nothing when the window is to open. Printing loads the document,
 * builds an output view that is never shown and runs its active grid through the view printing
 * loop. A PDF is first written to a temporary file, then checked, and only then put in place or
 * copied to a device.
 */
#include "ui/CommandLinePrint.h"

#include "doc/CTavrelDoc.h"
#include "platform/CGridCtrl.h"
#include "platform/CViewPrinting.h"
#include "platform/MessageBox.h"
#include "platform/core/SafeFile.h"
#include "platform/core/VersionInfo.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui/CTavrelOutputView.h"
#include "ui/ChartExport.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Writes to standard error in the local 8-bit encoding, so standard output stays free for a PDF
// sent to /dev/stdout.
void PrintError(const QString& text) {
    std::fprintf(stderr, "tavrel: %s\n", text.toLocal8Bit().constData());
}

/// Prints one grid through the view printing loop.
class CGridPrintJob : public CPrintableView {
public:
    // Keeps a reference only, so the grid must outlive the job.
    explicit CGridPrintJob(CGridCtrl& grid) : m_grid(grid) {}
    CGridCtrl* GetPrintGrid() override { return &m_grid; }

private:
    CGridCtrl& m_grid;
};

/// Whether a finished PDF is whole: the header first, the trailer last, and the trailer's offset of
/// the cross-reference table pointing at it. A write that failed on the way (a full disk) leaves a
/// file that misses one of them.
bool IsCompletePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file under 64 bytes is refused before its parts are looked at; the header is compared byte
    // by byte from the start of the file.
    const qint64 size = file.size();
    if (size < 64 || file.read(5) != "%PDF-")
        return false;
    // Only the last 1024 bytes are searched for the trailer. The max keeps the seek from going
    // negative: a file of 700 bytes is read from 0, one of 5000 bytes from 3976.
    constexpr qint64 kTail = 1024;
    file.seek(std::max<qint64>(0, size - kTail));
    const QByteArray tail = file.readAll();
    const qsizetype eof = tail.lastIndexOf("%%EOF");
    const qsizetype startXref = tail.lastIndexOf("startxref");
    // Both keywords must be in the tail, startxref before %%EOF, and nothing but white space may
    // follow the end mark. The last occurrence of each is taken, so an earlier one inside the tail
    // does not count.
    if (eof < 0 || startXref < 0 || startXref > eof || !tail.mid(eof + 5).trimmed().isEmpty())
        return false;
    bool ok = false;
    // The number stands between the two keywords; 9 is the length of "startxref". In
    // "startxref\n5120\n%%EOF" the keyword is at 0 and the end mark at 15, so 15 - 0 - 9 = 6
    // characters are taken, "\n5120\n", which trim to 5120. The offset must then lie inside the
    // file.
    const qint64 offset = tail.mid(startXref + 9, eof - startXref - 9).trimmed().toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= size || !file.seek(offset))
        return false;
    // Only a classic cross-reference table passes. A PDF whose offset leads to a cross-reference
    // stream would count as incomplete.
    return file.read(4) == "xref";
}

/// Copies a file into a device or FIFO, every write checked. Returns 0 or an errno value.
int CopyInto(const QString& from, const std::string& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return EIO;
    // Neither O_CREAT nor O_TRUNC is given: the target must already exist, and a vanished one is
    // an error rather than a new regular file. Opening a FIFO waits here until something reads
    // from it.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    while (error == 0 && !source.atEnd()) {
        const QByteArray block = source.read(1 << 16);
        const char* data = block.constData();
        qsizetype left = block.size();
        // A pipe or device may take less than it was offered, so the loop goes on from where the
        // last write stopped. If 65536 bytes are offered and 4096 taken, data moves on by 4096 and
        // 61440 are left.
        while (left > 0) {
            const ssize_t n = ::write(fd, data, static_cast<std::size_t>(left));
            // A signal that interrupts the write before anything was transferred is no failure;
            // the same bytes are offered again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write that returns 0 leaves errno unset, and ENOSPC stands in for it. Without
                // an error here the loop would offer the same bytes forever.
                error = n < 0 ? errno : ENOSPC;
                break;
            }
            data += n;
            left -= n;
        }
    }
    // Closing can report a write that failed late, so its result counts too, but it does not
    // replace an earlier error.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

} // namespace

namespace {

// Every option of the command line. The toolkit's own options (-platform NAME, -style NAME, ...)
// are known too, so that they are not taken for mistakes; QApplication reads them itself.
constexpr CommandLineOptionRow kCommandLineOptions[] = {
    {"help", "h", nullptr, kAllModes, false},
    {"version", nullptr, nullptr, kAllModes, false},
    {"print", nullptr, nullptr, kModePrint, false},
    {"printer", nullptr, "NAME", kModePrint, false},
    {"pdf", nullptr, "OUT.pdf", kModePrint, false},
    {"english", nullptr, nullptr, kModePrint | kModeChart, false},
    {"chart", nullptr, "OUT", kModeChart, false},
    {"mollier", nullptr, nullptr, kModeChart, false},
    {"size", nullptr, "WxH", kModeChart, false},
    // The toolkit's options.
    {"platform", nullptr, "NAME", kAllModes, true},
    {"platformpluginpath", nullptr, "PATH", kAllModes, true},
    {"platformtheme", nullptr, "NAME", kAllModes, true},
    {"plugin", nullptr, "NAME", kAllModes, true},
    {"qwindowgeometry", nullptr, "GEOMETRY", kAllModes, true},
    {"qwindowicon", nullptr, "ICON", kAllModes, true},
    {"qwindowtitle", nullptr, "TITLE", kAllModes, true},
    {"display", nullptr, "DISPLAY", kAllModes, true},
    {"geometry", nullptr, "GEOMETRY", kAllModes, true},
    {"session", nullptr, "ID", kAllModes, true},
    {"style", nullptr, "STYLE", kAllModes, true},
    {"stylesheet", nullptr, "FILE", kAllModes, true},
    {"reverse", nullptr, nullptr, kAllModes, true},
    {"widgetcount", nullptr, nullptr, kAllModes, true},
    {"nograb", nullptr, nullptr, kAllModes, true},
    {"dograb", nullptr, nullptr, kAllModes, true},
    {"sync", nullptr, nullptr, kAllModes, true},
};

/// The switch that chooses each mode besides the window, for messages.
struct ModeSwitch {
    CommandLineMode mode;
    const char* option;
};
// Read twice by ParseCommandLine: to find the mode, and to name the switches a misplaced option
// belongs to. A new mode needs its row here as well as in kCommandLineOptions.
constexpr ModeSwitch kModeSwitches[] = {
    {kModePrint, "print"},
    {kModeChart, "chart"},
};

} // namespace

// The program name stays at index 0, where the option parser expects it.
QStringList CommandLineArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Checks run in a fixed order: syntax, then help and version, then the mode, then each option
// against the mode, then the file. So --help wins over a misplaced --pdf, but not over an unknown
// option, which already fails in the parser. An error leaves the other fields as far as they were
// filled; kind tells which of them to read.
CommandLineRequest ParseCommandLine(const QStringList& arguments) {
    CommandLineRequest request;
    const auto fail = [&request](const QString& error) {
        request.kind = CommandLineRequest::Error;
        request.error = error;
        return request;
    };

    QCommandLineParser parser;
    // "-platform offscreen", as the toolkit writes its options, is the long option "platform".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CommandLineOptionRow& row : kCommandLineOptions) {
        QStringList names{QString::fromLatin1(row.name)};
        if (row.shortName)
            names.prepend(QString::fromLatin1(row.shortName));
        QCommandLineOption option(names);
        // A value name is what makes the parser expect a value; without one the option is a plain
        // flag.
        if (row.valueName)
            option.setValueName(QString::fromLatin1(row.valueName));
        parser.addOption(option);
    }
    // parse() skips the first argument as the program name, so an empty list gets one. Unlike
    // process(), it reports an error to the caller and does not end the program.
    if (!parser.parse(arguments.isEmpty() ? QStringList{QStringLiteral("tavrel")} : arguments))
        return fail(parser.errorText());

    if (parser.isSet(QStringLiteral("help"))) {
        request.kind = CommandLineRequest::Help;
        return request;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        request.kind = CommandLineRequest::Version;
        return request;
    }

    // The mode, then every option given must belong to it.
    unsigned mode = kModeWindow;
    for (const ModeSwitch& modeSwitch : kModeSwitches) {
        if (!parser.isSet(QString::fromLatin1(modeSwitch.option)))
            continue;
        // kModeWindow here means that no mode switch was found so far, so a second switch ends up
        // in this error whichever order the user typed them in.
        if (mode != kModeWindow)
            return fail(QStringLiteral("give either --print or --chart, not both"));
        mode = modeSwitch.mode;
    }
    for (const CommandLineOptionRow& row : kCommandLineOptions) {
        const QString name = QString::fromLatin1(row.name);
        if (!parser.isSet(name))
            continue;
        // For example, --english without a mode switch has the modes print and chart, neither of
        // which is the window, and the message becomes "--english goes with --print or --chart".
        if ((row.modes & mode) == 0) {
            QStringList switches;
            for (const ModeSwitch& modeSwitch : kModeSwitches)
                if (row.modes & modeSwitch.mode)
                    switches.append(QStringLiteral("--") + QString::fromLatin1(modeSwitch.option));
            return fail(QStringLiteral("--%1 goes with %2").arg(name, switches.join(QStringLiteral(" or "))));
        }
        // The parser gathers the values of a repeated option, and value() would quietly return the
        // last one, so repeats are refused here. For a flag the parser tells only whether it was
        // set, hence the count over the raw arguments, which sees the spelling with two dashes.
        // Toolkit flags may be repeated.
        if (row.valueName) {
            const QStringList values = parser.values(name);
            if (values.size() > 1)
                return fail(QStringLiteral("--%1 is given twice").arg(name));
            if (values.front().isEmpty())
                return fail(QStringLiteral("--%1 needs a value").arg(name));
        } else if (!row.hidden && arguments.count(QStringLiteral("--") + name) > 1) {
            return fail(QStringLiteral("--%1 is given twice").arg(name));
        }
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(QStringLiteral("give one point file, not %1").arg(files.size()));
    request.file = files.isEmpty() ? QString() : files.front();

    if (mode == kModePrint) {
        request.print.printer = parser.value(QStringLiteral("printer"));
        request.print.pdf = parser.value(QStringLiteral("pdf"));
        request.print.english = parser.isSet(QStringLiteral("english"));
        // An empty text means the option was not given, since empty values were refused above.
        if (!request.print.pdf.isEmpty() && !request.print.printer.isEmpty())
            return fail(QStringLiteral("give either --printer or --pdf, not both"));
        if (request.file.isEmpty())
            return fail(QStringLiteral("--print needs a point file"));
        request.print.file = request.file;
        request.kind = CommandLineRequest::Print;
        return request;
    }
    if (mode == kModeChart) {
        request.chart.out = parser.value(QStringLiteral("chart"));
        request.chart.mollier = parser.isSet(QStringLiteral("mollier"));
        request.chart.size = parser.value(QStringLiteral("size"));
        // The chart shares file and english with the print options; HandleCommandLine reads both
        // from request.print for a chart too.
        request.print.english = parser.isSet(QStringLiteral("english"));
        // The null result asks for the check alone. HandleCommandLine parses the text again for
        // the numbers and relies on this check, as it does not look at the result.
        if (!request.chart.size.isEmpty() && !ParseChartSize(request.chart.size, nullptr))
            return fail(QStringLiteral("--size takes WxH, 100 to 10000 pixels a side"));
        if (request.file.isEmpty())
            return fail(QStringLiteral("--chart needs a point file"));
        request.print.file = request.file;
        request.kind = CommandLineRequest::Chart;
        return request;
    }
    request.kind = CommandLineRequest::Window;
    return request;
}

// Written by hand, not built from kCommandLineOptions: a change to an option, to the size limits
// or to an exit status must be made here too. The toolkit's own options are not listed.
QString CommandLineHelp() {
    return QStringLiteral(
        "Usage: tavrel [FILE.tvr | FILE.tavrel]\n"
        "       tavrel FILE --print [--printer NAME | --pdf OUT.pdf] [--english]\n"
        "       tavrel FILE --chart OUT.svg|png|pdf [--english] [--mollier] [--size WxH]\n"
        "       tavrel --help | --version\n"
        "\n"
        "Tavrel, the psychrometric calculator. Without options it opens its window, with the\n"
        "point file FILE.tvr or the project FILE.tavrel if one is given.\n"
        "\n"
        "Options:\n"
        "  --print          print the result table of FILE without opening a window, as\n"
        "                   File > Print does (on the default printer unless told otherwise)\n"
        "  --printer NAME   print on the printer NAME\n"
        "  --pdf OUT.pdf    write the pages to the PDF file OUT.pdf instead of a printer\n"
        "                   (also --pdf=OUT.pdf; the PDF is written to a temporary file\n"
        "                   beside OUT.pdf and renamed over it when complete)\n"
        "  --english        print the table of the points computed in English units\n"
        "                   (default: the points computed in SI units); with --chart, draw\n"
        "                   those points in English units\n"
        "  --chart OUT      draw the psychrometric chart of the points of FILE into OUT,\n"
        "                   an SVG drawing, a PNG image or a PDF page (by its suffix), without\n"
        "                   opening a window (also --chart=OUT)\n"
        "  --mollier        draw the chart in the h-x orientation (W to the right, Tdb up)\n"
        "  --size WxH       size of the chart in pixels, 100 to 10000 a side (default 900x600)\n"
        "  -h, --help       show this help and exit\n"
        "  --version        show the version (and the commit of a build from a checkout) and\n"
        "                   exit\n"
        "\n"
        "Each column prints as wide as its header and its widest value (or as wide as it was\n"
        "dragged in the window); a header too wide for its column wraps onto two lines.\n"
        "\n"
        "Exit status: 0 when the pages were printed or the chart written, 1 when the file could\n"
        "not be read, the printer refused the job, or the PDF or chart could not be written, 2\n"
        "when the command line is wrong (an unknown option, a missing value, an option without\n"
        "its --print or --chart) or OUT is FILE.tvr itself (by its name or through a link): then\n"
        "nothing is printed or written.\n");
}

// Returns the exit status: 0 when done, 2 when OUT is the point file, 1 for other failures. The
// hook is set first, so that messages raised while loading or printing already reach standard
// error and wait for no one.
int RunCommandLinePrint(const CommandLinePrintOptions& options) {
    // The framework's messages ("Could not start print job.") go to standard error.
    const MessageBoxHook previous = SetMessageBoxHook([](const QString& text, unsigned) {
        PrintError(text);
        return IDOK;
    });
    // Puts the former hook back on every return path. It refers to previous, which is declared
    // earlier and so is destroyed later.
    struct Restore {
        const MessageBoxHook& hook;
        ~Restore() { SetMessageBoxHook(hook); }
    } restore{previous};

    // The PDF over the point file it is printed from would replace the points with their print.
    if (!options.pdf.isEmpty() && safefile::IsSameFile(QFile::encodeName(options.file).toStdString(),
                                                       QFile::encodeName(options.pdf).toStdString())) {
        PrintError(QStringLiteral("--pdf %1 is the point file %2 itself; give another name for the PDF")
                       .arg(options.pdf, options.file));
        return 2;
    }
    CTavrelDoc doc;
    if (!doc.OpenDocumentFile(QFileInfo(options.file).absoluteFilePath().toStdString())) {
        PrintError(
            QStringLiteral("%1: %2").arg(options.file, QString::fromStdString(doc.LastErrorMessage())));
        return 1;
    }
    QPrinter printer(QPrinter::HighResolution);
    // A PDF goes into a temporary file first and reaches OUT only when it is complete.
    safefile::CTempFile temp;
    // Creates no file until it is opened, which happens only for a device or FIFO. The file is
    // removed when this object is destroyed, so it must live until the copy is done.
    QTemporaryFile deviceBuffer(QDir::temp().filePath(QStringLiteral("tavrel-pdf-XXXXXX")));
    std::string deviceTarget; // OUT is a device or FIFO (/dev/stdout): copied there at the end
    QString pdfFile;
    // Names OUT as the user gave it, not the temporary file, and returns 1 so that a caller can
    // report and leave in one statement.
    const auto pdfError = [&options](const QString& reason) {
        PrintError(QStringLiteral("cannot write the PDF file %1: %2").arg(options.pdf, reason));
        return 1;
    };
    if (!options.pdf.isEmpty()) {
        // OUT as named; through symbolic links the file they name (a dangling link: the file to
        // create). A device or FIFO (also /dev/stdout, whose link is no path) is written as named.
        std::string target = QFile::encodeName(options.pdf).toStdString();
        struct stat st {};
        bool exists = ::stat(target.c_str(), &st) == 0;
        if (!exists || S_ISREG(st.st_mode)) {
            // Replaces target by the file at the end of the links, so that the final rename
            // replaces that file and leaves the link itself in place. The path has changed, hence
            // the second stat.
            if (const int error = safefile::ResolveLinks(target, target))
                return pdfError(QString::fromLocal8Bit(std::strerror(error)));
            exists = ::stat(target.c_str(), &st) == 0;
        }
        if (exists && S_ISDIR(st.st_mode))
            return pdfError(QString::fromLocal8Bit(std::strerror(EISDIR)));
        if (exists && !S_ISREG(st.st_mode)) {
            // Opening creates the file and fixes its name; closing leaves it on disk for the
            // printer to write by name. Buffering this way lets the PDF be checked before any byte
            // reaches the device, where it could not be taken back.
            if (!deviceBuffer.open())
                return pdfError(deviceBuffer.errorString());
            deviceBuffer.close();
            pdfFile = deviceBuffer.fileName();
            deviceTarget = target;
        } else {
            if (const int error = temp.Create(target))
                return pdfError(QString::fromLocal8Bit(std::strerror(error)));
            if (exists)
                ::fchmod(temp.Fd(), st.st_mode & 0777); // the new OUT keeps the old one's permissions
            pdfFile = QFile::decodeName(temp.Name().c_str());
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        // A PDF has no printer margins of its own: leave the usual half inch around the table.
        printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    } else if (!options.printer.isEmpty()) {
        // Looked up beforehand so that a mistyped name gets a message of its own and no job is
        // started.
        if (!QPrinterInfo::availablePrinterNames().contains(options.printer)) {
            PrintError(QStringLiteral("there is no printer named \"%1\"").arg(options.printer));
            return 1;
        }
        printer.setPrinterName(options.printer);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        PrintError(QStringLiteral("there is no default printer (use --printer NAME or --pdf OUT.pdf)"));
        return 1;
    }

    // The output pane as in the window, never shown; its title is the header of every page.
    CTavrelOutputView view(nullptr, &doc);
    const QString title = QString::fromStdString(doc.GetTitle());
    view.setWindowTitle(title + QStringLiteral(" - ") + LoadString(AFX_IDS_APP_TITLE));
    printer.setDocName(title);
    // Tab 1 holds the points in English units, tab 0 those in SI. The tab must be chosen before
    // GetActiveGrid is called, because the job keeps the grid it is given.
    view.m_tabs.SetCurTab(options.english ? 1 : 0);
    CGridPrintJob job(view.GetActiveGrid());
    CPrintInfo info;
    info.m_bDirect = true;
    if (!job.PrintTo(printer, info))
        return 1; // reported by the print routine; the temporary file goes with `temp`
    if (options.pdf.isEmpty())
        return 0;

    // The PDF writer does not report failed writes: check that the file is whole.
    if (!IsCompletePdf(pdfFile)) {
        // Looks for a likely cause while the temporary file still takes up its space: no blocks
        // left for ordinary users on its file system is reported as a full disk, anything else as
        // an incomplete file.
        struct statvfs fs {};
        const bool full = ::statvfs(QFile::encodeName(pdfFile).constData(), &fs) == 0 && fs.f_bavail == 0;
        return pdfError(full ? QString::fromLocal8Bit(std::strerror(ENOSPC))
                             : QStringLiteral("the file came out incomplete"));
    }
    if (!deviceTarget.empty()) {
        if (const int error = CopyInto(pdfFile, deviceTarget))
            return pdfError(QString::fromLocal8Bit(std::strerror(error)));
        return 0;
    }
    // The data must be on disk before the rename. Otherwise a crash could leave OUT with its new
    // name but without its contents, and the old file would be gone. A failure here leaves OUT as
    // it was.
    if (::fsync(temp.Fd()) != 0)
        return pdfError(QString::fromLocal8Bit(std::strerror(errno)));
    if (const int error = temp.Commit())
        return pdfError(QString::fromLocal8Bit(std::strerror(error)));
    return 0;
}

// An empty result tells the caller to go on and open the window; a number is the status to exit
// with.
std::optional<int> HandleCommandLine(const CommandLineRequest& request) {
    switch (request.kind) {
    case CommandLineRequest::Window:
        return std::nullopt;
    case CommandLineRequest::Help:
        std::fputs(CommandLineHelp().toLocal8Bit().constData(), stdout);
        // Standard output is buffered, so a full disk or a closed pipe may show only at the flush;
        // ferror also catches a failure from an earlier write.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandLineRequest::Version:
        std::fputs((version::VersionLine("tavrel") + '\n').c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandLineRequest::Error:
        PrintError(request.error + QStringLiteral(" (see tavrel --help)"));
        return 2;
    case CommandLineRequest::Print:
        return RunCommandLinePrint(request.print);
    case CommandLineRequest::Chart: {
        ChartExportOptions options;
        options.english = request.print.english;
        options.mollier = request.chart.mollier;
        // Without --size the default size in the options stays as it is.
        if (!request.chart.size.isEmpty())
            ParseChartSize(request.chart.size, &options.size.size);
        return RunCommandLineChart(request.print.file, request.chart.out, options);
    }
    }
    return std::nullopt;
}
