// The document core: state and title rules, views and hints, and the New/Open/Save sequences with
// the guarantees of a failed open or save.
#include "platform/core/CArchive.h"
#include "platform/core/CDocument.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// A document of 16-bit numbers: a count, then the numbers.
class CNumbersDoc : public CDocument {
public:
    // Loading appends to numbers without clearing them, so it relies on DeleteContents having run
    // first. Storing throws before the count is written when a failure is asked for, which leaves
    // the document to clean up after a write that broke off.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            if (failStoringWith != 0)
                throw CFileException(failStoringWith);
            ar.WriteCount(numbers.size());
            for (std::uint16_t n : numbers)
                ar << n;
        } else {
            const std::uint32_t count = ar.ReadCount();
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint16_t n = 0;
                ar >> n;
                numbers.push_back(n);
            }
        }
    }
    void DeleteContents() override {
        numbers.clear();
        ++deleteCount;
    }

    std::vector<std::uint16_t> numbers;
    // Lets a test prove that a refused open never emptied the document, which comparing the
    // numbers alone would not show if they had been cleared and put back.
    int deleteCount = 0;
    int failStoringWith = 0; ///< errno to fail the write with (simulates a full disk, ...)
};

/// Records what the document tells it.
class CRecordingView : public CView {
public:
    CRecordingView(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void OnUpdate(CView* sender, long hint, CObject*) override {
        m_log.push_back(m_name + ":update " + std::to_string(hint) + (sender ? " from sender" : ""));
    }
    void OnDocumentNew() override { m_log.push_back(m_name + ":new"); }
    void OnDocumentOpened() override { m_log.push_back(m_name + ":opened"); }

private:
    std::string m_name;
    // A reference to the test's own log, shared by several views so that the order of calls
    // between them can be checked. The log must outlive the views.
    std::vector<std::string>& m_log;
};

using testfs::TempFolder;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The length is given because the text contains zero bytes; without it the string would end after
// the first byte. The bytes are 16-bit values, low byte first: a count of 2, then 7 and 9.
const std::string kTwoNumbers("\x02\x00\x07\x00\x09\x00", 6);

} // namespace

TEST(Document, StartsUntitledAndUnmodified) {
    CNumbersDoc doc;
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.LastError(), DocError::None);
    EXPECT_EQ(doc.LastErrorMessage(), "");
}

TEST(Document, StateChangesAreAnnouncedOnlyWhenSomethingChanges) {
    CNumbersDoc doc;
    int calls = 0;
    doc.onStateChanged = [&] { ++calls; };
    doc.SetModifiedFlag();
    doc.SetModifiedFlag(true);
    EXPECT_EQ(calls, 1);
    doc.SetModifiedFlag(false);
    doc.SetTitle("x");
    doc.SetTitle("x");
    // Setting the flag made one call, clearing it the second and the first SetTitle the third. The
    // repeated flag and the repeated title add nothing.
    EXPECT_EQ(calls, 3);
    doc.ClearPathName();
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_EQ(calls, 4);
}

TEST(Document, PathNameIsAbsoluteAndTheTitleIsTheFileName) {
    CNumbersDoc doc;
    // The ".." is folded away in the text of the path: "/some/folder/../points.tvr" becomes
    // "/some/points.tvr". The title is the last component, extension included.
    doc.SetPathName("/some/folder/../points.tvr");
    EXPECT_EQ(doc.GetPathName(), "/some/points.tvr");
    EXPECT_EQ(doc.GetTitle(), "points.tvr");
    doc.SetPathName("relative.tvr");
    EXPECT_TRUE(fs::path(doc.GetPathName()).is_absolute());
    EXPECT_EQ(doc.GetTitle(), "relative.tvr");
    doc.ClearPathName();
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
}

