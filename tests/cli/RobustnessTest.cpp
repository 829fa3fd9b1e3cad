// tavrel-calc as a careful and as a hostile user runs it: concurrent appends, links, signals,
// full devices, FIFOs, memory limits, huge and malformed lines. Most of these run the executable as
// a real process.
#include "../quantities/support/JsonCheck.h"
#include "Process.h"
#include "cli/TavrelCalc.h"
#include "doc/CTavrelDoc.h"
#include "doc/PointFile.h"
#include "engine/MoistAirCalculator.h"
#include "quantities/BatchInput.h"

#include "support/CalcRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

#ifdef TAVREL_CALC_EXE

namespace {

using clitest::Lines;

// Runs the built executable under hostile conditions and checks that it ends in time with a
// fitting exit status and message, and leaves files whole. Calc puts standard input, output and
// errors into files of the test's own folder, and Out and Err read them back. Tests that need
// several processes at once use testproc::Start or fork and collect them with testproc::Wait. The
// memory test instead calls RunTavrelCalc in a forked child, so that it can set the limit just
// before the work starts.
const std::string kExe = TAVREL_CALC_EXE;

// Calc overwrites out.txt and err.txt on each run, so a test must check Out and Err before it
// calls Calc again. Processes that run side by side need output files of their own.
class Robustness : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavrel-robust-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a process is started on it.
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // A directory is read in no particular order; sorting makes the result the same on each
        // run.
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Runs tavrel-calc with args; standard input from `input` (text), output and errors into
    /// out.txt and err.txt of the folder unless options say otherwise.
    testproc::Result Calc(const std::vector<std::string>& args, const std::string& input = "",
                          testproc::Options options = {}) {
        std::vector<std::string> argv{kExe};
        argv.insert(argv.end(), args.begin(), args.end());
        // The path /dev/null counts as not chosen and is replaced by a file. A writer feeds
        // standard input itself, so no file is made for it; a path set by the caller is left alone
        // and `input` is then unused.
        if (!options.writer && options.stdinPath == "/dev/null") {
            WriteBytes(Path("in.txt"), input);
            options.stdinPath = Path("in.txt");
        }
        // Only an unset path is redirected, so a test can send the output to /dev/full and still
        // read the message from err.txt.
        if (options.stdoutPath == "/dev/null")
            options.stdoutPath = Path("out.txt");
        if (options.stderrPath == "/dev/null")
            options.stderrPath = Path("err.txt");
        return testproc::Run(argv, options);
    }
    std::string Out() const { return Bytes(Path("out.txt")); }
    std::string Err() const { return Bytes(Path("err.txt")); }

    // Counts the points of both unit systems. An unreadable file gives the largest size_t, which
    // matches no expected count, so a comparison fails instead of taking the file for an empty
    // one.
    static std::size_t PointCount(const std::string& path) {
        PointFileContents contents;
        if (ReadPointFile(path, contents) != DocError::None)
            return std::numeric_limits<std::size_t>::max();
        return contents.siPoints.size() + contents.englishPoints.size();
    }

    fs::path m_dir;
};

/// Whether text is well-formed UTF-8 (no stray continuation bytes, overlong forms or surrogates).
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // n is the number of continuation bytes that must follow, and cp collects the payload
        // bits, beginning with those of the lead byte.
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte with no lead byte (0x80 to 0xBF) and by 0xF8 to 0xFF,
            // which begin no UTF-8 sequence.
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            // The text ends in the middle of a sequence, as after E2 82.
            if (i + k >= text.size())
                return false;
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 and
            // then to 0x20AC.
            cp = (cp << 6) | (d & 0x3F);
        }
        // The bit patterns alone would let overlong forms through: C0 80 decodes to 0 but takes
        // two bytes, and n == 1 requires at least 0x80. Values above 0x10FFFF and the surrogates
        // are ruled out as well.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Makes a header and `rows` valid rows whose temperature rises by 0.01 each: BatchOf(150, 10.0)
// runs from 10.00 to 11.49 °C.
std::string BatchOf(int rows, double tdbBase) {
    std::string text = "Tdb[C],RH[%],P[bar]\n";
    for (int i = 0; i < rows; ++i)
        text += std::to_string(tdbBase + i * 0.01) + ",50,1.01325\n";
    return text;
}

} // namespace

