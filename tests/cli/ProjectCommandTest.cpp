// tavrel-calc on project files: --append with a label, --list with labels, inputs and processes,
// --process --save, --convert between the two file types, and appends and process saves from
// several processes at once.
#include "../quantities/support/JsonCheck.h"
#include "Process.h"
#include "cli/TavrelCalc.h"
#include "doc/CTavrelDoc.h"

#include "support/CalcRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using clitest::Calc;

// Runs tavrel-calc commands on files in a folder made for the single test, then judges them by
// exit status, by the text they print and by opening the file again with CTavrelDoc. SetUp makes
// that folder, Path names files inside it and TearDown removes it with its contents. MakeProject
// is the common starting point of the listing and conversion tests: two appended points, then one
// mixing process whose save adds three more. The last test starts real processes instead, because
// only these can compete for one shared file.
class ProjectCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place with a unique suffix, so it needs a writable
        // buffer, and pattern holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "tavrel-project-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // The error_code overload reports failure through ec instead of throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // Binary mode keeps line ends and zero bytes as stored, which the byte comparisons rely on. A
    // file that cannot be opened gives an empty string.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    /// Two labelled SI points and a mix of them saved with the process.
    void MakeProject(const std::string& file) {
        // ASSERT_EQ returns from the function it stands in, so this helper has to return void.
        ASSERT_EQ(Calc({"--append", file, "--label", "OA", "Tdb=30C", "RH=40%", "P=1.01325bar"}).status, 0);
        ASSERT_EQ(Calc({"--append", file, "--label", "RA", "Tdb=24C", "RH=50%", "P=1.01325bar"}).status, 0);
        // The flows of 1 and 2 kg/s make the share of stream A 1 / (1 + 2), the fraction_a that
        // the JSON listing is checked for.
        const auto r = Calc({"--process", "mix", "--a", "Tdb=30C RH=40% P=1.01325bar", "--flow-a", "1kg/s",
                             "--b", "Tdb=24C RH=50%", "--flow-b", "2kg/s", "--save", file});
        ASSERT_EQ(r.status, 0) << r.err;
        // The note about the save is expected on the error stream. Points 1 and 2 exist already,
        // so the two entering states and the mixture become 3 to 5.
        EXPECT_TRUE(Contains(r.err, "saved as process 1 of " + file + " with its points, SI points 3 to 5"))
            << r.err;
    }

    fs::path m_dir;
};

