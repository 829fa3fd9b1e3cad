// The desktop program started as a process without any display: a wrong command line gets its
// message and status 2 (never a crash, never a print job), --pdf works in both spellings, and a
// PDF that cannot be written fails without leaving a broken file.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The outcome of one program run. Status stays -1 when the process did not finish in time, so it
// cannot be mistaken for an exit code the tests expect.
struct Run {
    int status = -1;
    bool crashed = false;
    QString out;
    QString err;
};

/// Runs the program with no display and no platform chosen, as on a server or in a batch job.
Run RunProgram(const QStringList& arguments, int timeoutMs = 60000) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the display or platform plugin of the test run, which
    // would hide a program that cannot start without them.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAVREL_EXE), arguments);
    Run run;
    // A timeout is reported as a crash with its own text, so the tests' first check fails with
    // "timed out". The second wait lets the killed process end before the QProcess is destroyed. A
    // program that cannot be started lands here too.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.crashed = true;
        run.err = QStringLiteral("timed out");
        return run;
    }
    // The exit code means something only after a normal exit, which is why the tests look at
    // crashed before status.
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wrongCommandLinesExitWithStatusTwo_data();
    void wrongCommandLinesExitWithStatusTwo();
    void pdfInBothSpellings();
    void pdfToAFullDeviceFails();
    void pdfToAFullFileSystemLeavesNothing();
    void aFifoIsRefused();
    void versionIsTheProjectsVersion();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

// Writes the point file that the other tests hand to the program, through the document's own save
// function.
void CommandLineTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("points.tvr"));
    CTavrelDoc doc;
    MoistAirProperties r;
    // Property indexes run from 1 to kPropertyCount. Every property gets a different value, such
    // as 0.03 for the third; the first is then replaced by 293.15.
    for (int i = 1; i <= kPropertyCount; ++i)
        r[i] = 0.01 * i;
    r[1] = 293.15;
    for (int i = 0; i < 30; ++i)
        doc.AddSIPoint(r);
    QVERIFY(doc.SaveDocumentFile(m_file.toStdString()));
}

// Each row pairs the arguments with a part of the expected error message. The column names must
// match those in QFETCH, and the file names are relative to the folder the test makes current.
void CommandLineTest::wrongCommandLinesExitWithStatusTwo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString f = QStringLiteral("points.tvr");
    QTest::newRow("pdf without print") << QStringList{f, "--pdf", "o.pdf"} << "--pdf goes with --print";
    QTest::newRow("pdf= without print") << QStringList{f, "--pdf=o.pdf"} << "--pdf goes with --print";
    QTest::newRow("printer without print")
        << QStringList{f, "--printer", "lp"} << "--printer goes with --print";
    QTest::newRow("unknown option") << QStringList{f, "--colour"} << "Unknown option 'colour'";
    // Apart from the last option this is a complete print job, so the unknown option must stop it
    // before o.pdf is written.
    QTest::newRow("unknown option with print")
        << QStringList{f, "--print", "--pdf", "o.pdf", "--landscape"} << "Unknown option 'landscape'";
    QTest::newRow("pdf without value") << QStringList{f, "--print", "--pdf"} << "Missing value after '--pdf'";
    // An empty value after the equals sign is told apart from the missing value of the row above
    // and has its own message.
    QTest::newRow("pdf= empty") << QStringList{f, "--print", "--pdf="} << "--pdf needs a value";
    QTest::newRow("two files") << QStringList{f, f, "--print"} << "give one point file";
    QTest::newRow("no file") << QStringList{"--print"} << "--print needs a point file";
    QTest::newRow("printer and pdf") << QStringList{f, "--print", "--printer", "lp", "--pdf", "o.pdf"}
                                     << "give either --printer or --pdf";
}

void CommandLineTest::wrongCommandLinesExitWithStatusTwo() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The child process inherits the current directory, so points.tvr is found there and a PDF
    // written by mistake would land where the last check looks for it.
    QDir::setCurrent(m_dir.path());
    const Run run = RunProgram(arguments);
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.status, 2);
    // The whole error output is passed along, so a failing row shows what the program said
    // instead.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("tavrel --help")));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("o.pdf"))));
}

