// The desktop program's command line, and printing a point file from it, for batch reports:
//   tavrel [FILE.tvr]
//   tavrel FILE.tvr --print [--printer NAME | --pdf OUT.pdf] [--english]
// prints the file's result table (SI, or English with --english) through the same print routine
// as File > Print, without showing a window. Also the program's --help.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct CommandLinePrintOptions {
    QString file;    ///< the point file
    QString printer; ///< printer name; empty: the default printer
    QString pdf;     ///< PDF output file; empty: print on a printer
    bool english = false;
};

/// The modes of the command line, as bits: every option names the modes it belongs to. A mode is
/// chosen by its switch (--print); without one the program opens its window.
enum CommandLineMode : unsigned {
    kModeWindow = 1u << 0,
    kModePrint = 1u << 1,
    kModeChart = 1u << 2,
};
inline constexpr unsigned kAllModes = kModeWindow | kModePrint | kModeChart;

/// One option of the command line: every option the program knows is one row of the option table
/// (CommandLinePrint.cpp). `valueName` null: a switch without a value; otherwise the value comes as
/// "--name VALUE" or "--name=VALUE".
struct CommandLineOptionRow {
    const char* name;      ///< long name, without dashes
    const char* shortName; ///< one-letter name, or nullptr
    const char* valueName; ///< nullptr for a switch
    unsigned modes;        ///< the CommandLineMode bits it may be used in
    bool hidden;           ///< not in --help (the toolkit's own options, passed on to it)
};

/// The chart of a point file: `tavrel FILE.tvr --chart OUT.svg|png|pdf [--english] [--mollier]
/// [--size WxH]`.
struct CommandLineChartOptions {
    QString out;          ///< the chart file
    bool mollier = false; ///< the h-x orientation
    QString size;         ///< "WxH" in pixels; empty: 900x600
};

/// What the command line asks for.
struct CommandLineRequest {
    enum Kind { Window, Help, Version, Print, Chart, Error } kind = Window;
    QString file;                  ///< the point file to open (Window, may be empty), to print or to draw
    CommandLinePrintOptions print; ///< also the file and --english of a chart
    CommandLineChartOptions chart;
    QString error; ///< for Error: what is wrong with the command line
};

/// Reads the command line (arguments[0] is the program) without any application object, so that
/// a wrong command line is reported before anything needs a display. Unknown options, a missing or
/// empty value, an option given twice, an option outside its mode and more than one file are
/// errors.
CommandLineRequest ParseCommandLine(const QStringList& arguments);

/// The arguments of main() as text (before any application object exists).
QStringList CommandLineArguments(int argc, const char* const* argv);

/// The text of --help.
QString CommandLineHelp();

/// Prints the file's table as `options` say. Messages go to standard error. Returns the exit
/// code: 0 printed, 1 the file or the printer failed. A PDF is written to a temporary file beside
/// OUT, checked, and renamed over OUT when complete (to a device or FIFO, such as /dev/stdout, it
/// is copied once complete), so a failed write leaves no broken PDF.
int RunCommandLinePrint(const CommandLinePrintOptions& options);

/// Handles the request of a mode without a window (--help, --print, a wrong command line): returns
/// the exit code (2 for a wrong command line), or nothing when the program opens its window. A
/// print needs an application object (fonts, the printer); the caller makes it first.
std::optional<int> HandleCommandLine(const CommandLineRequest& request);