TEST_F(ProjectCommand, LabelsInputsAndProcessesSurviveAndAreListed) {
    const std::string file = Path("work.tavrel");
    MakeProject(file);

    // Reading the file with the document class shows what was stored, independently of how --list
    // prints it.
    CTavrelDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(file)) << doc.LastErrorMessage();
    ASSERT_EQ(doc.m_siPoints.GetCount(), 5u);
    EXPECT_EQ(doc.m_siPoints.GetAt(0)->m_label, "OA");
    EXPECT_EQ(doc.m_siPoints.GetAt(1)->m_label, "RA");
    // Inputs() returns a pointer, so it is checked with ASSERT before the next statement
    // dereferences it.
    ASSERT_NE(doc.m_siPoints.GetAt(0)->Inputs(), nullptr);
    // The inputs are kept in the units they were typed in: 30 stays 30 °C and is not turned into
    // kelvin.
    EXPECT_EQ(*doc.m_siPoints.GetAt(0)->Inputs(),
              (CPointInputs{"TdbRHP", {30.0, 40.0, 1.01325}, {"°C", "%", "bar"}}));
    EXPECT_EQ(doc.m_siPoints.GetAt(0)->m_inputs, "Tdb=30C RH=40% P=1.01325bar");
    EXPECT_NE(doc.m_siPoints.GetAt(0)->m_madeAt, 0);
    ASSERT_EQ(doc.m_processes.size(), 1u);
    EXPECT_EQ(doc.m_processes[0].input.kind, ProcessKind::Mixing);
    // Rows count from 1 while GetAt counts from 0, so enteringRow 3 means GetAt(2).
    EXPECT_EQ(doc.m_processes[0].enteringRow, 3);
    EXPECT_EQ(doc.m_processes[0].otherRow, 4);
    EXPECT_EQ(doc.m_processes[0].leavingRow, 5);
    EXPECT_TRUE(doc.m_openNotes.empty());

    const auto table = Calc({"--list", file});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(Contains(table.out, "#  Label  ")) << table.out;
    EXPECT_TRUE(Contains(table.out, "\n1  OA  ")) << table.out;
    EXPECT_TRUE(Contains(table.out, "Tdb=30C RH=40% P=1.01325bar"));
    EXPECT_TRUE(table.err.empty()) << table.err;

    const auto csv = Calc({"--list", file, "--format", "csv"});
    EXPECT_TRUE(Contains(csv.out, ",label,inputs\n")) << csv.out;
    EXPECT_TRUE(Contains(csv.out, ",RA,Tdb=24C RH=50% P=1.01325bar\n")) << csv.out;

    const auto json = Calc({"--list", file, "--format", "json"});
    // Validity is checked on the whole text first; the searches below also depend on its exact
    // spacing and line breaks.
    jsoncheck::Reader reader(json.out);
    EXPECT_TRUE(reader.Valid()) << reader.Error() << json.out;
    EXPECT_TRUE(Contains(json.out, "\"label\": \"OA\", \"inputs\": \"Tdb=30C RH=40% P=1.01325bar\""));
    EXPECT_TRUE(Contains(json.out, "\"processes\": [\n    {\"number\": 1, \"kind\": \"mix\""));
    // 1 / 3 is expected with 16 digits, so a listing that rounds the fraction would fail here.
    EXPECT_TRUE(Contains(json.out, "\"fraction_a\": {\"value\": 0.3333333333333333, \"unit\": \"1\"}"));

    // A point file lists as it always did: no label column, no processes.
    const std::string tvr = Path("points.tvr");
    ASSERT_EQ(Calc({"--append", tvr, "Tdb=30C", "RH=40%", "P=1.01325bar"}).status, 0);
    const auto plain = Calc({"--list", tvr, "--format", "json"});
    EXPECT_FALSE(Contains(plain.out, "processes"));
    EXPECT_FALSE(Contains(Calc({"--list", tvr}).out, "Label"));
}

