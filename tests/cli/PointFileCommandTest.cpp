// tavrel-calc --list and --append on point files in a temporary folder, and the executable
// itself as a process (exit statuses, standard input and output).
#include "../quantities/support/JsonCheck.h"
#include "cli/TavrelCalc.h"
#include "doc/PointFile.h"
#include "engine/MoistAirCalculator.h"
#include "quantities/BatchInput.h"
#include "quantities/NumberText.h"

#include "support/CalcRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using quantities::FormatNumber;
using quantities::SplitCsvLine;

namespace {

using clitest::Lines;

class PointFileCommand : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tavrel-cli-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    static Result Calc(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunTavrelCalc(args, in, out, err);
        return {status, out.str(), err.str()};
    }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string Head(const std::string& path, std::size_t n) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(n, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(n));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path m_dir;
};

} // namespace

TEST_F(PointFileCommand, AppendThenListRoundTrip) {
    const std::string file = Path("year.tvr");
    // A new file with one SI point, then an English point, then a batch of SI points with a bad row.
    auto r = Calc({"--append", file, "Tdb=20C", "RH=50%", "P=1.01325bar"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("appended 1 SI and 0 English points"), std::string::npos) << r.out;
    r = Calc({"--append", file, "--english", "Tdb=68F", "RH=40%", "P=14.696psi"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Calc({"--append", file, "--batch"}, "Tdb[K],Twb[K],P[MPa]\n300,290,0.1\n300,310,0.1\n280,275,0.1\n");
    EXPECT_EQ(r.status, 1); // one row failed and was not appended; the others were
    EXPECT_NE(r.err.find("line 3: The second argument is out of the range!"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("now 3 SI and 1 English points"), std::string::npos) << r.out;

    // The file holds exactly the solvers' records (their 14 stored values), in order.
    PointFileContents contents;
    ASSERT_EQ(ReadPointFile(file, contents), DocError::None);
    ASSERT_EQ(contents.siPoints.size(), 3u);
    ASSERT_EQ(contents.englishPoints.size(), 1u);
    MoistAirCalculator calculator;
    MoistAirProperties expected[4];
    int code = 0;
    calculator.CalcTdbRHP(20.0 + 273.15, 50.0, 1.01325 / 10.0, expected[0], code, false);
    calculator.CalcTdbTwbP(300.0, 290.0, 0.1, expected[1], code, false);
    calculator.CalcTdbTwbP(280.0, 275.0, 0.1, expected[2], code, false);
    calculator.CalcTdbRHP(68.0, 40.0, 14.696, expected[3], code, true);
    const MoistAirProperties* stored[4] = {&contents.siPoints[0], &contents.siPoints[1],
                                           &contents.siPoints[2], &contents.englishPoints[0]};
    for (int p = 0; p < 4; ++p)
        for (int index : kMainPropertyIndices)
            EXPECT_EQ((*stored[p])[index], expected[p][index]) << "point " << p << " index " << index;

    // --list --raw --digits 17 reads back every stored value exactly.
    r = Calc({"--list", file, "--format", "csv", "--raw", "--digits", "17"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // The SI section (header and three points), an empty line, the English section.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("list,point,Tdb [K],Twb [K],Tdp [K],P [MPa],", 0), 0u) << lines[0];
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5].rfind("list,point,Tdb [°F],Twb [°F],", 0), 0u) << lines[5];
    for (int p = 0; p < 4; ++p) {
        const auto fields = SplitCsvLine(lines[static_cast<std::size_t>(p < 3 ? p + 1 : 6)]);
        ASSERT_EQ(fields.size(), 16u);
        EXPECT_EQ(fields[0], p < 3 ? "SI" : "English");
        EXPECT_EQ(fields[1], std::to_string(p < 3 ? p + 1 : 1));
        for (std::size_t k = 0; k < kMainPropertyIndices.size(); ++k)
            EXPECT_EQ(fields[k + 2], FormatNumber(expected[p][kMainPropertyIndices[k]], 17));
    }

    // The table and JSON forms.
    r = Calc({"--list", file});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("SI points: 3"), std::string::npos);
    EXPECT_NE(r.out.find("English points: 1"), std::string::npos);
    EXPECT_NE(r.out.find("°C"), std::string::npos);
    r = Calc({"--list", file, "--format", "json"});
    jsoncheck::Reader reader(r.out);
    EXPECT_TRUE(reader.Valid()) << reader.Error() << r.out;
    EXPECT_EQ(reader.Numbers(), 4 * 14);
}

TEST_F(PointFileCommand, ListShowsRangeForUndeterminedValues) {
    const std::string file = Path("range.tvr");
    // 200 °C at 1 bar is out of range (code 4): stored with NOT_COMPUTED.
    ASSERT_EQ(Calc({"--append", file, "Tdb=200C", "RH=50%", "P=1bar"}).status, 0);
    auto r = Calc({"--list", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("RANGE"), std::string::npos) << r.out;
    r = Calc({"--list", file, "--format", "csv"});
    EXPECT_NE(Lines(r.out)[1].find("SI,1,200,,,1,"), std::string::npos) << r.out;
    r = Calc({"--list", file, "--format", "json"});
    jsoncheck::Reader reader(r.out);
    EXPECT_TRUE(reader.Valid());
    EXPECT_GT(reader.Nulls(), 0);
}

TEST_F(PointFileCommand, MalformedAndMissingFilesAreRejectedAndNeverOverwritten) {
    const std::string bad = Path("bad.tvr");
    const std::string badBytes = std::string("\x01\x00\xFF\xFF\x02\x00", 6) + "garbage";
    WriteBytes(bad, badBytes);
    auto r = Calc({"--list", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unexpected file format."), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());

    r = Calc({"--append", bad, "Tdb=20C", "RH=50%", "P=1bar"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unexpected file format."), std::string::npos) << r.err;
    EXPECT_EQ(Bytes(bad), badBytes); // untouched

    // Only the two bytes of an SI count: cut short.
    WriteBytes(bad, std::string("\x00\x00", 2));
    EXPECT_NE(Calc({"--list", bad}).err.find("Unexpected file format."), std::string::npos);

    r = Calc({"--list", Path("missing.tvr")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Failed to open document."), std::string::npos) << r.err;

    // An empty file is an empty document.
    WriteBytes(Path("empty.tvr"), "");
    r = Calc({"--list", Path("empty.tvr"), "--format", "csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 3u); // the two section headers, apart by an empty line

    // A rejected state leaves an existing file as it was and creates no new one.
    const std::string good = Path("good.tvr");
    ASSERT_EQ(Calc({"--append", good, "Tdb=20C", "RH=50%", "P=1bar"}).status, 0);
    const std::string before = Bytes(good);
    r = Calc({"--append", good, "Tdb=250C", "RH=50%", "P=1bar"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Bytes(good), before);
    EXPECT_EQ(Calc({"--append", Path("new.tvr"), "Tdb=250C", "RH=50%", "P=1bar"}).status, 1);
    EXPECT_FALSE(fs::exists(Path("new.tvr")));
    // A wrong batch header does not touch the file either.
    EXPECT_EQ(Calc({"--append", good, "--batch"}, "Tdb[C],Hm,P[bar]\n1,2,3\n").status, 2);
    EXPECT_EQ(Bytes(good), before);

    // A folder in the way: the save fails, nothing is lost, no temporary file is left.
    fs::create_directories(m_dir / "sub" / "folder.tvr");
    r = Calc({"--append", Path("sub/folder.tvr"), "Tdb=20C", "RH=50%", "P=1bar"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir / "sub"))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// A file with bytes after its last list is not a file the program wrote: two files joined, or a
// gigabyte of zeros (an empty document and then more), are rejected by --list and --append with
// "Unexpected file format.", exit 1, and --append leaves them as they are.
TEST_F(PointFileCommand, BytesAfterThePointListsAreRejectedAndNeverOverwritten) {
    const std::string a = Path("A.tvr");
    const std::string b = Path("B.tvr");
    ASSERT_EQ(Calc({"--append", a, "Tdb=20C", "RH=50%", "P=1bar"}).status, 0);
    ASSERT_EQ(Calc({"--append", b, "Tdb=30C", "RH=40%", "P=1bar"}).status, 0);
    const std::string joined = Path("AB.tvr");
    WriteBytes(joined, Bytes(a) + Bytes(b));
    const std::string zeros = Path("zeros.tvr");
    { std::ofstream(zeros, std::ios::binary); }
    fs::resize_file(zeros, std::uintmax_t{1} << 30); // sparse: a gigabyte of zero bytes
    for (const std::string& file : {joined, zeros}) {
        SCOPED_TRACE(file);
        const auto size = fs::file_size(file);
        const std::string head = Head(file, 600);
        auto r = Calc({"--list", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Unexpected file format."), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        r = Calc({"--append", file, "Tdb=25C", "RH=50%", "P=1bar"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Unexpected file format."), std::string::npos) << r.err;
        EXPECT_EQ(fs::file_size(file), size);
        EXPECT_EQ(Head(file, 600), head);
    }
}

#ifdef TAVREL_CALC_EXE
TEST_F(PointFileCommand, TheExecutableReadsStandardInputAndReportsItsStatus) {
    const std::string exe = TAVREL_CALC_EXE;
    const std::string in = Path("states.csv");
    const std::string out = Path("out.txt");
    const std::string err = Path("err.txt");
    WriteBytes(in, "Tdb[C],RH[%],P[bar]\n20,50,1.01325\n21,55,1.01325\n");
    auto run = [&](const std::string& args, const std::string& input) {
        const std::string command =
            "'" + exe + "' " + args + " < '" + input + "' > '" + out + "' 2> '" + err + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--batch --raw --digits 17", in), 0) << Bytes(err);
    const auto lines = Lines(Bytes(out));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(SplitCsvLine(lines[1])[0], "293.14999999999998");

    EXPECT_EQ(run("Tdb=20C RH=50% P=1.01325bar", "/dev/null"), 0);
    EXPECT_EQ(Lines(Bytes(out)).size(), 36u);
    EXPECT_TRUE(Bytes(err).empty()) << Bytes(err); // not a terminal: no progress, no note
    EXPECT_EQ(run("Tdb=20C RH=150% P=1bar", "/dev/null"), 1);
    EXPECT_NE(Bytes(err).find("The second argument is out of the range!"), std::string::npos);
    EXPECT_EQ(run("Tdb=20C", "/dev/null"), 2);
    EXPECT_EQ(run("--help", "/dev/null"), 0);
    EXPECT_NE(Bytes(out).find("Usage:"), std::string::npos);

    // The environment's locale plays no part.
    const std::string command = "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 '" + exe +
                                "' Tdb=20.5C RH=50.5% P=1.01325bar --format csv > '" + out + "' 2> '" + err +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Lines(Bytes(out))[1], "1,Tdb,Dry bulb temperature,20.5,°C");
}

// Pairs that no state of moist air has (more water than saturated air holds, a wet bulb below dry
// air's, one over ice of air whose wet bulb is over water) are refused by the program with exit 1
// and a message naming both inputs, and never stored: not as one state, not in a batch.
// An output written over its own input is refused (exit 2) before anything is read or written:
// the list appended to the point file it lists, a batch's output appended to its own input (which
// then never ends), the point file as the states of its own --append --batch.
TEST_F(PointFileCommand, AnOutputOverItsOwnInputIsRefused) {
    const std::string exe = TAVREL_CALC_EXE;
    const std::string file = Path("pts.tvr");
    const std::string csv = Path("states.csv");
    ASSERT_EQ(Calc({"--append", file, "Tdb=20C", "RH=50%", "P=1bar"}).status, 0);
    const std::string states = "Tdb[C],RH[%],P[bar]\n20,50,1\n";
    WriteBytes(csv, states);
    const std::string points = Bytes(file);
    const std::string link = Path("link.tvr");
    fs::create_symlink(file, link);
    auto run = [&](const std::string& redirections, const std::string& args) {
        const std::string command =
            "'" + exe + "' " + args + " " + redirections + " 2> '" + Path("err.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run(">> '" + file + "'", "--list '" + file + "'"), 2);
    EXPECT_NE(Bytes(Path("err.txt")).find("standard output is the point file"), std::string::npos);
    EXPECT_EQ(run(">> '" + link + "'", "--list '" + file + "'"), 2);
    EXPECT_EQ(run("< '" + link + "' > /dev/null", "--append '" + file + "' --batch"), 2);
    EXPECT_EQ(Bytes(file), points);
    EXPECT_EQ(run("< '" + csv + "' >> '" + csv + "'", "--batch"), 2);
    EXPECT_NE(Bytes(Path("err.txt")).find("standard output is the file standard input reads"),
              std::string::npos);
    EXPECT_EQ(Bytes(csv), states);
}

// A batch whose input ends in blank lines succeeds (exit 0): a script that retries on exit 1
// would otherwise append its good rows twice.
TEST_F(PointFileCommand, ABatchEndingInBlankLinesSucceedsAndAppendsOnce) {
    const std::string exe = TAVREL_CALC_EXE;
    const std::string in = Path("states.csv");
    const std::string file = Path("pts.tvr");
    WriteBytes(in, "Tdb[C],RH[%],P[bar]\n20,50,1.01325\n21,55,1.01325\n\n\n");
    const std::string command =
        "'" + exe + "' --append '" + file + "' --batch < '" + in + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    PointFileContents contents;
    ASSERT_EQ(ReadPointFile(file, contents), DocError::None);
    EXPECT_EQ(contents.siPoints.size(), 2u);
}

TEST_F(PointFileCommand, ImpossibleStatesAreRefusedAndNeverStored) {
    const std::string exe = TAVREL_CALC_EXE;
    const std::string out = Path("out.txt");
    const std::string err = Path("err.txt");
    const std::string file = Path("pts.tvr");
    auto run = [&](const std::string& args, const std::string& input) {
        const std::string command =
            "'" + exe + "' " + args + " < '" + input + "' > '" + out + "' 2> '" + err + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    struct Case {
        const char* args;
        const char* named;
    };
    const Case cases[] = {
        {"Tdb=45C W=0.07 P=1.01325bar", "no state of moist air has both Tdb = 45 °C and W = 0.07 kg/kg"},
        {"Tdb=20C W=0.05 P=1.01325bar", "no state of moist air has both Tdb = 20 °C and W = 0.05 kg/kg"},
        {"Tdb=20C Twb=5C P=1.01325bar", "no state of moist air has both Tdb = 20 °C and Twb = 5 °C"},
        {"Tdb=9.5859C Twb=-0.1C P=1.01325bar", "both Tdb = 9.5859 °C and Twb = -0.1 °C"},
        {"--english Tdb=68F W=0.05 P=14.696psi", "both Tdb = 68 °F and W = 0.05 lb/lb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(std::string("--append '") + file + "' " + c.args, "/dev/null"), 1);
        EXPECT_NE(Bytes(err).find(c.named), std::string::npos) << Bytes(err);
        EXPECT_FALSE(fs::exists(file));
    }
    const std::string in = Path("states.csv");
    WriteBytes(in, "Tdb[C],W[kg/kg],P[bar]\n20,0.01,1.01325\n45,0.07,1.01325\n20,0.05,1.01325\n");
    EXPECT_EQ(run("--append '" + file + "' --batch", in), 1);
    EXPECT_NE(Bytes(err).find("2 of 3 rows failed"), std::string::npos) << Bytes(err);
    PointFileContents contents;
    ASSERT_EQ(ReadPointFile(file, contents), DocError::None);
    EXPECT_EQ(contents.siPoints.size(), 1u);
}
#endif

// The CSV of --list, one list of it, goes back in through --batch: each point as (Tdb, RH, P),
// giving the same stored values at full precision.
TEST_F(PointFileCommand, ListedPointsGoBackInThroughBatch) {
    const std::string file = Path("again.tvr");
    auto r = Calc({"--append", file, "--batch"}, "Tdb[C],Twb[C],P[bar]\n20,15,1\n-10,-12,0.9\n");
    ASSERT_EQ(r.status, 0) << r.err;
    r = Calc({"--list", file, "--format", "csv", "--digits", "17"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    const std::string siSection = lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n";
    auto again = Calc({"--batch", "--format", "csv", "--digits", "17"}, siSection);
    ASSERT_EQ(again.status, 0) << again.err;
    const auto out = Lines(again.out);
    ASSERT_EQ(out.size(), 3u);
    for (std::size_t row = 1; row <= 2; ++row) {
        const auto listed = SplitCsvLine(lines[row]);
        const auto computed = SplitCsvLine(out[row]);
        // Twb (column 2 of the batch output) and W (column 12) as listed.
        EXPECT_NEAR(std::stod(computed[1]), std::stod(listed[3]), 1e-9) << out[row];
        EXPECT_NEAR(std::stod(computed[11]), std::stod(listed[6]), 1e-12) << out[row];
    }
}

// The whole CSV of --list (an SI section, an empty line, an English section) goes back in through
// --batch, each section in its own units: the English point was read as 68 °C at 14.696 bar.
// --append files each state in its own list again, and the batch output keeps the two sections.
TEST_F(PointFileCommand, BothListedSectionsGoBackInThroughBatchEachInItsUnits) {
    const std::string file = Path("both.tvr");
    ASSERT_EQ(Calc({"--append", file, "--batch"}, "Tdb[C],RH[%],P[bar]\n20,50,1.01325\n30,40,1\n").status, 0);
    ASSERT_EQ(Calc({"--append", file, "Tdb=68F", "RH=50%", "P=14.696psi"}).status, 0);
    const auto listing = Calc({"--list", file, "--format", "csv", "--digits", "17"});
    ASSERT_EQ(listing.status, 0) << listing.err;
    const auto listed = Lines(listing.out);
    ASSERT_EQ(listed.size(), 6u);
    ASSERT_EQ(listed[3], "");

    const std::string again = Path("again.tvr");
    auto appended = Calc({"--append", again, "--batch"}, listing.out);
    EXPECT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(appended.err, "");
    EXPECT_NE(appended.out.find("appended 2 SI and 1 English points"), std::string::npos) << appended.out;
    const auto relisted = Calc({"--list", again, "--format", "csv", "--digits", "17"});
    const auto lines = Lines(relisted.out);
    ASSERT_EQ(lines.size(), listed.size()) << relisted.out;
    for (std::size_t row : {1u, 2u, 5u}) {
        const auto a = SplitCsvLine(listed[row]);
        const auto b = SplitCsvLine(lines[row]);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(b[0], a[0]);
        for (std::size_t c = 2; c < a.size(); ++c)
            EXPECT_NEAR(std::stod(b[c]), std::stod(a[c]), 1e-9 * std::max(1.0, std::fabs(std::stod(a[c]))))
                << "line " << row << " column " << c;
    }

    // One output line per input line: the empty line stays empty and the second header gets the
    // output header again; the English row is in °F and psi.
    const auto batch = Calc({"--batch", "--format", "csv", "--digits", "17"}, listing.out);
    EXPECT_EQ(batch.status, 0) << batch.err;
    const auto out = Lines(batch.out);
    ASSERT_EQ(out.size(), 6u) << batch.out;
    EXPECT_EQ(out[3], "");
    EXPECT_EQ(out[4], out[0]);
    const auto english = SplitCsvLine(out[5]);
    EXPECT_NEAR(std::stod(english[0]), 68.0, 1e-9);
    EXPECT_NEAR(std::stod(english[3]), 14.696, 1e-9);
    EXPECT_EQ(english.back(), "");
    const auto json = Calc({"--batch", "--format", "json"}, listing.out);
    EXPECT_EQ(json.status, 0) << json.err;
    const auto objects = Lines(json.out);
    ASSERT_EQ(objects.size(), 3u) << json.out;
    EXPECT_EQ(objects[2].rfind("{\"line\":6,\"Tdb\":68,", 0), 0u) << objects[2];

    // Blank lines followed by a data row are still failed rows in their place.
    const auto plain = Calc({"--batch"}, "Tdb[C],RH[%],P[bar]\n20,50,1\n\n25,50,1\n");
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(Lines(plain.out).size(), 4u);
}