// ---- Lost data ----------------------------------------------------------------------------------

TEST_F(Robustness, ConcurrentAppendsAllLand) {
    const std::string file = Path("shared.tvr");
    constexpr int kBatchProcesses = 4;
    constexpr int kBatchRows = 150;
    constexpr int kSingleProcesses = 3;
    constexpr int kSingleAppends = 12;
    for (int p = 0; p < kBatchProcesses; ++p)
        WriteBytes(Path("batch" + std::to_string(p) + ".csv"), BatchOf(kBatchRows, 10.0 + p));

    // Start does not wait, so all batches are under way before the loops of single appends begin.
    // Each batch has its own input, output and error file, since a shared one would be
    // overwritten.
    std::vector<pid_t> batchPids;
    for (int p = 0; p < kBatchProcesses; ++p) {
        testproc::Options options;
        options.stdinPath = Path("batch" + std::to_string(p) + ".csv");
        options.stdoutPath = Path("bout" + std::to_string(p));
        options.stderrPath = Path("berr" + std::to_string(p));
        int pipeFd = -1;
        batchPids.push_back(testproc::Start({kExe, "--append", file, "--batch"}, options, pipeFd));
    }
    // Loops of single appends, and a reader, beside them.
    std::vector<pid_t> loopPids;
    for (int p = 0; p < kSingleProcesses + 1; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The last of the four children only lists, 48 times, so that it meets the file at
            // many stages of being replaced.
            const bool reader = p == kSingleProcesses;
            for (int i = 0; i < (reader ? 4 * kSingleAppends : kSingleAppends); ++i) {
                testproc::Options options;
                std::vector<std::string> argv{kExe, "--list", file, "--format", "csv"};
                if (!reader)
                    argv = {kExe,     "--append",    file, "Tdb=" + std::to_string(20 + i) + "C",
                            "RH=40%", "P=1.01325bar"};
                // Run is called directly because Calc would make the children share in.txt,
                // out.txt and err.txt. An append has to succeed each time; only the reader may end
                // with status 1.
                const testproc::Result r = testproc::Run(argv, options);
                // The reader may come before the first append created the file.
                if (!r.exited || (r.status != 0 && !(reader && r.status == 1)))
                    ::_exit(1);
            }
            ::_exit(0);
        }
        // Only the parent gets here, since the child has left through _exit.
        loopPids.push_back(pid);
    }
    for (int p = 0; p < kBatchProcesses; ++p) {
        const testproc::Result r = testproc::Wait(batchPids[static_cast<std::size_t>(p)], 120);
        EXPECT_EQ(r.status, 0) << Bytes(Path("berr" + std::to_string(p)));
    }
    for (pid_t pid : loopPids)
        EXPECT_EQ(testproc::Wait(pid, 120).status, 0);
    // 4 * 150 batch rows and 3 * 12 single appends: 636 points. A process that saved over
    // another's work would lower the count.
    EXPECT_EQ(PointCount(file),
              std::size_t(kBatchProcesses * kBatchRows + kSingleProcesses * kSingleAppends));
    // The leading dot matters: it matches a temporary name built from the file's name, but not
    // shared.tvr itself.
    for (const std::string& name : Entries())
        EXPECT_EQ(name.find(".shared.tvr"), std::string::npos) << "left behind: " << name;
}