TEST_F(ProjectCommand, ConvertKeepsPointFilesByteForByteAndSaysWhatAPointFileDrops) {
    const std::string project = Path("work.tavrel");
    MakeProject(project);
    const std::string tvr = Path("work.tvr");
    // Dropping data is not an error: the status stays 0 and the loss is only reported. The count
    // of 5 shows that the three points saved with the process carry inputs too.
    const auto down = Calc({"--convert", project, tvr});
    EXPECT_EQ(down.status, 0) << down.err;
    EXPECT_TRUE(
        Contains(down.err, "a point file keeps the points only; 1 process, 2 labels and the inputs of 5 "
                           "points of " +
                               project + " are not in " + tvr))
        << down.err;

    // The round trip starts from the point file, not from the project, so there are no labels,
    // inputs or processes left to lose and both point files must match exactly.
    const std::string back = Path("again.tavrel");
    const std::string tvr2 = Path("again.tvr");
    ASSERT_EQ(Calc({"--convert", tvr, back}).status, 0);
    const auto again = Calc({"--convert", back, tvr2});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.err.empty()) << again.err; // nothing but points to lose
    EXPECT_EQ(Bytes(tvr2), Bytes(tvr));

    // Status 2 stands for a command line that is refused, status 1 for a valid command that fails,
    // such as a missing input file. The latter must not leave an output file behind.
    const auto same = Calc({"--convert", tvr, tvr});
    EXPECT_EQ(same.status, 2);
    EXPECT_TRUE(Contains(same.err, "IN and OUT are the same file"));
    const auto missing = Calc({"--convert", Path("none.tvr"), Path("x.tavrel")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(fs::exists(Path("x.tavrel")));
    EXPECT_EQ(Calc({"--convert", tvr}).status, 2);
}

TEST_F(ProjectCommand, AMalformedProjectIsNeverTouched) {
    const std::string file = Path("bad.tavrel");
    const std::string text =
        "{\"format\": \"tavrel-project\", \"version\": \"1.0\",\n\"si_points\": [{\"values\": [1]}],\n"
        "\"english_points\": []}\n";
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the command opens it.
    std::ofstream(file, std::ios::binary) << text;
    const auto append = Calc({"--append", file, "Tdb=30C", "RH=40%", "P=1.01325bar"});
    EXPECT_EQ(append.status, 1);
    EXPECT_TRUE(Contains(append.err,
                         "Unexpected file format. (line 2: point 1 of \"si_points\": \"values\" must "
                         "hold 14 numbers, not 1)"))
        << append.err;
    const auto process = Calc({"--process", "sensible", "--a", "Tdb=30C RH=40% P=1.01325bar", "--flow-a",
                               "1kg/s", "--to-tdb", "20C", "--save", file});
    EXPECT_EQ(process.status, 1);
    // Compared after both attempts, so neither the append nor the process save may have rewritten
    // the file.
    EXPECT_EQ(Bytes(file), text);
    EXPECT_EQ(Calc({"--process", "sensible", "--a", "Tdb=30C RH=40% P=1.01325bar", "--flow-a", "1kg/s",
                    "--to-tdb", "20C", "--save", Path("p.tvr")})
                  .status,
              2);
    EXPECT_EQ(Calc({"--label", "OA", "Tdb=30C", "RH=40%", "P=1.01325bar"}).status, 2);
}

#ifdef TAVREL_CALC_EXE
// Three processes append and three save processes to one file that does not exist at first, so
// whichever comes first has to create it. A lost update would show as a missing point, label or
// process.
TEST_F(ProjectCommand, ConcurrentAppendsAndProcessSavesAllLand) {
    const std::string exe = TAVREL_CALC_EXE;
    const std::string file = Path("shared.tavrel");
    constexpr int kAppenders = 3, kAppends = 6, kSavers = 3, kSaves = 4;
    std::vector<pid_t> pids;
    for (int p = 0; p < kAppenders + kSavers; ++p) {
        // Failed assertions in a child would not reach the parent's test results, so a child
        // reports through its exit status only. It leaves with _exit to skip the rest of the test
        // and TearDown, which would delete the folder under the others.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Numbers 0 to 2 append and 3 to 5 save processes.
            const bool saver = p >= kAppenders;
            for (int i = 0; i < (saver ? kSaves : kAppends); ++i) {
                // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
                std::string state = "Tdb=";
                state.append(std::to_string(20 + i)).append("C RH=40% P=1.01325bar");
                std::string label = "P";
                label.append(std::to_string(p)).append("-").append(std::to_string(i));
                std::vector<std::string> argv =
                    saver ? std::vector<std::string>{exe,   "--process", "sensible", "--a",
                                                     state, "--flow-a",  "1kg/s",    "--to-tdb",
                                                     "35C", "--save",    file}
                          : std::vector<std::string>{exe,   "--append", file,     "--label",
                                                     label, "Tdb=25C",  "RH=50%", "P=1.01325bar"};
                const testproc::Result r = testproc::Run(argv, {});
                if (!r.exited || r.status != 0)
                    ::_exit(1);
            }
            ::_exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    CTavrelDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(file)) << doc.LastErrorMessage();
    // 3 * 6 appended points plus 2 points for each of the 3 * 4 saved processes: 18 + 24 = 42.
    // Only the 18 appended ones have labels.
    EXPECT_EQ(doc.m_siPoints.GetCount(),
              static_cast<std::size_t>(kAppenders * kAppends + 2 * kSavers * kSaves));
    EXPECT_EQ(doc.LabelCount(), static_cast<std::size_t>(kAppenders * kAppends));
    ASSERT_EQ(doc.m_processes.size(), static_cast<std::size_t>(kSavers * kSaves));
    for (const CProcessRecord& p : doc.m_processes) {
        // Each process names its own two points, which follow one another.
        EXPECT_EQ(p.leavingRow, p.enteringRow + 1);
        // The requested 35 °C is stored as 308.15 K. Finding it at the leaving row proves that the
        // row numbers were set for the file as it was at the save, after other processes had added
        // points.
        EXPECT_EQ(doc.m_siPoints.GetAt(static_cast<std::size_t>(p.leavingRow - 1))->m_properties.Tdb, 308.15);
    }
    EXPECT_TRUE(doc.m_openNotes.empty());
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().find(".tavrel-save-"), std::string::npos);
}
#endif

} // namespace