TEST(Document, SaveChangesPromptNamesTheTitle) {
    CNumbersDoc doc;
    EXPECT_FALSE(doc.SaveChangesPromptNeeded());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.SaveChangesPromptNeeded());
    EXPECT_EQ(doc.SaveChangesPrompt(), "Save changes to Untitled?");
    doc.SetPathName("/data/week 12.tvr");
    EXPECT_EQ(doc.SaveChangesPrompt(), "Save changes to week 12.tvr?");
}

TEST(Document, UpdateAllViewsSkipsTheSenderAndKeepsTheOrder) {
    std::vector<std::string> log;
    CNumbersDoc doc;
    CRecordingView a("a", log), b("b", log), c("c", log);
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    doc.AddView(&b); // already there: not twice
    EXPECT_EQ(a.GetDocument(), &doc);
    doc.UpdateAllViews(nullptr, 123);
    // The sender is left out because it already shows its own change. The other two still learn
    // that there was a sender, which is what the suffix in the log records.
    doc.UpdateAllViews(&b, 124);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update 123", "b:update 123", "c:update 123",
                                             "a:update 124 from sender", "c:update 124 from sender"}));
    doc.RemoveView(&a);
    EXPECT_EQ(a.GetDocument(), nullptr);
    log.clear();
    doc.UpdateAllViews(nullptr, 122);
    EXPECT_EQ(log, (std::vector<std::string>{"b:update 122", "c:update 122"}));
}

TEST(Document, ViewsAndDocumentMayGoInEitherOrder) {
    std::vector<std::string> log;
    // Held by pointer so that the document can be destroyed while a view is still alive. Whichever
    // side goes first must detach itself from the other, or the survivor would keep a dangling
    // pointer: the document in its view list, the view in GetDocument.
    auto doc = std::make_unique<CNumbersDoc>();
    {
        CRecordingView shortLived("s", log);
        doc->AddView(&shortLived);
    }
    EXPECT_TRUE(doc->GetViews().empty());
    CRecordingView longLived("l", log);
    doc->AddView(&longLived);
    doc.reset();
    EXPECT_EQ(longLived.GetDocument(), nullptr);
}

TEST(Document, NewDocumentEmptiesForgetsThePathAndResetsTheViews) {
    std::vector<std::string> log;
    CNumbersDoc doc;
    CRecordingView a("a", log), b("b", log);
    doc.AddView(&a);
    doc.AddView(&b);
    doc.numbers = {1, 2};
    doc.SetPathName("/tmp-like/x.tvr");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.NewDocument());
    EXPECT_TRUE(doc.numbers.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.GetPathName().empty());
    // The views get the notice for a new document and no OnUpdate besides, so a view that resets
    // itself in OnDocumentNew does the work once.
    EXPECT_EQ(log, (std::vector<std::string>{"a:new", "b:new"}));
}

TEST(Document, OpenReadsTheFileTakesItsNameAndTellsTheViews) {
    TempFolder folder;
    const std::string path = folder / "two.tvr";
    WriteAll(path, kTwoNumbers);
    std::vector<std::string> log;
    CNumbersDoc doc;
    CRecordingView view("v", log);
    doc.AddView(&view);
    // Leftovers that a correct open must get rid of. Since Serialize appends, opening without
    // clearing first would give 5, 7, 9 instead of 7, 9.
    doc.numbers = {5};
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OpenDocumentFile(path)) << doc.LastErrorMessage();
    EXPECT_EQ(doc.numbers, (std::vector<std::uint16_t>{7, 9}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "two.tvr");
    EXPECT_EQ(doc.GetPathName(), fs::path(path).lexically_normal().string());
    EXPECT_EQ(log, (std::vector<std::string>{"v:opened"}));
}

TEST(Document, OpenOfAnEmptyFileGivesAnEmptyDocumentWithoutError) {
    TempFolder folder;
    const std::string path = folder / "empty.tvr";
    // A file of no bytes lacks even the count that Serialize reads, yet it has to open as an empty
    // document. A file that has a count but too few numbers is a format error instead.
    WriteAll(path, "");
    CNumbersDoc doc;
    doc.numbers = {5};
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_TRUE(doc.numbers.empty());
    EXPECT_EQ(doc.LastError(), DocError::None);
    EXPECT_EQ(doc.GetTitle(), "empty.tvr");
}

