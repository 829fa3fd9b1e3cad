// Document/view core of the program's framework: a document that owns data, tracks its modified
// state, path and title, reads and writes itself through an archive, and tells its views.
// Standard C++ only; the window side (dialogs, prompts, message boxes) lives in platform/ on Qt.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

class CArchive;
class CFile;
class CObject;
class CDocument;
namespace safefile {
class CFileLock;
}

/// A view of a document. Widget-side views derive from a QWidget and from this.
class CView {
public:
    virtual ~CView();

    CDocument* GetDocument() const { return m_document; }

    /// A document change announced with UpdateAllViews (hint values are the program's).
    virtual void OnUpdate(CView* sender, long hint, CObject* hintObject);
    /// The document was started anew (File New, or after a file failed to load): reset.
    virtual void OnDocumentNew() {}
    /// The document was just read from a file: rebuild what the view shows from it.
    virtual void OnDocumentOpened() {}

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
};

/// What went wrong in the last open or save; the window side shows MessageText().
enum class DocError {
    None,
    OpenFailed,   ///< the file could not be opened for reading
    BadFormat,    ///< the content is not a point file (cut short, wrong class, schema, tag)
    SaveFailed,   ///< the file could not be written
    DiskFull,     ///< writing ran out of space
    AccessDenied, ///< no permission to read or write
    OutOfMemory,
};

/// The user's text for an error ("Failed to open document.", "Unexpected file format.", ...).
/// DocError::None gives an empty text.
const char* DocErrorMessage(DocError error);

/// The error for a failed system call's errno value: DiskFull (no space, quota), AccessDenied
/// (permission, read-only file system), OutOfMemory, or fallback for anything else.
DocError DocErrorFromOsError(int osError, DocError fallback);

class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Views (not owned).
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    /// Calls OnUpdate of every view but the sender, in the order they were added.
    void UpdateAllViews(CView* sender, long hint = 0, CObject* hintObject = nullptr);

    // State.
    bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true);
    const std::string& GetTitle() const { return m_title; }
    virtual void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_pathName; }
    /// Sets the path and makes the file's name (without folder) the title.
    virtual void SetPathName(const std::string& path);
    /// Forgets the path; the title becomes "Untitled".
    void ClearPathName();

    /// Called whenever the modified flag, path or title changes (the window title follows it).
    std::function<void()> onStateChanged;

    // Overridables, with the framework's behaviour in the base.
    /// Frees the document's data. Base: nothing.
    virtual void DeleteContents();
    /// Base: DeleteContents, forget the path, clear the modified flag, then tell every view
    /// OnDocumentNew. Returns true.
    virtual bool OnNewDocument();
    /// Base: open the file (OpenFailed/AccessDenied, document untouched, on failure),
    /// DeleteContents, read it with Serialize unless it is empty (BadFormat on failure), clear the
    /// modified flag, then tell every view OnDocumentOpened. Returns false on failure with
    /// LastError() set; after a failure in the content the document holds no data (the points read
    /// so far are discarded) and its views have not been told.
    virtual bool OnOpenDocument(const std::string& path);
    /// Base: write Serialize's bytes to a temporary file in the target's folder, flush and sync it,
    /// then rename it over the target; on failure the target is as it was, no temporary file is
    /// left, LastError() is set and false is returned. Clears the modified flag on success.
    /// A symbolic link is written through to the file it names (a dangling link creates it, a
    /// loop fails); an existing file without write permission is refused (AccessDenied) rather
    /// than replaced. The target is locked for the save (see LockFile), and temporary files a
    /// killed save of the same target left are removed (see platform/core/SafeFile.h).
    virtual bool OnSaveDocument(const std::string& path);
    /// Reads or writes the document's data.
    virtual void Serialize(CArchive& ar);

    /// The reading half of OnOpenDocument on an already open file (e.g. bytes in memory):
    /// DeleteContents, then Serialize. On failure the data read so far is discarded, LastError()
    /// says why (BadFormat, OpenFailed for a read error, OutOfMemory) and false is returned.
    /// Neither the modified flag, the path nor the views are touched.
    bool ReadFromFile(CFile& file);
    /// The writing half of OnSaveDocument: Serialize into the file and flush the archive.
    /// Returns false with LastError() set when it fails. Changes no state of the document.
    bool WriteToFile(CFile& file);

    // The framework's command sequences (the prompts and dialogs come from the window side).
    /// File New after the save question was settled: OnNewDocument (which tells every view
    /// OnDocumentNew); the title becomes "Untitled".
    bool NewDocument();
    /// File Open of a path after the save question was settled. On success the path and title are
    /// the file's and the views are told OnDocumentOpened (by OnOpenDocument). If the file could
    /// not be opened the
    /// document is unchanged; if its content was malformed the document is left empty, untitled,
    /// not modified and its views reset (by OnNewDocument). LastError() says which.
    bool OpenDocumentFile(const std::string& path);
    /// File Save / Save As to a path: OnSaveDocument, then the path and title become the file's.
    /// On failure the document stays modified with its old path and title.
    bool SaveDocumentFile(const std::string& path);
    /// True when File Save must ask for a name (no path yet, or the file is read-only).
    bool SaveNeedsName() const;
    /// Whether closing/New/Open must ask "Save changes to %1?" first.
    bool SaveChangesPromptNeeded() const { return IsModified(); }
    /// The question text, "Save changes to <title>?".
    std::string SaveChangesPrompt() const;

    /// Takes an exclusive lock on the file at `path` (through symbolic links) for a whole
    /// read–modify–save: other processes that lock or save the same file wait until UnlockFile or
    /// the document's end. Open and Save of that file then run under the lock. A missing file is
    /// created empty for the lock and removed again if nothing is saved. False with LastError()
    /// set (OpenFailed for a FIFO, a folder or a link loop) when the file cannot be locked.
    bool LockFile(const std::string& path);
    void UnlockFile();

    /// True when the file at the document's path was replaced or written by someone else since
    /// this document last opened or saved it. A file that is gone is not counted: saving creates
    /// it again and loses nothing.
    bool FileChangedOnDisk() const;

    DocError LastError() const { return m_lastError; }
    /// The system's errno value behind the last failure, 0 when there was none (or it was no
    /// system error, as a malformed file).
    int LastOsError() const { return m_lastOsError; }
    /// Why a file's content was refused, where its format can say ("line 12: ..."); empty otherwise.
    const std::string& LastErrorDetail() const { return m_lastErrorDetail; }
    /// The message text of LastError(), followed by the detail where there is one.
    std::string LastErrorMessage() const {
        std::string text = DocErrorMessage(m_lastError);
        if (!m_lastErrorDetail.empty())
            text += " " + m_lastErrorDetail;
        return text;
    }

protected:
    void SetLastError(DocError error, int osError = 0, std::string detail = {}) {
        m_lastError = error;
        m_lastOsError = osError;
        m_lastErrorDetail = std::move(detail);
    }

private:
    void NotifyStateChanged();
    void TellViews(void (CView::*notification)());

    std::vector<CView*> m_views;
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
    DocError m_lastError = DocError::None;
    int m_lastOsError = 0;
    std::string m_lastErrorDetail;
    /// Which file the document last read or wrote, to notice when another program changed it.
    struct FileStamp {
        bool known = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeSec = 0;
        long mtimeNsec = 0;
    } m_fileStamp;
    void RememberFile(int fd);
    std::unique_ptr<safefile::CFileLock> m_fileLock;
    bool m_contentsDiscarded = false; ///< the last open emptied the document before it failed
};