TEST_F(Robustness, AppendThroughADanglingLinkCreatesTheNamedFileAndALoopFails) {
    fs::create_directory(m_dir / "data");
    // A relative target is resolved from the folder of the link. The folder data exists but
    // year.tvr does not, so the link dangles until the append creates the file.
    fs::create_symlink("data/year.tvr", m_dir / "link.tvr");
    auto r = Calc({"--append", Path("link.tvr"), "Tdb=20C", "RH=50%", "P=1bar"});
    EXPECT_EQ(r.status, 0) << Err();
    // Replacing the link's own name with a new file would also let the append succeed, so the link
    // must still be a link and the point must be in the target.
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.tvr"));
    EXPECT_EQ(PointCount(Path("data/year.tvr")), 1u);

    // The links point at each other, so no real file is ever reached. The append has to give up
    // with a message and leave both in place.
    fs::create_symlink("b.tvr", m_dir / "a.tvr");
    fs::create_symlink("a.tvr", m_dir / "b.tvr");
    r = Calc({"--append", Path("a.tvr"), "Tdb=20C", "RH=50%", "P=1bar"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(Err().find("symbolic links"), std::string::npos) << Err();
    EXPECT_TRUE(fs::is_symlink(m_dir / "a.tvr"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "b.tvr"));
}

TEST_F(Robustness, ASignalDuringALargeSaveLeavesNoTemporaryFile) {
    const std::string file = Path("big.tvr");
    {
        CTavrelDoc doc;
        MoistAirCalculator calculator;
        MoistAirProperties r;
        int code = 0;
        calculator.CalcTdbRHP(293.15, 50.0, 0.101325, r, code, false);
        // The same point many times over is enough: only the size counts, as it makes the save
        // last long enough to be interrupted.
        for (int i = 0; i < 400000; ++i)
            doc.AddSIPoint(r);
        ASSERT_TRUE(doc.SaveDocumentFile(file));
    }
    const std::string before = Bytes(file);
    int caught = 0;
    // The moment of the signal cannot be controlled, so up to 12 attempts are made until three
    // saves have been caught. The signals take turns: attempts 0, 3, 6 and 9 send SIGTERM.
    for (int attempt = 0; attempt < 12 && caught < 3; ++attempt) {
        const int signal = std::array{SIGTERM, SIGINT, SIGHUP}[static_cast<std::size_t>(attempt % 3)];
        testproc::Options options;
        options.stdoutPath = Path("out.txt");
        options.stderrPath = Path("err.txt");
        int pipeFd = -1;
        const pid_t pid =
            testproc::Start({kExe, "--append", file, "Tdb=20C", "RH=50%", "P=1bar"}, options, pipeFd);
        // Wait for the temporary file to appear, then interrupt the save.
        bool seen = false;
        for (int i = 0; i < 200000 && !seen; ++i) {
            // The temporary file shows that the save has begun. rfind with position 0 tests
            // whether the name starts with the prefix.
            for (const auto& entry : fs::directory_iterator(m_dir))
                if (entry.path().filename().string().rfind(".big.tvr.", 0) == 0)
                    seen = true;
            int status = 0;
            // WNOHANG asks whether the process has ended without waiting for it. A match also
            // reaps it, so it must not be waited for again; seen is still false and the block
            // below is skipped.
            if (!seen && ::waitpid(pid, &status, WNOHANG) == pid) {
                // Finished before we saw it: undo the append for the next attempt.
                WriteBytes(file, before);
                break;
            }
        }
        if (seen) {
            ::kill(pid, signal);
            // Only a process reported as ended by the very signal sent counts as caught. Otherwise
            // the append is undone, so that the next attempt starts from 400000 points again.
            const testproc::Result r = testproc::Wait(pid, 60);
            if (r.signal == signal)
                ++caught;
            else
                WriteBytes(file, before);
        }
        for (const std::string& name : Entries())
            ASSERT_EQ(name.rfind(".big.tvr.", 0), std::string::npos) << "left behind: " << name;
        // The file holds either the old points or these plus the new one, depending on whether the
        // signal came before or after the replacement. A half-written file would give another
        // count, or the marker for an unreadable one.
        const std::size_t n = PointCount(file);
        EXPECT_TRUE(n == 400000 || n == 400001) << n;
    }
    if (caught == 0)
        GTEST_SKIP() << "every save finished before the signal came";
}

// ---- Failures reported as success ---------------------------------------------------------------

TEST_F(Robustness, OutputIntoAFullDeviceFailsWithAMessage) {
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(Calc({"--append", Path("p.tvr"), "Tdb=20C", "RH=50%", "P=1bar"}).status, 0);
    // 3000 rows can fill an output buffer several times, so a write may fail midway, while the
    // error of a one-line answer may come up only when the output is flushed at the end. Both must
    // be reported.
    const std::string batch = BatchOf(3000, 0.0);
    struct Case {
        std::vector<std::string> args;
        std::string input;
    };
    const Case cases[] = {
        {{"Tdb=20C", "RH=50%", "P=1bar"}, ""},
        {{"Tdb=20C", "RH=50%", "P=1bar", "--format", "json"}, ""},
        {{"--batch"}, batch},
        {{"--batch", "--format", "json"}, "Tdb[C],RH[%],P[bar]\n20,50,1\n"},
        {{"--list", Path("p.tvr")}, ""},
        {{"--help"}, ""},
    };
    for (const Case& c : cases) {
        testproc::Options options;
        // Calc keeps this path because it is not /dev/null. Each write to /dev/full fails as on a
        // full disk.
        options.stdoutPath = "/dev/full";
        const testproc::Result r = Calc(c.args, c.input, options);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_NE(Err().find("tavrel-calc: cannot write the output: No space left on device"),
                  std::string::npos)
            << c.args[0] << ": " << Err();
    }
}

// ---- Hangs and crashes --------------------------------------------------------------------------

TEST_F(Robustness, AFifoIsRefusedAtOnce) {
    const std::string fifo = Path("pipe.tvr");
    // No process opens the other end, so an ordinary open for reading would block for good.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--list", fifo},
          std::vector<std::string>{"--append", fifo, "Tdb=20C", "RH=50%", "P=1bar"}}) {
        testproc::Options options;
        // The limit turns a hang into a failed expectation instead of stopping the whole test run.
        options.timeoutSeconds = 10;
        const testproc::Result r = Calc(args, "", options);
        EXPECT_FALSE(r.timedOut) << args[0] << " waited on the FIFO";
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(Err().find("Failed to open document."), std::string::npos) << Err();
    }
    struct stat st {};
    // lstat looks at the entry itself. It must still be a FIFO: an append that replaced it with a
    // regular file would have destroyed it.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(Robustness, HugeLinesAreFailedRowsAndMemoryStaysSmall) {
    constexpr int kLines = 20;
    constexpr std::size_t kLineBytes = 10u << 20; // 10 MiB of one bad field each
    testproc::Options options;
    // The input is streamed through a pipe, about 200 MiB in all, so it needs no file on disk. A
    // failed write ends the writer early.
    options.writer = [&](int fd) {
        if (!testproc::WriteAll(fd, "Tdb[C],RH[%],P[bar]\n"))
            return false;
        // The digits end in x, so the field is no number. The line is over the length limit as
        // well, and that is the error expected in its row.
        const std::string line = "20,50," + std::string(kLineBytes, '7') + "x\n";
        for (int i = 0; i < kLines; ++i)
            if (!testproc::WriteAll(fd, line))
                return false;
        return testproc::WriteAll(fd, "20,50,1\n");
    };
    const testproc::Result r = Calc({"--batch", "--threads", "2"}, "", options);
    EXPECT_EQ(r.status, 1) << Err();
#if !defined(__SANITIZE_ADDRESS__) // its shadow memory and quarantine are no measure of ours
    // 64 MiB is less than a third of the input, so the lines cannot all have been held in memory.
    EXPECT_LT(r.maxRssKiB, 64 * 1024) << "peak memory in KiB";
#endif
    const std::string out = Out();
    EXPECT_LT(out.size(), 64u * 1024u);
    const auto lines = Lines(out);
    // One header, 20 failed rows and the good row at the end: 22 lines. The last one must hold a
    // result, which shows that reading finds the next line again after an oversized one.
    ASSERT_EQ(lines.size(), std::size_t(1 + kLines + 1));
    EXPECT_NE(lines[1].find("longer than"), std::string::npos) << lines[1].substr(0, 200);
    EXPECT_EQ(lines.back().find("error"), std::string::npos);
    EXPECT_LT(Err().size(), 8u * 1024u);

    // A bad field is quoted only in part.
    const auto r2 = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\n20,50," + std::string(5000, 'z') + "\n");
    EXPECT_EQ(r2.status, 1);
    // The field has 5000 characters, so an output below 1000 bytes cannot quote it whole, yet ten
    // of its letters in a row must be there to recognise it by.
    EXPECT_LT(Out().size(), 1000u);
    EXPECT_LT(Err().size(), 1000u);
    EXPECT_NE(Out().find("zzzzzzzzzz"), std::string::npos);
}