TEST(Document, FileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    TempFolder folder;
    const std::string missing = folder / "missing.tvr";
    const std::string aFolder = folder / "a folder.tvr";
    fs::create_directory(aFolder);
    // A folder exists under its name but cannot be read as a document, so it must be refused just
    // like a missing file, before anything of the current document is touched.
    for (const std::string& path : {missing, aFolder}) {
        std::vector<std::string> log;
        CNumbersDoc doc;
        CRecordingView view("v", log);
        doc.AddView(&view);
        doc.numbers = {5};
        doc.SetPathName("/kept/old.tvr");
        doc.SetModifiedFlag();
        EXPECT_FALSE(doc.OpenDocumentFile(path));
        EXPECT_EQ(doc.LastError(), DocError::OpenFailed) << path;
        EXPECT_EQ(doc.LastErrorMessage(), "Failed to open document.");
        EXPECT_EQ(doc.numbers, (std::vector<std::uint16_t>{5}));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetTitle(), "old.tvr");
        // Zero shows that the file was opened before the old contents were given up. In the
        // reverse order, a failed open would cost the user the unsaved numbers.
        EXPECT_EQ(doc.deleteCount, 0);
        EXPECT_TRUE(log.empty());
    }
}

TEST(Document, MalformedFileLeavesAnEmptyUntitledUnmodifiedDocumentWithViewsReset) {
    TempFolder folder;
    const std::string path = folder / "cut.tvr";
    WriteAll(path, std::string("\x03\x00\x07\x00", 4)); // claims three numbers, holds one
    std::vector<std::string> log;
    CNumbersDoc doc;
    CRecordingView view("v", log);
    doc.AddView(&view);
    doc.numbers = {5};
    doc.SetPathName("/kept/old.tvr");
    doc.SetModifiedFlag();
    // Serialize reads the count 3 and the number 7, then runs out of data. The old numbers are
    // gone by that time, so the document cannot go back to them; it must drop the half-read 7 as
    // well and end up like a new one.
    EXPECT_FALSE(doc.OpenDocumentFile(path));
    EXPECT_EQ(doc.LastError(), DocError::BadFormat);
    EXPECT_EQ(doc.LastErrorMessage(), "Unexpected file format.");
    EXPECT_TRUE(doc.numbers.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.GetPathName().empty());
    // The views hear of a new document and not of an opened one, so they do not show the part that
    // was read before the failure.
    EXPECT_EQ(log, (std::vector<std::string>{"v:new"}));
}

TEST(Document, SaveWritesTheFileAndTakesItsName) {
    TempFolder folder;
    const std::string path = folder / "saved.tvr";
    CNumbersDoc doc;
    doc.numbers = {7, 9};
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.SaveDocumentFile(path)) << doc.LastErrorMessage();
    EXPECT_EQ(ReadAll(path), kTwoNumbers);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "saved.tvr");
    EXPECT_FALSE(doc.SaveNeedsName());
    // A save writes a temporary file in the same folder. The listing shows that a successful save
    // leaves nothing but the target behind.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"saved.tvr"}));

    // Saving again replaces the content and keeps the file's permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    doc.numbers = {1};
    ASSERT_TRUE(doc.SaveDocumentFile(path));
    // Four bytes replace six. Leftover bytes from the longer content would show here, because the
    // whole file is compared.
    EXPECT_EQ(ReadAll(path), std::string("\x01\x00\x01\x00", 4));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"saved.tvr"}));
}

TEST(Document, NewFileGetsTheUsualPermissions) {
    TempFolder folder;
    const std::string path = folder / "new.tvr";
    CNumbersDoc doc;
    // The mask belongs to the whole process, so it is set to a known value for the save and put
    // back afterwards. A regular file's 0666 without the bits of 022 gives 0644, the permissions
    // expected below. A private temporary file put in place unchanged would fail this.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(doc.SaveDocumentFile(path));
    ::umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
}

