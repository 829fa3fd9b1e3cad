// The program's document: adding points, emptying, and New/Open/Save of real point files.
#include "doc/CTavrelDoc.h"
#include "doc/PointFile.h"

#include "../platform/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the properties values counted up from tdb, so that fields swapped on the way through a
// file would show. The loop overwrites Tdb too, so it is set again afterwards to be exactly tdb.
// The record is no physical state.
MoistAirProperties Record(double tdb) {
    MoistAirProperties p;
    for (int i = 1; i <= kPropertyCount; ++i)
        p[i] = tdb + i;
    p.Tdb = tdb;
    return p;
}

// Logs the notifications in order, so a test can compare the whole sequence and also see calls
// that should not have come.
class CRecordingView : public CView {
public:
    void OnUpdate(CView*, long hint, CObject*) override { log.push_back("update " + std::to_string(hint)); }
    void OnDocumentNew() override { log.push_back("new"); }
    // Reads the points during the notification, so the log shows whether the lists were already
    // filled when the view was told. Opening a file with one SI and two English points gives, for
    // example, \"opened si:293 en:68 en:86\".
    void OnDocumentOpened() override {
        // What the output view does: read every point through the hand-over slot.
        auto* doc = static_cast<CTavrelDoc*>(GetDocument());
        std::string rows = "opened";
        for (const CMoistAirPropObject* point : doc->m_siPoints) {
            doc->m_currentPoint = point->m_properties;
            rows += " si:" + std::to_string(static_cast<int>(doc->m_currentPoint.Tdb));
        }
        for (const CMoistAirPropObject* point : doc->m_englishPoints)
            rows += " en:" + std::to_string(static_cast<int>(point->m_properties.Tdb));
        log.push_back(rows);
    }
    std::vector<std::string> log;
};

using testfs::TempFolder;

// Binary mode keeps bytes such as 0x0A from being translated on Windows. The stream is a
// temporary, so the file is closed when the statement ends and can be opened straight away.
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(TavrelDoc, AddingPointsMarksModifiedButLeavesHandOverAndViewsAlone) {
    CTavrelDoc doc;
    CRecordingView view;
    doc.AddView(&view);
    // A value set beforehand, so the check below can tell an untouched slot from one that was
    // overwritten.
    doc.m_currentPoint = Record(1.0);
    doc.AddSIPoint(Record(300.0));
    doc.AddEnglishPoint(Record(70.0));
    doc.AddEnglishPoint(Record(70.0)); // identical inputs still give two points
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_siPoints.GetCount(), 1u);
    EXPECT_EQ(doc.m_englishPoints.GetCount(), 2u);
    EXPECT_EQ(doc.m_siPoints.GetHead()->m_properties, Record(300.0));
    // Compares pointers, not values: equal records must still be two separate objects.
    EXPECT_NE(doc.m_englishPoints.GetHead(), doc.m_englishPoints.GetTail());
    EXPECT_EQ(doc.m_currentPoint, Record(1.0));
    // Adding a point does not notify the views; a caller that wants them redrawn has to do that
    // itself.
    EXPECT_TRUE(view.log.empty());
}

TEST(TavrelDoc, DeleteContentsEmptiesBothListsAndKeepsTheHandOver) {
    CTavrelDoc doc;
    doc.AddSIPoint(Record(300.0));
    doc.AddEnglishPoint(Record(70.0));
    doc.m_currentPoint = Record(2.0);
    // Empties both lists but leaves m_currentPoint, which is not part of the stored contents.
    doc.DeleteContents();
    EXPECT_TRUE(doc.m_siPoints.IsEmpty());
    EXPECT_TRUE(doc.m_englishPoints.IsEmpty());
    EXPECT_EQ(doc.m_currentPoint, Record(2.0));
}

TEST(TavrelDoc, NewEmptiesTheDocumentAndResetsTheViews) {
    CTavrelDoc doc;
    CRecordingView view;
    doc.AddView(&view);
    doc.AddSIPoint(Record(300.0));
    ASSERT_TRUE(doc.NewDocument());
    EXPECT_TRUE(doc.m_siPoints.IsEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    // Exactly one entry: the point added before and the emptying itself caused no update of their
    // own.
    EXPECT_EQ(view.log, (std::vector<std::string>{"new"}));
}

TEST(TavrelDoc, SaveAndOpenKeepBothListsAndTellTheViews) {
    TempFolder folder;
    const std::string path = folder / "mixed.tvr";
    {
        // The saving document lives in its own scope, so everything checked later comes from the
        // file.
        CTavrelDoc doc;
        doc.AddSIPoint(Record(293.0));
        doc.AddEnglishPoint(Record(68.0));
        doc.AddEnglishPoint(Record(86.0));
        ASSERT_TRUE(doc.SaveDocumentFile(path)) << doc.LastErrorMessage();
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetTitle(), "mixed.tvr");
    }
    // The file of one point is 4 + 137 = 141 bytes, and each further point here adds 114: 141 + 2
    // × 114 = 369.
    EXPECT_EQ(fs::file_size(path), 369u);
    EXPECT_EQ(folder.EntryCount(), 1u);

    CTavrelDoc doc;
    CRecordingView view;
    doc.AddView(&view);
    // A point that is not in the file. It must be gone after opening, which shows that opening
    // replaces the contents and does not add to them.
    doc.AddSIPoint(Record(1.0));
    ASSERT_TRUE(doc.OpenDocumentFile(path)) << doc.LastErrorMessage();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "mixed.tvr");
    EXPECT_EQ(view.log, (std::vector<std::string>{"opened si:293 en:68 en:86"}));
    ASSERT_EQ(doc.m_englishPoints.GetCount(), 2u);
    EXPECT_EQ(doc.m_englishPoints.GetAt(1)->m_properties.Hm, Record(86.0).Hm);
    // Ps had a number when the document was saved, but the point file does not hold it, so it
    // comes back as the sentinel, unlike Hm above.
    EXPECT_EQ(doc.m_englishPoints.GetAt(1)->m_properties.Ps, NOT_COMPUTED);
}

