#include "ui/CommandLinePrint.h"

#include "doc/CTavrelDoc.h"
#include "platform/CGridCtrl.h"
#include "platform/CViewPrinting.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "ui/CTavrelOutputView.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>
#include <cstring>

namespace {

void PrintError(const QString& text) {
    std::fprintf(stderr, "tavrel: %s\n", text.toLocal8Bit().constData());
}

/// Prints one grid through the view printing loop.
class CGridPrintJob : public CPrintableView {
public:
    explicit CGridPrintJob(CGridCtrl& grid) : m_grid(grid) {}
    CGridCtrl* GetPrintGrid() override { return &m_grid; }

private:
    CGridCtrl& m_grid;
};

} // namespace

CommandLineRequest ParseCommandLine(const QStringList& arguments) {
    CommandLineRequest request;
    bool print = false;
    QStringList files;
    const auto fail = [&request](const QString& error) {
        request.kind = CommandLineRequest::Error;
        request.error = error;
        return request;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            request.kind = CommandLineRequest::Help;
            return request;
        }
        if (arg == QLatin1String("--print")) {
            print = true;
        } else if (arg == QLatin1String("--english")) {
            request.print.english = true;
        } else if (arg == QLatin1String("--printer") || arg == QLatin1String("--pdf")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                return fail(QStringLiteral("%1 needs a value").arg(arg));
            }
            (arg == QLatin1String("--pdf") ? request.print.pdf : request.print.printer) = arguments[++i];
        } else if (arg.startsWith(QLatin1Char('-'))) {
            continue; // a switch of the toolkit or of the window side
        } else {
            files.append(arg);
        }
    }
    const bool printSwitches =
        !request.print.pdf.isEmpty() || !request.print.printer.isEmpty() || request.print.english;
    if (!print) {
        if (printSwitches) {
            return fail(QStringLiteral("--printer, --pdf and --english go with --print"));
        }
        return request;
    }
    if (!request.print.pdf.isEmpty() && !request.print.printer.isEmpty()) {
        return fail(QStringLiteral("give either --printer or --pdf, not both"));
    }
    if (files.size() != 1) {
        return fail(QStringLiteral("--print needs exactly one point file"));
    }
    request.print.file = files.front();
    request.kind = CommandLineRequest::Print;
    return request;
}

QString CommandLineHelp() {
    return QStringLiteral(
        "Usage: tavrel [FILE.tvr]\n"
        "       tavrel FILE.tvr --print [--printer NAME | --pdf OUT.pdf] [--english]\n"
        "\n"
        "Tavrel, the psychrometric calculator. Without options it opens its window, with the\n"
        "point file FILE.tvr if one is given.\n"
        "\n"
        "Options:\n"
        "  --print          print the result table of FILE.tvr without opening a window, as\n"
        "                   File > Print does (on the default printer unless told otherwise)\n"
        "  --printer NAME   print on the printer NAME\n"
        "  --pdf OUT.pdf    write the pages to the PDF file OUT.pdf instead of a printer\n"
        "  --english        print the table of the points computed in English units\n"
        "                   (default: the points computed in SI units)\n"
        "  -h, --help       show this help and exit\n"
        "\n"
        "Each column prints as wide as its header and its widest value (or as wide as it was\n"
        "dragged in the window); a header too wide for its column wraps onto two lines.\n"
        "\n"
        "Exit status: 0 when the pages were printed, 1 when the file could not be read or the\n"
        "printer refused the job, 2 when the command line is wrong.\n");
}

bool CommandLineNeedsNoWindow(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print") == 0 || std::strcmp(argv[i], "--help") == 0 ||
            std::strcmp(argv[i], "-h") == 0) {
            return true;
        }
    }
    return false;
}

int RunCommandLinePrint(const CommandLinePrintOptions& options) {
    // The framework's messages ("Could not start print job.") go to standard error.
    const MessageBoxHook previous = SetMessageBoxHook([](const QString& text, unsigned) {
        PrintError(text);
        return IDOK;
    });
    struct Restore {
        const MessageBoxHook& hook;
        ~Restore() { SetMessageBoxHook(hook); }
    } restore{previous};

    CTavrelDoc doc;
    if (!doc.OpenDocumentFile(QFileInfo(options.file).absoluteFilePath().toStdString())) {
        PrintError(
            QStringLiteral("%1: %2").arg(options.file, QString::fromStdString(doc.LastErrorMessage())));
        return 1;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!options.pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.pdf);
        // A PDF has no printer margins of its own: leave the usual half inch around the table.
        printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    } else if (!options.printer.isEmpty()) {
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
    view.m_tabs.SetCurTab(options.english ? 1 : 0);
    CGridPrintJob job(view.GetActiveGrid());
    CPrintInfo info;
    info.m_bDirect = true;
    const bool printed = job.PrintTo(printer, info);
    return printed ? 0 : 1;
}

std::optional<int> HandleCommandLine(const QStringList& arguments) {
    const CommandLineRequest request = ParseCommandLine(arguments);
    switch (request.kind) {
    case CommandLineRequest::Window:
        return std::nullopt;
    case CommandLineRequest::Help:
        std::fputs(CommandLineHelp().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineRequest::Error:
        PrintError(request.error + QStringLiteral(" (see tavrel --help)"));
        return 2;
    case CommandLineRequest::Print:
        return RunCommandLinePrint(request.print);
    }
    return std::nullopt;
}