// AddressSanitizer reserves terabytes of address space: a limit on it cannot work there.
#if defined(__SANITIZE_ADDRESS__)
#define TAVREL_NO_RLIMIT_AS
#endif

#ifndef TAVREL_NO_RLIMIT_AS
TEST_F(Robustness, RunningOutOfMemoryWithThreadsIsReportedNotACrash) {
    // Many limits, so that memory runs out at different places: creating the workers, inside a
    // worker, while collecting the output.
    std::string input = "Tdb[C],RH[%],P[bar]\n";
    // Temperatures run through 0 to 79 °C and humidities through 10 to 89 %, so the rows are valid
    // and only memory can make the batch fail.
    for (int i = 0; i < 40000; ++i)
        input += std::to_string(i % 80) + "," + std::to_string(10 + i % 80) + ",1.01325\n";
    int outOfMemory = 0;
    // Each step allows 3 MiB more than the last, from nothing at step 0 to 69 MiB at step 23.
    for (int step = 0; step < 24; ++step) {
        const std::string errPath = Path("err" + std::to_string(step));
        // A limit on address space holds for the whole process, so it is set in a child and ends
        // with it.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The output goes nowhere, as to a file: memory may run out only in the batch itself.
            struct Discard : std::streambuf {
                // Any result other than eof means success, so the stream never goes bad and no
                // output is stored.
                int_type overflow(int_type c) override { return traits_type::not_eof(c); }
                std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
            } discard;
            std::istringstream in(input);
            std::ostream out(&discard);
            std::ofstream err(errPath);
            struct rusage usage {};
            ::getrusage(RUSAGE_SELF, &usage);
            // Address space now, plus a little that grows with the step.
            std::ifstream statm("/proc/self/statm");
            // The first field of statm is the total size of the address space in pages; multiplied
            // by the page size it gives bytes, the unit of RLIMIT_AS.
            long pages = 0;
            statm >> pages;
            const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
            const rlim_t limit = now + static_cast<rlim_t>(step) * (3u << 20);
            const struct rlimit rl { limit, limit };
            ::setrlimit(RLIMIT_AS, &rl);
            int status = 99; // an exception escaped: a fault of its own
            try {
                status = RunTavrelCalc({"--batch", "--threads", "8"}, in, out, err);
            } catch (...) {
            }
            // _exit runs no destructors and flushes no streams, so the message would be lost
            // without this flush.
            err.flush();
            ::_exit(status);
        }
        const testproc::Result r = testproc::Wait(pid, 120);
        // An uncaught exception in a worker thread would end the process through abort, which
        // shows here as a signal and not as an exit status.
        ASSERT_TRUE(r.exited) << "step " << step << " ended by signal " << r.signal;
        const std::string err = Bytes(errPath);
        ASSERT_NE(r.status, 99) << "step " << step << ": an exception escaped";
        // Each run must either report the shortage with status 1 or finish with status 0. Which of
        // the two a given step brings depends on the system, so it is not fixed.
        if (r.status == 1) {
            EXPECT_NE(err.find("Out of memory."), std::string::npos) << err;
            ++outOfMemory;
        } else {
            EXPECT_EQ(r.status, 0) << err;
        }
    }
    // If each step had enough memory, the test would have proved nothing, so at least one has to
    // run out.
    EXPECT_GT(outOfMemory, 0) << "no limit was tight enough";
}
#endif

