// The project file: what it keeps comes back exactly (values bit for bit, labels, inputs, times,
// processes, view, members of a later minor version), a point file goes through it unchanged, and
// every malformed project is refused with its line and reason, keeping nothing.
#include "doc/ProjectFile.h"
#include "doc/CTavrelDoc.h"
#include "doc/PointFile.h"
#include "engine/MoistAirCalculator.h"
#include "engine/Processes.h"
#include "platform/core/CFile.h"

#include "../platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the document as a project into memory and returns the bytes as text. It leaves the
// document's type at Project, so a test that wants a point file from the same document afterwards
// must set m_fileType back itself.
std::string ProjectText(CTavrelDoc& doc) {
    doc.m_fileType = CFileType::Project;
    CMemFile file;
    EXPECT_TRUE(doc.WriteToFile(file));
    const Bytes& data = file.GetData();
    return std::string(data.begin(), data.end());
}

/// Reads a project from text into `doc`; returns whether it was accepted.
bool ReadProject(CTavrelDoc& doc, const std::string& text) {
    doc.m_fileType = CFileType::Project;
    // The text is copied byte for byte, so cases with broken UTF-8 or control characters reach the
    // reader exactly as written.
    const Bytes bytes(text.begin(), text.end());
    CMemFile file(bytes);
    return doc.ReadFromFile(file);
}

// Solves a moist air state from dry-bulb temperature in kelvin and relative humidity in percent at
// 0.101325 MPa. The solving is done in SI either way; `english` only converts the finished result,
// so callers pass kelvin for English points too (300.15 is 27 °C).
MoistAirProperties Solve(MoistAirCalculator& calc, double tdbK, double rhPercent, bool english = false) {
    MoistAirProperties r;
    int code = 0;
    EXPECT_TRUE(calc.CalcTdbRHP(tdbK, rhPercent, 0.101325, r, code, false));
    if (english)
        calc.ConvertSIToEnglish(r);
    return r;
}

// Lets doubles be compared by representation: a NaN then equals itself when its payload survives,
// and −0 differs from 0. Plain == would get both cases wrong for this purpose.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

/// A document with what a project keeps: SI and English points with awkward values, labels,
/// inputs, a mix on the SI list, a coil on the English list, a view.
class ProjectFileTest : public ::testing::Test {
protected:
    // The order of the steps fixes the row numbers the tests rely on. The SI list gets the two
    // solved points and then the mix result as row 3; the English list gets the odd point as row 1
    // and then the coil's points as rows 2 and 3. AddMix before AddCoil makes the mix process 1
    // and the coil process 2.
    void SetUp() override {
        doc.AddSIPoint(Solve(calc, 303.15, 40));
        doc.AddSIPoint(Solve(calc, 288.15, 80));
        doc.AddEnglishPoint(Solve(calc, 300.15, 60, true));
        CMoistAirPropObject* oa = doc.m_siPoints.GetAt(0);
        oa->m_label = "OA";
        // The input text shown to the user and the structured inputs set on the next line are
        // separate members, and the round trip compares both. They describe the solved state:
        // 303.15 K is 30 °C and 0.101325 MPa is 1.01325 bar.
        oa->m_inputs = "function (Tdb, RH, P): 30 °C, 40%, 1.01325 bar";
        oa->SetInputs({"TdbRHP", {30.0, 40.0, 1.01325}, {"°C", "%", "bar"}});
        oa->m_madeAt = 1'797'595'200; // 2026-12-18 12:00 UTC
        // Covers what a JSON string has to escape (a quote and a newline) and characters that take
        // two, three and four bytes in UTF-8.
        doc.m_siPoints.GetAt(1)->m_label = "RA \"return\"\n\u00e4\u20ac\U0001F600";
        doc.m_siPoints.GetAt(1)->m_madeAt = 0;
        // Values only a point file brings: the sentinel, −0, the smallest subnormal, a NaN.
        MoistAirProperties& odd = doc.m_englishPoints.GetAt(0)->m_properties;
        odd.Twb = NOT_COMPUTED;
        odd.Tdp = -0.0;
        odd.W = std::numeric_limits<double>::denorm_min();
        // A NaN with a payload has no JSON number form. The project holds it as a string of its 16
        // hex digits, "7ff8000000000123", which a later test looks for.
        odd.Sa = std::bit_cast<double>(std::uint64_t{0x7FF8000000000123});
        // Infinity cannot be written as a JSON number either, so it too depends on the form for
        // non-finite values.
        odd.Sm = -std::numeric_limits<double>::infinity();

        AddMix();
        AddCoil();
        doc.m_view.englishListActive = true;
        doc.m_view.hasChart = true;
        doc.m_view.mollier = true;
        doc.m_view.tdbMinK = 263.15;
        doc.m_view.tdbMaxK = 323.15;
        doc.m_view.wMin = 0.0;
        doc.m_view.wMax = 0.03;
    }