TEST(Document, SaveThroughASymbolicLinkWritesTheLinkedFile) {
    TempFolder folder;
    const std::string real = folder / "real.tvr";
    const std::string link = folder / "link.tvr";
    WriteAll(real, "old");
    fs::create_symlink(real, link);
    CNumbersDoc doc;
    doc.numbers = {7, 9};
    ASSERT_TRUE(doc.SaveDocumentFile(link));
    // Replacing the path by a rename would put a regular file where the link was and leave
    // real.tvr with its old content. The save therefore has to resolve the link first.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real), kTwoNumbers);
}

TEST(Document, FailedSaveKeepsTheOldFileTheDocumentStateAndLeavesNoTemporaryFile) {
    struct Case {
        const char* what;
        std::string target;  ///< relative to the folder
        int failStoringWith; ///< errno raised while writing, or 0
        DocError expected;
    };
    // The read-only case sits in a writable folder, where renaming a new file over the target
    // would be permitted, so the refusal has to come from the file's own mode. The last two cases
    // fail inside Serialize, after writing has begun, and the errno thrown there decides the
    // reported error.
    const Case cases[] = {
        {"target is a folder", "folder.tvr", 0, DocError::SaveFailed},
        {"folder of the target is missing", "missing/x.tvr", 0, DocError::SaveFailed},
        {"folder of the target is a file", "old.tvr/x.tvr", 0, DocError::SaveFailed},
        {"target is read-only", "readonly.tvr", 0, DocError::AccessDenied},
        {"disk full while writing", "old.tvr", ENOSPC, DocError::DiskFull},
        {"I/O error while writing", "old.tvr", EIO, DocError::SaveFailed},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        WriteAll(folder / "old.tvr", kTwoNumbers);
        WriteAll(folder / "readonly.tvr", kTwoNumbers);
        fs::permissions(folder / "readonly.tvr", fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory(folder / "folder.tvr");
        // Taken after the setup, so comparing with it later reveals both a temporary file left
        // behind and an entry that was removed.
        const std::vector<std::string> before = folder.Entries();

        CNumbersDoc doc;
        // The document is named after old.tvr even where another target is tried. A failed "save
        // as" must not adopt the new name or clear the modified flag, since nothing has been
        // stored.
        doc.SetPathName(folder / "old.tvr");
        doc.numbers = {1, 2, 3};
        doc.SetModifiedFlag();
        doc.failStoringWith = c.failStoringWith;
        EXPECT_FALSE(doc.SaveDocumentFile(folder / c.target)) << c.what;
        EXPECT_EQ(doc.LastError(), c.expected) << c.what;
        EXPECT_TRUE(doc.IsModified()) << c.what;
        EXPECT_EQ(doc.GetTitle(), "old.tvr") << c.what;
        EXPECT_EQ(folder.Entries(), before) << c.what;
        EXPECT_EQ(ReadAll(folder / "old.tvr"), kTwoNumbers) << c.what;
        EXPECT_EQ(ReadAll(folder / "readonly.tvr"), kTwoNumbers) << c.what;
    }
}

namespace {

/// What an attempt to save gave. Small numbers, so that a child process can report them as its
/// exit status.
enum SaveOutcome : int { kSaved = 0, kDenied = 1, kOtherError = 2, kNotReachable = 3, kStillPrivileged = 4 };

/// Runs `attempt` as a user that file permissions bind. Permissions do not bind the superuser (and
/// CI runs as root), so the superuser runs it in a child process that has exchanged its identity
/// for that of "nobody" first; any other user runs it here.
int AsUnprivilegedUser(uid_t uid, gid_t gid, const std::function<int()>& attempt) {
    if (::geteuid() != 0)
        return attempt();
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: changing the groups needs the superuser's rights, which setuid gives
        // up for good. The final geteuid check catches an identity change that left the process
        // privileged, where the test would prove nothing.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() == 0)
            ::_exit(kStillPrivileged);
        ::_exit(attempt());
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal gives -1, which matches none of
    // the outcomes, so the caller's comparison fails instead of taking it for a result.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

/// The identity of "nobody", or the customary 65534 where the user database has none.
std::pair<uid_t, gid_t> NobodyIds() {
    // The record belongs to the C library and may be overwritten by a later lookup, so the two ids
    // are copied out at once.
    if (const passwd* nobody = ::getpwnam("nobody"))
        return {nobody->pw_uid, nobody->pw_gid};
    return {65534, 65534};
}

} // namespace

TEST(Document, SaveIntoAFolderWithoutWritePermissionIsDenied) {
    TempFolder folder;
    WriteAll(folder / "old.tvr", kTwoNumbers);
    const auto [uid, gid] = NobodyIds();
    if (::geteuid() == 0) {
        // The folder and the file become the unprivileged user's, so that only the folder's
        // missing write permission stands between them.
        ASSERT_EQ(::chown(folder.path().c_str(), uid, gid), 0);
        ASSERT_EQ(::chown((folder / "old.tvr").c_str(), uid, gid), 0);
    }
    // Read and search permission remain, so the file can be found and read. Without write
    // permission no entry can be created or renamed in the folder, which a save through a
    // temporary file needs.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // The attempt may run in a forked child, whose failed expectations would not reach this
    // process. It therefore reports one number, and the parent does the checking.
    const int outcome = AsUnprivilegedUser(uid, gid, [&] {
        // A folder the user cannot even reach would refuse the save for another reason.
        if (::access(folder.path().c_str(), R_OK | X_OK) != 0 ||
            ::access((folder / "old.tvr").c_str(), R_OK) != 0)
            return kNotReachable;
        CNumbersDoc doc;
        doc.numbers = {1, 2, 3};
        doc.SetModifiedFlag();
        if (doc.SaveDocumentFile(folder / "old.tvr"))
            return kSaved;
        // Denied counts only when the document is still marked as modified; the right error with a
        // lost flag is reported as another error.
        return doc.LastError() == DocError::AccessDenied && doc.IsModified() ? kDenied : kOtherError;
    });
    EXPECT_EQ(outcome, kDenied)
        << "0 saved, 2 another error or the document's state lost, 3 the folder out of "
           "reach, 4 the privileges could not be given up";
    // Write permission has to be back before the entries can be deleted by an ordinary user.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadAll(folder / "old.tvr"), kTwoNumbers);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"old.tvr"}));
}

TEST(Document, SaveNeedsANameWithoutPathOrForAReadOnlyFile) {
    TempFolder folder;
    CNumbersDoc doc;
    EXPECT_TRUE(doc.SaveNeedsName());
    const std::string path = folder / "p.tvr";
    WriteAll(path, kTwoNumbers);
    doc.SetPathName(path);
    EXPECT_FALSE(doc.SaveNeedsName());
    fs::permissions(path, fs::perms::owner_read);
    // The file has a name but cannot be written, so a plain save would fail; asking for a name
    // gives the user a way to store the document elsewhere.
    EXPECT_TRUE(doc.SaveNeedsName());
}

TEST(Document, ErrorTextsAndSystemErrors) {
    EXPECT_STREQ(DocErrorMessage(DocError::OpenFailed), "Failed to open document.");
    EXPECT_STREQ(DocErrorMessage(DocError::BadFormat), "Unexpected file format.");
    EXPECT_STREQ(DocErrorMessage(DocError::SaveFailed), "Failed to save document.");
    EXPECT_STREQ(DocErrorMessage(DocError::DiskFull), "Destination disk drive is full.");
    EXPECT_STREQ(DocErrorMessage(DocError::OutOfMemory), "Out of memory.");
    // The wording of this message is left open; it must merely not be empty.
    EXPECT_STRNE(DocErrorMessage(DocError::AccessDenied), "");

    // The second argument is the fallback for errors without a meaning of their own. ENOSPC gives
    // DiskFull whatever the fallback, while ENOENT and EISDIR below return the fallback unchanged.
    EXPECT_EQ(DocErrorFromOsError(ENOSPC, DocError::SaveFailed), DocError::DiskFull);
    EXPECT_EQ(DocErrorFromOsError(EDQUOT, DocError::SaveFailed), DocError::DiskFull);
    EXPECT_EQ(DocErrorFromOsError(EACCES, DocError::OpenFailed), DocError::AccessDenied);
    EXPECT_EQ(DocErrorFromOsError(EROFS, DocError::SaveFailed), DocError::AccessDenied);
    EXPECT_EQ(DocErrorFromOsError(ENOENT, DocError::OpenFailed), DocError::OpenFailed);
    EXPECT_EQ(DocErrorFromOsError(EISDIR, DocError::SaveFailed), DocError::SaveFailed);
}

// ---------------------------------------------------------------------------------------------
// Files that are not what they seem, and saves that are interrupted. These run the document in a
// child process, so that a hang or a signal ends the child and not the test.

namespace {

struct ChildResult {
    bool exited = false; ///< ended by _exit (status) rather than by a signal
    int status = -1;
    int signal = 0;
    bool timedOut = false;
};

/// Waits for a child for at most `seconds`, killing it when it takes longer.
ChildResult WaitForChild(pid_t pid, double seconds) {
    ChildResult result;
    // The steady clock does not jump when the system time is set, so the limit holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs and its pid once it has ended
        // and been collected. Polling is what makes the time limit possible.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            // After the kill, the second wait blocks until the child is collected, so no zombie
            // remains and status is filled in. The result then shows SIGKILL as the signal, and
            // timedOut tells this apart from a kill sent by the test.
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

/// Runs body in a child process; its return value is the child's exit status.
ChildResult RunInChild(const std::function<int()>& body, double seconds) {
    // The child works on a copy of the memory, so what body changes there is not seen by the
    // parent. Its result travels as an exit status, of which only the low eight bits arrive.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    return WaitForChild(pid, seconds);
}

/// A document whose storing writes some bytes and then waits, so that a signal can reach it in
/// the middle of a save.
class CStallingDoc : public CNumbersDoc {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring() && stall) {
            ar.WriteCount(1000);
            for (int i = 0; i < 1000; ++i)
                ar << std::uint16_t(i);
            // Without the flush the numbers could still sit in the archive's buffer during the
            // wait, and the signal would not meet a partly written file. The 30 seconds exceed the
            // 10 that the tests allow the child to end.
            ar.Flush();
            std::this_thread::sleep_for(std::chrono::seconds(30));
        }
        CNumbersDoc::Serialize(ar);
    }
    bool stall = false;
};

/// Waits until the folder holds more than `count` entries (the save's temporary file).
bool WaitForEntries(const TempFolder& folder, std::size_t count) {
    // Gives up after 5000 pauses of a millisecond, at least five seconds, so a save that never
    // creates its file fails the test instead of hanging it.
    for (int i = 0; i < 5000; ++i) {
        if (folder.Entries().size() > count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

TEST(Document, OpeningAFifoFailsAtOnceInsteadOfWaitingForAWriter) {
    TempFolder folder;
    const std::string fifo = folder / "pipe.tvr";
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The child's time limit turns such a wait into a failure.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ChildResult child = RunInChild(
        [&] {
            CNumbersDoc doc;
            doc.numbers = {5};
            const bool opened = doc.OpenDocumentFile(fifo);
            // 0 is the expected refusal, 10 an open that succeeded and 11 a refusal with the wrong
            // error.
            return opened ? 10 : doc.LastError() == DocError::OpenFailed ? 0 : 11;
        },
        10.0);
    EXPECT_FALSE(child.timedOut) << "open blocked on the FIFO";
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0);
    // Saving over a FIFO neither blocks nor replaces it.
    const ChildResult save = RunInChild(
        [&] {
            CNumbersDoc doc;
            return doc.SaveDocumentFile(fifo) ? 10 : 0;
        },
        10.0);
    EXPECT_FALSE(save.timedOut);
    EXPECT_EQ(save.status, 0);
    struct stat st {};
    // lstat looks at the entry itself, which must still be the pipe and not a regular file moved
    // into its place.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Document, SaveThroughADanglingLinkCreatesTheNamedFileAndALoopFails) {
    TempFolder folder;
    fs::create_directory(folder / "data");
    const std::string link = folder / "link.tvr";
    fs::create_symlink("data/new.tvr", link); // relative to the link's folder
    CNumbersDoc doc;
    doc.numbers = {7, 9};
    ASSERT_TRUE(doc.SaveDocumentFile(link)) << doc.LastErrorMessage();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(folder / "data/new.tvr"), kTwoNumbers);

    // A chain of links ends at the file.
    fs::create_symlink("link.tvr", folder / "link2.tvr");
    doc.numbers = {1};
    // Two steps are followed: link2.tvr leads to link.tvr, and that leads to data/new.tvr.
    // Stopping after one would replace link.tvr.
    ASSERT_TRUE(doc.SaveDocumentFile(folder / "link2.tvr"));
    EXPECT_TRUE(fs::is_symlink(folder / "link2.tvr"));
    EXPECT_EQ(ReadAll(folder / "data/new.tvr"), std::string("\x01\x00\x01\x00", 4));

    // A loop: nothing is replaced, the save fails with the system's reason.
    fs::create_symlink("b.tvr", folder / "a.tvr");
    // a.tvr leads to b.tvr and back, so following the links has no end. ELOOP is the system's
    // answer to that, and both links must survive it.
    fs::create_symlink("a.tvr", folder / "b.tvr");
    const std::vector<std::string> before = folder.Entries();
    EXPECT_FALSE(doc.SaveDocumentFile(folder / "a.tvr"));
    EXPECT_EQ(doc.LastOsError(), ELOOP);
    EXPECT_TRUE(fs::is_symlink(folder / "a.tvr"));
    EXPECT_EQ(folder.Entries(), before);
}

TEST(Document, ASignalDuringASaveRemovesTheTemporaryFileAndKeepsTheOldFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempFolder folder;
        const std::string path = folder / "old.tvr";
        WriteAll(path, kTwoNumbers);
        const pid_t pid = ::fork();
        if (pid == 0) {
            CStallingDoc doc;
            doc.stall = true;
            doc.SaveDocumentFile(path);
            ::_exit(0);
        }
        // The folder starts with one file, so a second entry means that the temporary file exists
        // and the save is under way. A signal sent earlier could arrive before there was anything
        // to clean up.
        ASSERT_TRUE(WaitForEntries(folder, 1)) << "no temporary file appeared";
        ::kill(pid, signal);
        const ChildResult child = WaitForChild(pid, 10.0);
        // The field is 0 for a child that exits normally, so cleaning up and then calling exit
        // would not pass. The parent of a real process must be able to see that it was
        // interrupted.
        EXPECT_EQ(child.signal, signal) << "the process ends by the signal, as it would have";
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"old.tvr"})) << strsignal(signal);
        EXPECT_EQ(ReadAll(path), kTwoNumbers);
    }
}