// ---- Bad input handled loosely ------------------------------------------------------------------

TEST_F(Robustness, NotFiniteValuesShowAsRangeAndTheirBytesStay) {
    // A valid file whose first point holds NaN (with a payload), +inf and -inf.
    const std::string file = Path("nan.tvr");
    {
        CTavrelDoc doc;
        MoistAirCalculator calculator;
        MoistAirProperties r;
        int code = 0;
        calculator.CalcTdbRHP(293.15, 50.0, 0.101325, r, code, false);
        std::uint64_t bits = 0x7FF8000000012345ull;
        double nan = 0;
        // Copying the bits keeps the payload, which shows later whether a save preserves the exact
        // NaN or writes just some NaN.
        std::memcpy(&nan, &bits, sizeof nan);
        r.Twb = nan;
        r.Tdp = std::numeric_limits<double>::infinity();
        r.Hm = -std::numeric_limits<double>::infinity();
        doc.AddSIPoint(r);
        ASSERT_TRUE(doc.SaveDocumentFile(file));
    }
    const std::string before = Bytes(file);
    auto r = Calc({"--list", file});
    ASSERT_EQ(r.status, 0) << Err();
    for (const char* word : {"nan", "inf", "NaN", "Inf"})
        EXPECT_EQ(Out().find(word), std::string::npos) << Out();
    const auto lines = Lines(Out());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[3].find("RANGE"), std::string::npos) << lines[3];
    r = Calc({"--list", file, "--format", "json"});
    const std::string json = Out();
    jsoncheck::Reader reader(json);
    EXPECT_TRUE(reader.Valid()) << reader.Error();
    // One null for each of the three values that are not finite, since JSON has no way to write
    // them as numbers.
    EXPECT_EQ(reader.Nulls(), 3);
    // Appending re-saves the file: the first point's bytes come back bit for bit.
    ASSERT_EQ(Calc({"--append", file, "Tdb=20C", "RH=50%", "P=1bar"}).status, 0) << Err();
    const std::string after = Bytes(file);
    // The file begins with the number of points as two bytes, low byte first, now 2. The length is
    // given because the string contains a zero byte.
    EXPECT_EQ(after.substr(0, 2), std::string("\x02\x00", 2));
    // The count has changed from 1 to 2, so the comparison starts behind it.
    EXPECT_EQ(after.substr(2, 137), before.substr(2, 137));
}