    // Adds a mix of SI points 1 and 2 and appends its result to the list. ASSERT_TRUE in a helper
    // leaves only the helper, so SetUp carries on after a failure, but googletest does not run a
    // test body once SetUp has recorded a fatal failure.
    void AddMix() {
        CProcessRecord p;
        p.input.kind = ProcessKind::Mixing;
        p.input.entering = doc.m_siPoints.GetAt(0)->m_properties;
        p.input.other = doc.m_siPoints.GetAt(1)->m_properties;
        // One stream is given as dry air mass and the other as volume, so both flow units, kg/s
        // and m³/s, appear in the written project.
        p.input.flow = {AirFlow::DryAirMass, 1.5};
        p.input.otherFlow = {AirFlow::Volume, 2.25};
        p.result = RunProcess(calc, p.input);
        ASSERT_TRUE(p.result.ok);
        doc.AddSIPoint(p.result.leaving);
        // Rows count from 1, unlike GetAt, which counts from 0. The leaving point was appended
        // after two others, hence row 3.
        p.enteringRow = 1;
        p.otherRow = 2;
        p.leavingRow = 3;
        doc.AddProcess(p);
    }

    // Adds a coil process on the English list. The record's input and result stay in SI; only the
    // points put on the list are converted to English units.
    void AddCoil() {
        CProcessRecord p;
        p.english = true;
        p.input.kind = ProcessKind::Coil;
        p.input.mode = ProcessMode::AdpBf;
        // The entering state as the document keeps it (an English point, row 2 below) and as
        // opening the file computes the process again from it: converted back to SI.
        const MoistAirProperties enteringEnglish = Solve(calc, 300.15, 60, true);
        p.input.entering = enteringEnglish;
        // Converting to English and back can change the last bits. Computing from the state solved
        // directly in SI could then give figures that differ slightly from those found on opening,
        // and the test that expects no notes would fail.
        calc.ConvertEnglishToSI(p.input.entering);
        p.input.flow = {AirFlow::DryAirMass, 2.0};
        // An apparatus temperature of 283.15 K (10 °C) and a bypass factor of 0.1, the two
        // parameters of this mode.
        p.input.value1 = 283.15;
        p.input.value2 = 0.1;
        p.result = RunProcess(calc, p.input);
        ASSERT_TRUE(p.result.ok);
        // A copy is converted so that p.result.leaving stays in SI.
        MoistAirProperties leaving = p.result.leaving;
        calc.ConvertSIToEnglish(leaving);
        // The entering point goes in before the leaving one. With the odd point already at row 1,
        // they become rows 2 and 3, as recorded below.
        doc.AddEnglishPoint(enteringEnglish); // entering, a proper state
        doc.AddEnglishPoint(leaving);
        p.enteringRow = 2;
        p.leavingRow = 3;
        doc.AddProcess(p);
    }

    MoistAirCalculator calc;
    CTavrelDoc doc;
};