TEST(Document, ALaterSaveRemovesTheTemporaryFileOfAKilledSave) {
    TempFolder folder;
    const std::string path = folder / "old.tvr";
    WriteAll(path, kTwoNumbers);
    WriteAll(folder / "other.tvr", kTwoNumbers);
    const pid_t pid = ::fork();
    if (pid == 0) {
        CStallingDoc doc;
        doc.stall = true;
        doc.SaveDocumentFile(path);
        ::_exit(0);
    }
    // Two files are there already; the third entry is the temporary one.
    ASSERT_TRUE(WaitForEntries(folder, 2));
    ::kill(pid, SIGKILL); // no chance to clean up
    WaitForChild(pid, 10.0);
    const std::vector<std::string> left = folder.Entries();
    ASSERT_EQ(left.size(), 3u);
    // The temporary name starts with a dot, which sorts before the letters of old.tvr and
    // other.tvr, so it comes first in an ordered listing.
    const std::string temp = left[0];
    // rfind limited to position 0 tests whether the name starts with this text. The target's name
    // is part of it, which is how a later save can tell its own leftovers from those of another
    // file.
    EXPECT_EQ(temp.rfind(".old.tvr.tavrel-save-", 0), 0u) << temp;

    // Saving another file leaves it; saving this one removes it.
    CNumbersDoc doc;
    doc.numbers = {1};
    ASSERT_TRUE(doc.SaveDocumentFile(folder / "other.tvr"));
    EXPECT_EQ(folder.Entries().size(), 3u);
    ASSERT_TRUE(doc.SaveDocumentFile(path));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"old.tvr", "other.tvr"}));
}