TEST_F(Robustness, InvalidUtf8NeverReachesTheOutput) {
    // Three kinds of bad bytes: FF and FE, which occur nowhere in UTF-8; C3 followed by a
    // character that is no continuation byte; and E2 82, cut off by the line end. The fourth row
    // is good.
    const std::string input = "Tdb[C],RH[%],P[bar]\n\xFF\xFE,50,1\n20,\xC3(,1\n20,50,1\xE2\x82\n20,50,1\n";
    for (const char* format : {"csv", "json"}) {
        const auto r = Calc({"--batch", "--format", format}, input);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(IsValidUtf8(Out())) << format;
        EXPECT_TRUE(IsValidUtf8(Err())) << format;
        if (std::string(format) == "json")
            for (const std::string& line : Lines(Out())) {
                // With --batch each output line is a JSON document of its own, so the lines are
                // checked one by one.
                jsoncheck::Reader reader(line);
                EXPECT_TRUE(reader.Valid()) << reader.Error() << line;
            }
        // Four rows give four JSON lines; CSV has its header on top.
        EXPECT_EQ(Lines(Out()).size(), std::string(format) == "csv" ? 5u : 4u);
    }
}

TEST_F(Robustness, SmallerMessages) {
    // Standard input that is a folder.
    fs::create_directory(m_dir / "folder");
    testproc::Options options;
    // A folder can be opened for reading, but reading from it fails. Unless that error is checked,
    // it looks like the end of an empty input.
    options.stdinPath = (m_dir / "folder").string();
    auto r = Calc({"--batch"}, "", options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Err().find("empty"), std::string::npos) << Err();
    EXPECT_NE(Err().find("cannot read the batch input: Is a directory"), std::string::npos) << Err();

    // CR-only line ends.
    r = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\r20,50,1\r21,50,1\r");
    EXPECT_EQ(r.status, 0) << Err();
    // The header and two rows: each single CR has to end a line.
    EXPECT_EQ(Lines(Out()).size(), 3u);

    // Numbers too large or too small for a double.
    r = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\n1e999,50,1\n20,1e-999,1\n");
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(Out());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("out of range"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("out of range"), std::string::npos) << lines[2];
    EXPECT_EQ(Out().find("not a number"), std::string::npos);
    r = Calc({"Tdb=1e999C", "RH=50%", "P=1bar"});
    EXPECT_NE(Err().find("out of range"), std::string::npos) << Err();

    // One output row per input row: a blank row is a failed row in its place.
    r = Calc({"--batch", "--format", "json"}, "Tdb[C],RH[%],P[bar]\n20,50,1\n\n  \n21,50,1\n");
    EXPECT_EQ(r.status, 1);
    const auto json = Lines(Out());
    ASSERT_EQ(json.size(), 4u);
    EXPECT_NE(json[1].find("\"line\":3"), std::string::npos) << json[1];
    EXPECT_NE(json[1].find("blank"), std::string::npos) << json[1];
    EXPECT_NE(json[3].find("\"line\":5"), std::string::npos) << json[3];
}

#endif