// Compares the document read back member by member, which tells what was lost, and then compares
// the text written again, which also catches differences in members that are not compared singly.
TEST_F(ProjectFileTest, KeepsEverythingBitForBitAndWritesTheSameTextAgain) {
    const std::string text = ProjectText(doc);
    CTavrelDoc back;
    ASSERT_TRUE(ReadProject(back, text)) << back.LastErrorMessage();
    // The streamed front() is evaluated only when the check fails, that is, when there is a note,
    // so it is not called on an empty list.
    EXPECT_TRUE(back.m_openNotes.empty()) << back.m_openNotes.front();

    for (bool english : {false, true}) {
        const CPointList& a = doc.Points(english);
        const CPointList& b = back.Points(english);
        // Fatal on purpose: the loop indexes both lists by the count of the first, so a shorter
        // second list would be read past its end.
        ASSERT_EQ(a.GetCount(), b.GetCount());
        for (std::size_t i = 0; i < a.GetCount(); ++i) {
            for (int index : kMainPropertyIndices)
                EXPECT_EQ(Bits(a.GetAt(i)->m_properties[index]), Bits(b.GetAt(i)->m_properties[index]))
                    << (english ? "English" : "SI") << " point " << i + 1 << " value " << index;
            EXPECT_EQ(a.GetAt(i)->m_label, b.GetAt(i)->m_label);
            EXPECT_EQ(a.GetAt(i)->m_madeAt, b.GetAt(i)->m_madeAt);
            EXPECT_EQ(a.GetAt(i)->m_inputs, b.GetAt(i)->m_inputs);
            // Inputs() is null for a point without structured inputs. Both sides must agree on
            // that before either is dereferenced, hence ASSERT.
            ASSERT_EQ(a.GetAt(i)->Inputs() != nullptr, b.GetAt(i)->Inputs() != nullptr);
            if (a.GetAt(i)->Inputs()) {
                EXPECT_EQ(*a.GetAt(i)->Inputs(), *b.GetAt(i)->Inputs());
            }
        }
    }
    // Guards the indexing by k below.
    ASSERT_EQ(back.m_processes.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const CProcessRecord& a = doc.m_processes[k];
        const CProcessRecord& b = back.m_processes[k];
        EXPECT_EQ(b.number, a.number);
        EXPECT_EQ(b.english, a.english);
        EXPECT_EQ(b.input.kind, a.input.kind);
        EXPECT_EQ(b.input.mode, a.input.mode);
        EXPECT_EQ(b.enteringRow, a.enteringRow);
        EXPECT_EQ(b.otherRow, a.otherRow);
        EXPECT_EQ(b.leavingRow, a.leavingRow);
        EXPECT_EQ(b.input.flow.kind, a.input.flow.kind);
        // Parameters are compared by bits as well, since the figures are computed again from them
        // when the project is opened.
        EXPECT_EQ(Bits(b.input.flow.value), Bits(a.input.flow.value));
        EXPECT_EQ(Bits(b.input.value1), Bits(a.input.value1));
        EXPECT_EQ(Bits(b.input.value2), Bits(a.input.value2));
        EXPECT_TRUE(b.result.ok);
        EXPECT_NE(b.serials[0], 0u); // it follows its points like a process made in the window
    }
    EXPECT_EQ(back.m_processes[0].input.otherFlow.kind, AirFlow::Volume);
    EXPECT_TRUE(back.m_view.englishListActive);
    EXPECT_TRUE(back.m_view.mollier);
    EXPECT_EQ(back.m_view.tdbMaxK, 323.15);
    EXPECT_EQ(back.m_view.wMax, 0.03);

    // Writing is stable: reading a project and writing it without changes gives the same bytes.
    EXPECT_EQ(ProjectText(back), text);
}