TEST(Document, ConcurrentLockedAppendsAllLand) {
    TempFolder folder;
    const std::string path = folder / "shared.tvr";
    constexpr int kProcesses = 6;
    constexpr int kAppends = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int i = 0; i < kAppends; ++i) {
                CNumbersDoc doc;
                // The lock comes before the read. Otherwise two processes could read the same
                // list, and the later save would erase the other's number. Nothing unlocks
                // explicitly, so the lock must go with doc at the end of the pass to let the
                // others continue. The file does not exist at the start, yet the first open has to
                // succeed.
                if (!doc.LockFile(path) || !doc.OpenDocumentFile(path))
                    ::_exit(1);
                // Gives distinct numbers, from 0 for the first process to 524 for the last (5 *
                // 100 + 24), well within 16 bits.
                doc.numbers.push_back(std::uint16_t(p * 100 + i));
                if (!doc.SaveDocumentFile(path))
                    ::_exit(2);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        const ChildResult child = WaitForChild(pid, 60.0);
        EXPECT_EQ(child.status, 0);
    }
    CNumbersDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    // 6 processes with 25 appends make 150 numbers; a smaller count means that an append was lost.
    EXPECT_EQ(doc.numbers.size(), std::size_t(kProcesses * kAppends));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"shared.tvr"}));
}

