// Printing a point file from the command line, for batch reports:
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

/// The chart of a point file: `tavrel FILE.tvr --chart OUT.svg|png|pdf [--english] [--mollier]
/// [--size WxH]`.
struct CommandLineChartOptions {
    QString out;          ///< the chart file
    bool mollier = false; ///< the h-x orientation
    QString size;         ///< "WxH" in pixels; empty: 900x600
};

/// What the command line asks for besides the window.
struct CommandLineRequest {
    enum Kind { Window, Help, Print, Chart, Error } kind = Window;
    CommandLinePrintOptions print; ///< also the file and --english of a chart
    CommandLineChartOptions chart;
    QString error; ///< for Error: what is wrong with the command line
};

/// Reads the switches of the command line (arguments[0] is the program).
CommandLineRequest ParseCommandLine(const QStringList& arguments);

/// The text of --help.
QString CommandLineHelp();

/// Whether the raw command line asks for work without a window (--print, --chart, --help): the program
/// then needs no display.
bool CommandLineNeedsNoWindow(int argc, const char* const* argv);

/// Prints the file's table as `options` say. Messages go to standard error. Returns the exit
/// code: 0 printed, 1 the file or the printer failed.
int RunCommandLinePrint(const CommandLinePrintOptions& options);

/// Handles --help and --print (and a wrong use of their switches); returns the exit code, or
/// nothing when the program should open its window as usual.
std::optional<int> HandleCommandLine(const QStringList& arguments);