TEST_F(ProjectFileTest, TextIsUtf8WithOnePointALineAndTheTimeInUtc) {
    const std::string text = ProjectText(doc);
    EXPECT_EQ(text.rfind("{\n\"format\": \"tavrel-project\",\n\"version\": \"1.0\",\n", 0), 0u);
    // Only the date is matched, which leaves the exact form of the time of day open.
    EXPECT_NE(text.find("\"label\": \"OA\", \"made\": \"2026-12-18T"), std::string::npos);
    EXPECT_NE(
        text.find(
            "\"inputs\": {\"pair\": \"TdbRHP\", \"values\": [30, 40, 1.01325], \"units\": [\"°C\", \"%\", "
            "\"bar\"]"),
        std::string::npos);
    EXPECT_NE(text.find("\"RA \\\"return\\\"\\n\u00e4\u20ac\U0001F600\""), std::string::npos);
    EXPECT_NE(text.find("\"7ff8000000000123\""), std::string::npos);
    EXPECT_NE(text.find("-1e+06"), std::string::npos); // the sentinel
    EXPECT_NE(text.find("\"kind\": \"coil\", \"list\": \"english\", \"mode\": \"adp_bf\""),
              std::string::npos);
    // The unit is what records the kind of flow: a volume flow is in m³/s, a dry air flow in kg/s.
    EXPECT_NE(text.find("\"other_flow\": {\"value\": 2.25, \"unit\": \"m³/s\"}"), std::string::npos);
}

TEST(ProjectFile, APointFileGoesThroughAProjectToTheSameBytes) {
    // Every kind of value a point file may hold, in both lists and past the short count form.
    PointFileContents contents;
    // The bit pattern starts at 1.0 and moves up by a multiple of i and k. For i = 0 each value is
    // exactly 1.0; for i = 1 and k = 1 it is 2654435761 steps above it, about 1.00000059. Such
    // values need many decimal digits, so a writer that rounds shows up at once. Even i go to the
    // SI list, odd i to the English one.
    for (int i = 0; i < 70000; ++i) {
        MoistAirProperties p;
        for (int k = 1; k <= kPropertyCount; ++k)
            p[k] = std::bit_cast<double>(0x3FF0000000000000ULL +
                                         static_cast<std::uint64_t>(i) * 2654435761ULL * k);
        (i % 2 ? contents.englishPoints : contents.siPoints).push_back(p);
    }
    contents.siPoints[5].Tdb = NOT_COMPUTED;
    // The quiet bit of this NaN is clear. Arithmetic on the value could set that bit and change
    // the bytes, so it has to be carried through as bits.
    contents.siPoints[6].Tdb = std::bit_cast<double>(std::uint64_t{0xFFF0000000000001}); // a NaN
    // The largest finite double must still be read as a number, whereas 1e400 is refused as too
    // large in the malformed cases.
    contents.siPoints[7].P = std::numeric_limits<double>::max();
    const Bytes pointFile = PointFileBytes(contents);

    CTavrelDoc doc;
    CMemFile in(pointFile);
    // No type is set here because a new document starts as a point file. ProjectText then switches
    // it to Project.
    ASSERT_TRUE(doc.ReadFromFile(in));
    const std::string text = ProjectText(doc);
    CTavrelDoc project;
    ASSERT_TRUE(ReadProject(project, text)) << project.LastErrorMessage();
    // ReadProject left the type at Project, so it must be set back before writing, or the output
    // would be project text.
    project.m_fileType = CFileType::PointFile;
    CMemFile out;
    ASSERT_TRUE(project.WriteToFile(out));
    EXPECT_EQ(out.GetData(), pointFile);
}