TEST(Document, KnowsWhenAnotherProgramChangedItsFile) {
    TempFolder folder;
    const std::string path = folder / "p.tvr";
    WriteAll(path, kTwoNumbers);
    CNumbersDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_FALSE(doc.FileChangedOnDisk());
    // Replaced by another save (a new file of the same size).
    CNumbersDoc other;
    other.numbers = {3, 4};
    // Both versions are six bytes long, so the size cannot give the change away; the document has
    // to notice that a different file is there.
    ASSERT_TRUE(other.SaveDocumentFile(path));
    EXPECT_TRUE(doc.FileChangedOnDisk());
    // Saving overwrites the other version and makes the file just written the known one, so the
    // document does not take its own save for a foreign change.
    ASSERT_TRUE(doc.SaveDocumentFile(path));
    EXPECT_FALSE(doc.FileChangedOnDisk());
    // Written in place.
    {
        // Appending keeps the same file under the path, so here the change shows in its size or
        // time and not in its identity.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << "x";
    }
    EXPECT_TRUE(doc.FileChangedOnDisk());
    // A file that is gone is not a change to keep: saving creates it again.
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    fs::remove(path);
    EXPECT_FALSE(doc.FileChangedOnDisk());
    // A document without a path has no file to compare with and reports no change.
    EXPECT_FALSE(CNumbersDoc().FileChangedOnDisk());
}