TEST(TavrelDoc, MalformedFileGivesAnEmptyUntitledUnmodifiedDocument) {
    TempFolder folder;
    std::vector<std::uint8_t> schemaTwo = PointFileBytes({{Record(300.0)}, {}});
    schemaTwo[4] = 0x02;
    // A text that stops after two zero bytes, a one-point file with one byte altered, and six 0xFF
    // bytes. The first differs from a file of no bytes at all, which opens as an empty document.
    const std::vector<std::vector<std::uint8_t>> files = {
        {0x00, 0x00},
        schemaTwo,
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& bytes : files) {
        const std::string path = folder / "bad.tvr";
        WriteAll(path, bytes);
        CTavrelDoc doc;
        CRecordingView view;
        doc.AddView(&view);
        doc.AddSIPoint(Record(300.0));
        // Gives the document a name first, so the title \"Untitled\" below shows that the old path
        // was dropped.
        doc.SetPathName(folder / "old.tvr");
        EXPECT_FALSE(doc.OpenDocumentFile(path));
        // The message is compared whole: a point file has no line and reason added, as a project
        // has.
        EXPECT_EQ(doc.LastErrorMessage(), "Unexpected file format.");
        EXPECT_TRUE(doc.m_siPoints.IsEmpty() && doc.m_englishPoints.IsEmpty());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetTitle(), "Untitled");
        // The views are told of a new document, not of an opened one.
        EXPECT_EQ(view.log, (std::vector<std::string>{"new"}));
    }
}

// A file that cannot be opened fails before anything is emptied, so the points and the modified
// flag stay. This is the opposite of a malformed file, which leaves the document empty.
TEST(TavrelDoc, UnreadableFileKeepsThePoints) {
    TempFolder folder;
    CTavrelDoc doc;
    doc.AddSIPoint(Record(300.0));
    EXPECT_FALSE(doc.OpenDocumentFile(folder / "nothing here.tvr"));
    EXPECT_EQ(doc.LastErrorMessage(), "Failed to open document.");
    EXPECT_EQ(doc.m_siPoints.GetCount(), 1u);
    EXPECT_TRUE(doc.IsModified());
}

TEST(TavrelDoc, ZeroLengthFileOpensAsAnEmptyDocument) {
    TempFolder folder;
    const std::string path = folder / "zero.tvr";
    // An empty list of bytes creates a file of zero length.
    WriteAll(path, {});
    CTavrelDoc doc;
    doc.AddSIPoint(Record(300.0));
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_TRUE(doc.m_siPoints.IsEmpty());
    EXPECT_EQ(doc.LastError(), DocError::None);
}

TEST(TavrelDoc, PointFileFunctionsReadAndWriteByPath) {
    TempFolder folder;
    const std::string path = folder / "api.tvr";
    const PointFileContents contents{{Record(280.0), Record(281.0)}, {Record(40.0)}};
    ASSERT_EQ(WritePointFile(path, contents), DocError::None);
    PointFileContents back;
    ASSERT_EQ(ReadPointFile(path, back), DocError::None);
    ASSERT_EQ(back.siPoints.size(), 2u);
    EXPECT_EQ(back.siPoints[1].Sm, Record(281.0).Sm);
    EXPECT_EQ(back.englishPoints.at(0).Tdb, 40.0);
    EXPECT_EQ(ReadPointFile(folder / "missing.tvr", back), DocError::OpenFailed);
    // The folder does not exist and is not created, so the write reports SaveFailed.
    EXPECT_EQ(WritePointFile(folder / "no folder/x.tvr", contents), DocError::SaveFailed);
}

namespace {

// Reduces a list to its temperatures as whole numbers, enough to show which points it holds and in
// what order.
std::vector<int> TdbsOf(const CPointList& points) {
    std::vector<int> tdbs;
    for (const CMoistAirPropObject* point : points)
        tdbs.push_back(static_cast<int>(point->m_properties.Tdb));
    return tdbs;
}

} // namespace