// Imitates a later writer by adding unknown members at four levels: a point, a process, the view
// and the project itself. Each must be read without error and written again.
TEST_F(ProjectFileTest, KeepsAndWritesBackWhatALaterMinorVersionAdds) {
    std::string text = ProjectText(doc);
    // The replaced lengths are those of the searched texts: \"version\": \"1.0\" has 16 characters
    // and the three texts below have 13. If a text were not found, replace would throw and fail
    // the test.
    text.replace(text.find("\"version\": \"1.0\""), 16, "\"version\": \"1.7\"");
    text.replace(text.find("\"label\": \"OA\""), 13,
                 "\"label\": \"OA\", \"colour\": [255, 0, {\"a\": null}]");
    text.replace(text.find("\"kind\": \"mix\""), 13, "\"kind\": \"mix\", \"note\": \"winter\"");
    text.replace(text.find("\"active_list\""), 13, "\"zoom\": 1.5e0, \"active_list\"");
    // The last closing brace is that of the whole project, so this member is added at the top
    // level.
    text.replace(text.rfind('}'), 1, ",\n\"history\": {\"steps\": [true, false]}\n}");

    CTavrelDoc later;
    ASSERT_TRUE(ReadProject(later, text)) << later.LastErrorMessage();
    const std::string again = ProjectText(later);
    // Unknown values come back without spaces between their tokens, and numbers keep their
    // spelling: 1.5e0 does not become 1.5. The result therefore differs from the edited text, and
    // stability is checked from this second text onwards.
    EXPECT_NE(again.find("\"colour\":[255,0,{\"a\":null}]"), std::string::npos) << again;
    EXPECT_NE(again.find("\"note\":\"winter\""), std::string::npos);
    EXPECT_NE(again.find("\"zoom\":1.5e0"), std::string::npos);
    EXPECT_NE(again.find("\"history\": {\"steps\":[true,false]}"), std::string::npos);
    CTavrelDoc thrice;
    ASSERT_TRUE(ReadProject(thrice, again)) << thrice.LastErrorMessage();
    EXPECT_EQ(ProjectText(thrice), again);
}

TEST_F(ProjectFileTest, AFigureThatNoLongerAgreesIsNotedNotHidden) {
    std::string text = ProjectText(doc);
    const std::string figure = "\"fraction_a\": {\"value\": ";
    const std::size_t at = text.find(figure);
    ASSERT_NE(at, std::string::npos);
    const std::size_t value = at + figure.size();
    // Replaces only the digits, from after \"value\": up to the next comma, leaving the rest of
    // the member intact.
    text.replace(value, text.find(',', value) - value, "0.25");
    CTavrelDoc back;
    ASSERT_TRUE(ReadProject(back, text)) << back.LastErrorMessage();
    // The disagreement does not refuse the file. The project opens, with one note that names the
    // process, the figure and the value in the file.
    ASSERT_EQ(back.m_openNotes.size(), 1u);
    EXPECT_NE(back.m_openNotes[0].find("Process 1 (mix): fraction_a is "), std::string::npos)
        << back.m_openNotes[0];
    EXPECT_NE(back.m_openNotes[0].find("0.25 in the file"), std::string::npos);
    // What is kept is what the points give now.
    EXPECT_NE(back.m_processes[0].result.fractionA, 0.25);
}

TEST_F(ProjectFileTest, AProcessWhosePointWasDeletedKeepsTheFiguresOfTheFile) {
    std::string text = ProjectText(doc);
    // The first match belongs to the mix, whose entering row is 1; the coil's is 2. A null in the
    // file stands for a deleted point and becomes row 0 in memory, while a written 0 is refused
    // (see the RowZero case).
    text.replace(text.find("\"entering\": 1"), 13, "\"entering\": null");
    CTavrelDoc back;
    ASSERT_TRUE(ReadProject(back, text)) << back.LastErrorMessage();
    ASSERT_EQ(back.m_openNotes.size(), 1u);
    EXPECT_NE(back.m_openNotes[0].find("deleted point"), std::string::npos);
    EXPECT_EQ(back.m_processes[0].enteringRow, 0);
    // Without its entering point the process cannot be computed again, so the figure from the file
    // must be kept to the last bit.
    EXPECT_EQ(Bits(back.m_processes[0].result.fractionA), Bits(doc.m_processes[0].result.fractionA));
}

/// In place of a replacement: the text ends where `find` was.
const std::string kCut = "\x01";

struct Malformed {
    const char* name;
    const char* find; ///< text of the good project to replace (empty: the whole text)
    // A std::string because some cases build their text at run time, such as the label of 70000
    // characters.
    std::string with;
    const char* reason; ///< part of the detail
    int line;           ///< the line named, 0 for any
};