// Qt Test runs the functions in the order of their declaration, and the file count at the end
// depends on it: points.tvr, separate.pdf and equals.pdf make three. A test placed earlier that
// leaves a file in the folder would change that count.
void CommandLineTest::pdfInBothSpellings() {
    for (const QString& form : {QStringLiteral("separate"), QStringLiteral("equals")}) {
        const QString pdf = m_dir.filePath(form + QStringLiteral(".pdf"));
        const QStringList arguments = form == QLatin1String("equals")
                                          ? QStringList{m_file, "--print", "--pdf=" + pdf}
                                          : QStringList{m_file, "--print", "--pdf", pdf};
        const Run run = RunProgram(arguments);
        QVERIFY2(!run.crashed, qPrintable(run.err));
        QCOMPARE(run.status, 0);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The five characters with which a PDF file starts; an empty or foreign file fails here.
        QVERIFY(file.read(5) == "%PDF-");
    }
    const Run help = RunProgram({QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    // Nothing but the PDFs, the point file and the folder's own: no temporary file is left.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// On Linux /dev/full can be opened for writing, but every write fails with "No space left on
// device". The failure therefore comes while writing, and gives status 1 instead of the 2 of a
// wrong command line.
void CommandLineTest::pdfToAFullDeviceFails() {
    if (::access("/dev/full", W_OK) != 0)
        QSKIP("no /dev/full");
    const Run run = RunProgram({m_file, "--print", "--pdf", "/dev/full"});
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("cannot write the PDF file /dev/full: No space left on device")),
             qPrintable(run.err));
    // The path must still be a character device afterwards: the program may neither delete it when
    // cleaning up nor put a regular file in its place.
    struct stat st {};
    QCOMPARE(::stat("/dev/full", &st), 0);
    QVERIFY(S_ISCHR(st.st_mode));
}

void CommandLineTest::pdfToAFullFileSystemLeavesNothing() {
    // A small tmpfs (the superuser may mount one), nearly filled.
    const QString mountPoint = m_dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(mountPoint));
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small tmpfs here (not the superuser, or no mount permission)");
    // QVERIFY and QCOMPARE return from the function when they fail, so the unmount sits in a
    // destructor that runs on those paths too. It is created only after the mount has succeeded.
    struct Unmount {
        QString path;
        ~Unmount() { ::umount(QFile::encodeName(path).constData()); }
    } unmount{mountPoint};
    {
        // The inner block closes the file, which flushes its bytes before the program starts and
        // leaves nothing open to block the unmount. Of the 64 KiB, 56 are taken, so at most 8 KiB
        // remain for the PDF.
        QFile filler(mountPoint + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(56 * 1024, 'x'));
    }
    const QString pdf = mountPoint + QStringLiteral("/out.pdf");
    const Run run = RunProgram({m_file, "--print", "--pdf", pdf});
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("cannot write the PDF file")), qPrintable(run.err));
    // Neither the PDF nor a partial file under another name may remain; the listing includes
    // hidden files to catch the latter.
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
// here. The shorter limit of 20 seconds turns such a hang into a failed test.
void CommandLineTest::aFifoIsRefused() {
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.tvr"));
    // Mode 0600 lets the owner read the pipe, so the refusal is not a matter of permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Run run = RunProgram({fifo, "--print", "--pdf", m_dir.filePath(QStringLiteral("fifo.pdf"))}, 20000);
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Failed to open document.")), qPrintable(run.err));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("fifo.pdf"))));
    QFile::remove(fifo);
}

// --version needs no display either, and names the version CMake gave the build (and the commit
// of a checkout); it takes no value.
void CommandLineTest::versionIsTheProjectsVersion() {
    // Adjacent string literals are joined by the compiler, so the macro must expand to a quoted
    // string.
    QString expected = QStringLiteral("tavrel " TAVREL_PROJECT_VERSION);
    if (!QStringLiteral(TAVREL_PROJECT_COMMIT).isEmpty())
        expected += QStringLiteral(" (commit " TAVREL_PROJECT_COMMIT ")");
    // The option has to work alone and after a point file, which is then not printed or opened in
    // a window.
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{m_file, "--version"}}) {
        const Run run = RunProgram(arguments);
        QVERIFY2(!run.crashed, qPrintable(run.err));
        QCOMPARE(run.status, 0);
        // The output is compared as a whole: one line, its newline and nothing else, so scripts
        // can read it.
        QCOMPARE(run.out, expected + QLatin1Char('\n'));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    }
    // A value makes this a wrong command line: status 2, and no version on standard output.
    const Run withValue = RunProgram({QStringLiteral("--version=2")});
    QCOMPARE(withValue.status, 2);
    QVERIFY(withValue.out.isEmpty());
    const Run help = RunProgram({QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains(QStringLiteral("--version")));
}

QTEST_MAIN(CommandLineTest)
#include "commandline_test.moc"