// Deleting scattered points and putting them back restores the list, order and inputs included;
// the file written afterwards is the same bytes as before.
TEST(TavrelDoc, TakeAndPutPointsAreInverse) {
    CTavrelDoc doc;
    for (int t = 0; t < 6; ++t)
        doc.AddSIPoint(Record(100 + t));
    // Marks one of the points that will be taken. The byte comparison covers only m_properties, so
    // the inputs have to be checked separately.
    doc.m_siPoints.GetAt(3)->m_inputs = "function (Tdb, RH, P): Tdb = 103 K";
    std::vector<std::uint8_t> bytesBefore;
    {
        PointFileContents contents;
        for (const CMoistAirPropObject* point : doc.m_siPoints)
            contents.siPoints.push_back(point->m_properties);
        bytesBefore = PointFileBytes(contents);
    }
    // Cleared so that the check after TakePoints shows that taking points sets it.
    doc.SetModifiedFlag(false);

    // Positions count from 0, in ascending order, and refer to the complete list. Taking 0, 3 and
    // 5 removes 100, 103 and 105. Putting them back in the same order works because each position
    // is right once the earlier ones are filled: 100 at 0, then 103 at 3, then 105 at 5.
    const std::size_t positions[] = {0, 3, 5};
    CTavrelDoc::OwnedPoints taken = doc.TakePoints(false, positions);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[1]->m_inputs, "function (Tdb, RH, P): Tdb = 103 K");
    EXPECT_EQ(TdbsOf(doc.m_siPoints), (std::vector<int>{101, 102, 104}));

    // Ownership goes back to the document, which is why `taken` is empty afterwards.
    doc.PutPoints(false, positions, taken);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(TdbsOf(doc.m_siPoints), (std::vector<int>{100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(doc.m_siPoints.GetAt(3)->m_inputs, "function (Tdb, RH, P): Tdb = 103 K");

    PointFileContents after;
    for (const CMoistAirPropObject* point : doc.m_siPoints)
        after.siPoints.push_back(point->m_properties);
    EXPECT_EQ(PointFileBytes(after), bytesBefore);

    // Clearing a list takes all of it; the other list stays.
    doc.AddEnglishPoint(Record(60));
    CTavrelDoc::OwnedPoints all = doc.TakeAllPoints(false);
    EXPECT_EQ(all.size(), 6u);
    EXPECT_TRUE(doc.m_siPoints.IsEmpty());
    EXPECT_EQ(doc.m_englishPoints.GetCount(), 1u);
    // Appending is putting at the end.
    const std::size_t tail[] = {1};
    CTavrelDoc::OwnedPoints one;
    one.push_back(std::make_unique<CMoistAirPropObject>(Record(61)));
    // The list has one point, so position 1 is just past its end and the point is appended.
    doc.PutPoints(true, tail, one);
    EXPECT_EQ(TdbsOf(doc.m_englishPoints), (std::vector<int>{60, 61}));
}

// A process names its points by their rows; deleting points before them, or the points
// themselves, must not leave it naming other points, and undoing the delete names them again.
TEST(TavrelDoc, ProcessesFollowTheirPointsThroughDeleteAndUndo) {
    CTavrelDoc doc;
    for (int t = 0; t < 4; ++t)
        doc.AddSIPoint(Record(100 + t));
    doc.AddEnglishPoint(Record(60));
    CProcessRecord process;
    process.input.kind = ProcessKind::Mixing;
    // Rows count from 1, while the positions given to TakePoints below count from 0: row 2 is
    // position 1.
    process.enteringRow = 2; // 101 K
    process.otherRow = 3;    // 102 K
    process.leavingRow = 4;  // 103 K
    doc.AddProcess(process);

    const std::size_t first[] = {0};
    CTavrelDoc::OwnedPoints taken = doc.TakePoints(false, first);
    // The reference stays good for the rest of the test because no process is added or removed
    // after this.
    const CProcessRecord& p = doc.m_processes.front();
    EXPECT_EQ(p.enteringRow, 1);
    EXPECT_EQ(p.otherRow, 2);
    EXPECT_EQ(p.leavingRow, 3);

    // Position 0 again, but the list has moved up: it is now the point of 101 K, the one entering
    // the process.
    const std::size_t entering[] = {0};
    CTavrelDoc::OwnedPoints takenA = doc.TakePoints(false, entering);
    EXPECT_EQ(p.enteringRow, 0); // deleted: no point of the list is it
    EXPECT_EQ(p.otherRow, 1);
    EXPECT_EQ(p.leavingRow, 2);
    // The other list's changes leave an SI process alone.
    CTavrelDoc::OwnedPoints english = doc.TakeAllPoints(true);
    EXPECT_EQ(p.otherRow, 1);

    // The deletes are undone in reverse order. Putting 100 K back first and then 101 K at position
    // 0 would leave 101 K ahead of 100 K, and the entering row would be 1 instead of 2.
    doc.PutPoints(false, entering, takenA);
    doc.PutPoints(false, first, taken);
    EXPECT_EQ(p.enteringRow, 2);
    EXPECT_EQ(p.otherRow, 3);
    EXPECT_EQ(p.leavingRow, 4);
}