// Joins the fixture with WithParamInterface rather than TestWithParam, since the fixture already
// derives from ::testing::Test and a second Test base would be ambiguous. Each case gets a newly
// built document.
class MalformedProject : public ProjectFileTest, public ::testing::WithParamInterface<Malformed> {};

// The good project has its SI points on lines 8 to 10; the processes follow the English points.
TEST_P(MalformedProject, IsRefusedWithItsLineAndReasonKeepingNothing) {
    const Malformed& m = GetParam();
    std::string text = ProjectText(doc);
    if (*m.find == '\0') {
        text = m.with;
    } else if (m.with == kCut) {
        // Cutting just before the key leaves the text ending after a comma, so the reader expects
        // another key.
        text.resize(text.find(m.find));
    } else {
        const std::size_t at = text.find(m.find);
        // Without this check, a change in the written form could leave a case that spoils nothing.
        ASSERT_NE(at, std::string::npos) << m.find;
        text.replace(at, std::string(m.find).size(), m.with);
    }
    CTavrelDoc back;
    EXPECT_FALSE(ReadProject(back, text));
    EXPECT_EQ(back.LastError(), DocError::BadFormat);
    EXPECT_EQ(back.LastErrorMessage().rfind("Unexpected file format. (line ", 0), 0u)
        << back.LastErrorMessage();
    EXPECT_NE(back.LastErrorDetail().find(m.reason), std::string::npos) << back.LastErrorDetail();
    // Cases beyond the SI points mostly give 0, as their line depends on how many lines come
    // before them.
    if (m.line) {
        EXPECT_EQ(back.LastErrorDetail().rfind("(line " + std::to_string(m.line) + ":", 0), 0u)
            << back.LastErrorDetail();
    }
    // Errors in the processes or the view are met after good points have been read, so this shows
    // that a partly read project is not kept.
    EXPECT_TRUE(back.m_siPoints.IsEmpty());
    EXPECT_TRUE(back.m_englishPoints.IsEmpty());
    EXPECT_TRUE(back.m_processes.empty());
}

// Forty nested arrays, correctly closed, so that the depth limit of 32 is the only reason to
// refuse them.
const std::string kDeep = std::string(40, '[') + std::string(40, ']');

// A replacement has to keep the rest of the text well formed so that the intended rule is the one
// that fails. ThirteenValues, for example, puts a new list under \"values\" and leaves the old
// numbers under \"v\". Searches that include the opening quote of \"flow\" do not match
// \"other_flow\". FiniteBitsAsText gives the bits of 1.0 as a string: the hex form is refused for
// a finite value. The name of each case becomes the test's name, so it must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedProject,
    ::testing::Values(
        Malformed{"NotJson", "", "hello", "starts no value", 1},
        Malformed{"Empty", "", "   \n", "ends where a value", 2},
        Malformed{"CutShort", "\"english_points\"", kCut, "expected a key after ,", 0},
        Malformed{"TrailingText", "",
                  "{\"format\": \"tavrel-project\", \"version\": \"1.0\", \"si_points\": [], "
                  "\"english_points\": []} x",
                  "more text after", 1},
        Malformed{"TrailingComma", "\"label\": \"OA\"", "\"label\": \"OA\",}", "expected a key after ,", 8},
        Malformed{"DuplicateKey", "\"label\": \"OA\"", "\"label\": \"OA\", \"label\": \"SA\"",
                  "appears twice", 8},
        Malformed{"DuplicateTopLevel", "\"english_points\"", "\"si_points\": [],\n\"english_points\"",
                  "appears twice", 0},
        Malformed{"DeepNesting", "\"label\": \"OA\"", "\"label\": \"OA\", \"x\": " + kDeep,
                  "nested deeper than 32", 8},
        Malformed{"HugeString", "\"label\": \"OA\"", "\"label\": \"" + std::string(70000, 'a') + "\"",
                  "longer than 65536 bytes", 8},
        Malformed{"LabelNotText", "\"label\": \"OA\"", "\"label\": 5",
                  "point 1 of \"si_points\": \"label\" must be a string", 8},
        Malformed{"ThirteenValues", "{\"values\": [",
                  "{\"values\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13], \"v\": [",
                  "must hold 14 numbers, not 13", 8},
        Malformed{"ValueNotNumber", "{\"values\": [", "{\"values\": [true, ",
                  "a point value must be a number", 8},
        Malformed{"FiniteBitsAsText", "{\"values\": [", "{\"values\": [\"3ff0000000000000\", ",
                  "a point value must be a number", 8},
        Malformed{"NumberTooLarge", "{\"values\": [", "{\"values\": [1e400, ", "too large for a double", 8},
        Malformed{"BadNumber", "{\"values\": [", "{\"values\": [01, ", "leading zero", 8},
        Malformed{"NotUtf8", "\"label\": \"OA\"", "\"label\": \"O\xC3\x28\"", "not UTF-8", 8},
        Malformed{"OverlongUtf8", "\"label\": \"OA\"", "\"label\": \"\xC0\xAF\"", "not UTF-8", 8},
        Malformed{"LoneSurrogate", "\"label\": \"OA\"", "\"label\": \"\\ud800x\"", "lone high surrogate", 8},
        Malformed{"ControlInString", "\"label\": \"OA\"", "\"label\": \"O\tA\"", "control character", 8},
        Malformed{"NoDate", "\"made\": \"2026-12-18T", "\"made\": \"2026-02-30T", "\"made\" must be a time",
                  8},
        Malformed{"UnknownPair", "\"TdbRHP\"", "\"TdbTdbP\"", "names no input pair", 8},
        Malformed{"LaterMajorVersion", "\"version\": \"1.0\"", "\"version\": \"2.3\"",
                  "format version 2.3, made by a later Tavrel; this one reads version 1.x", 3},
        Malformed{"VersionNotText", "\"version\": \"1.0\"", "\"version\": 1", "\"version\" must be a string",
                  3},
        Malformed{"OtherFormat", "\"tavrel-project\"", "\"tavrel-points\"", "\"format\" is not", 2},
        Malformed{"FormatNotFirst", "\"format\": \"tavrel-project\",\n", "", "begins with \"format\"", 0},
        Malformed{"WrongUnits", "\"MPa\"", "\"bar\"", "\"si_units\" must be the 14 stored values", 5},
        Malformed{"MissingPoint", "\"entering\": 1", "\"entering\": 7",
                  "its entering point, SI point 7, is not in the project", 0},
        Malformed{"RowZero", "\"entering\": 1", "\"entering\": 0",
                  "\"entering\" must be a whole number from 1", 0},
        Malformed{"NegativeFlow", "\"flow\": {\"value\": 1.5", "\"flow\": {\"value\": -1.5",
                  "\"flow\" is out of range", 0},
        Malformed{"HugeFlow", "\"flow\": {\"value\": 1.5", "\"flow\": {\"value\": 1e7",
                  "\"flow\" is out of range", 0},
        Malformed{"FlowUnit", "\"unit\": \"kg/s\"", "\"unit\": \"lb/h\"", "must be in kg/s (dry air) or m³/s",
                  0},
        Malformed{"BypassAboveOne", "\"bypass_factor\": {\"value\": 0.1",
                  "\"bypass_factor\": {\"value\": 1.1", "\"bypass_factor\" is out of range", 0},
        Malformed{"ModeOfAnotherKind", "\"mode\": \"adp_bf\"", "\"mode\": \"to_tdb\"",
                  "a coil process is not given \"to_tdb\"", 0},
        Malformed{"UnknownKind", "\"kind\": \"mix\"", "\"kind\": \"blend\"", "\"kind\" names no process", 0},
        Malformed{"NumberOutOfOrder", "\"number\": 2", "\"number\": 5", "\"number\" must be 2", 0},
        Malformed{"ParameterOfAnotherMode", "\"bypass_factor\"", "\"efficiency\"", "takes no \"efficiency\"",
                  0},
        Malformed{"ActiveListUnknown", "\"active_list\": \"english\"", "\"active_list\": \"both\"",
                  "\"view\": \"active_list\" must be", 0},
        Malformed{"ChartRangeBackwards", "\"tdb\": [263.15, 323.15]", "\"tdb\": [323.15, 263.15]",
                  "low below high", 0},
        Malformed{"NoEnglishList", "\"english_points\"", "\"other_points\"", "has no \"english_points\"", 0}),
    [](const ::testing::TestParamInfo<Malformed>& param) { return std::string(param.param.name); });

TEST(ProjectFile, TypeFollowsTheNameAndSavingAProjectLeavesNoTemporaryFile) {
    // The last extension decides, whatever its case. A name without a dot is a point file even
    // when it reads \"tavrel\".
    EXPECT_EQ(FileTypeOfPath("a/b.tavrel"), CFileType::Project);
    EXPECT_EQ(FileTypeOfPath("B.TAVREL"), CFileType::Project);
    EXPECT_EQ(FileTypeOfPath("b.tvr"), CFileType::PointFile);
    EXPECT_EQ(FileTypeOfPath("tavrel"), CFileType::PointFile);
    EXPECT_EQ(FileTypeOfPath("x.tavrel.tvr"), CFileType::PointFile);

    testfs::TempFolder folder;
    MoistAirCalculator calc;
    CTavrelDoc doc;
    doc.AddSIPoint(Solve(calc, 293.15, 50));
    doc.m_siPoints.GetAt(0)->m_label = "SA";
    ASSERT_TRUE(doc.SaveDocumentFile(folder / "work.tavrel")) << doc.LastErrorMessage();
    EXPECT_EQ(doc.m_fileType, CFileType::Project);
    // Saving the same document under another extension changes its type, so the format follows the
    // name given and not the earlier save.
    ASSERT_TRUE(doc.SaveDocumentFile(folder / "points.tvr"));
    EXPECT_EQ(doc.m_fileType, CFileType::PointFile);
    EXPECT_EQ(std::filesystem::file_size(folder / "points.tvr"), 4u + 137u);
    // The exact list of entries shows that neither save left another file in the folder.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"points.tvr", "work.tavrel"}));

    CTavrelDoc opened;
    ASSERT_TRUE(opened.OpenDocumentFile(folder / "work.tavrel")) << opened.LastErrorMessage();
    EXPECT_EQ(opened.m_fileType, CFileType::Project);
    ASSERT_EQ(opened.m_siPoints.GetCount(), 1u);
    EXPECT_EQ(opened.m_siPoints.GetAt(0)->m_label, "SA");

    // A malformed project leaves the file as it was and the document empty and untitled.
    { std::ofstream(folder / "bad.tavrel") << "{\"format\": \"tavrel-project\", \"version\": \"9.0\"}"; }
    // The document still holds the point from work.tavrel, so the checks below show that a refused
    // project also clears what was open before.
    EXPECT_FALSE(opened.OpenDocumentFile(folder / "bad.tavrel"));
    EXPECT_EQ(
        opened.LastErrorMessage(),
        "Unexpected file format. (line 1: the project is of format version 9.0, made by a later Tavrel; this "
        "one reads version 1.x)");
    EXPECT_EQ(opened.GetTitle(), "Untitled");
    EXPECT_TRUE(opened.m_siPoints.IsEmpty());
    // The type goes back to that of a new document, not to that of the refused file.
    EXPECT_EQ(opened.m_fileType, CFileType::PointFile);
}

TEST(ProjectFile, AnEmptyDocumentIsAValidProject) {
    CTavrelDoc doc;
    const std::string text = ProjectText(doc);
    CTavrelDoc back;
    // Empty point lists are accepted, and the text must be the same when written again.
    ASSERT_TRUE(ReadProject(back, text)) << back.LastErrorMessage();
    EXPECT_TRUE(back.m_siPoints.IsEmpty());
    EXPECT_EQ(ProjectText(back), text);
}

} // namespace
