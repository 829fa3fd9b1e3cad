#include "platform/core/CDocument.h"

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kUntitled = "Untitled";

/// A file opened by descriptor. Reads and writes retry interrupted and partial transfers.
class CDescriptorFile : public CFile {
public:
    explicit CDescriptorFile(int fd) : m_fd(fd) {}

    std::size_t Read(void* buffer, std::size_t count) override {
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, count);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                throw CFileException(errno);
        }
    }

    void Write(const void* data, std::size_t count) override {
        const auto* bytes = static_cast<const char*>(data);
        while (count > 0) {
            const ssize_t n = ::write(m_fd, bytes, count);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw CFileException(errno);
            }
            if (n == 0)
                throw CFileException(ENOSPC);
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
    }

private:
    int m_fd;
};

/// Closes a descriptor when the scope ends, unless it was closed explicitly (to see the error).
class CDescriptorGuard {
public:
    explicit CDescriptorGuard(int fd) : m_fd(fd) {}
    ~CDescriptorGuard() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CDescriptorGuard(const CDescriptorGuard&) = delete;
    CDescriptorGuard& operator=(const CDescriptorGuard&) = delete;
    /// Closes now; returns 0 or the errno of a failed close.
    int Close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

/// A file that exists but may not be written: no write permission for anyone, or not for us.
bool IsReadOnlyFile(const std::string& path, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Errors

const char* DocErrorMessage(DocError error) {
    switch (error) {
    case DocError::None:
        return "";
    case DocError::OpenFailed:
        return "Failed to open document.";
    case DocError::BadFormat:
        return "Unexpected file format.";
    case DocError::SaveFailed:
        return "Failed to save document.";
    case DocError::DiskFull:
        return "Destination disk drive is full.";
    case DocError::AccessDenied:
        return "Access to the file was denied.";
    case DocError::OutOfMemory:
        return "Out of memory.";
    }
    return "";
}

DocError DocErrorFromOsError(int osError, DocError fallback) {
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
        return DocError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return DocError::AccessDenied;
    case ENOMEM:
        return DocError::OutOfMemory;
    default:
        return fallback;
    }
}

// ---------------------------------------------------------------------------------------------
// CView

CView::~CView() {
    if (m_document)
        m_document->RemoveView(this);
}

void CView::OnUpdate(CView*, long, CObject*) {}

// ---------------------------------------------------------------------------------------------
// CDocument: views and state

CDocument::CDocument() : m_title(kUntitled) {}

CDocument::~CDocument() {
    UnlockFile();
    for (CView* view : m_views)
        view->m_document = nullptr;
}

void CDocument::AddView(CView* view) {
    if (view->m_document == this)
        return;
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view) {
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_document = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, long hint, CObject* hintObject) {
    // A copy: a view may add or remove views while it handles the update.
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender && view->m_document == this)
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::TellViews(void (CView::*notification)()) {
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view->m_document == this)
            (view->*notification)();
}

void CDocument::NotifyStateChanged() {
    if (onStateChanged)
        onStateChanged();
}

void CDocument::SetModifiedFlag(bool modified) {
    if (m_modified == modified)
        return;
    m_modified = modified;
    NotifyStateChanged();
}

void CDocument::SetTitle(const std::string& title) {
    if (m_title == title)
        return;
    m_title = title;
    NotifyStateChanged();
}

void CDocument::SetPathName(const std::string& path) {
    namespace fs = std::filesystem;
    std::string full = path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    if (!ec)
        full = absolute.lexically_normal().string();
    std::string title = fs::path(full).filename().string();
    if (title.empty())
        title = full;
    if (m_pathName == full && m_title == title)
        return;
    m_pathName = full;
    m_title = title;
    NotifyStateChanged();
}

void CDocument::ClearPathName() {
    if (m_pathName.empty() && m_title == kUntitled)
        return;
    m_pathName.clear();
    m_title = kUntitled;
    NotifyStateChanged();
}

// ---------------------------------------------------------------------------------------------
// CDocument: overridables

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

bool CDocument::OnNewDocument() {
    DeleteContents();
    ClearPathName();
    SetModifiedFlag(false);
    TellViews(&CView::OnDocumentNew);
    return true;
}

bool CDocument::ReadFromFile(CFile& file) {
    DeleteContents();
    m_contentsDiscarded = true;
    DocError error = DocError::None;
    std::string detail;
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
        return true;
    } catch (const CArchiveException& e) {
        error = DocError::BadFormat;
        detail = e.m_detail;
    } catch (const CFileException& e) {
        error = DocErrorFromOsError(e.m_osError, DocError::OpenFailed);
    } catch (const std::bad_alloc&) {
        error = DocError::OutOfMemory;
    }
    DeleteContents(); // the points read so far do not make a document
    SetLastError(error, 0, std::move(detail));
    return false;
}

bool CDocument::WriteToFile(CFile& file) {
    DocError error = DocError::None;
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
        return true;
    } catch (const CFileException& e) {
        error = DocErrorFromOsError(e.m_osError, DocError::SaveFailed);
    } catch (const CArchiveException&) {
        error = DocError::SaveFailed;
    } catch (const std::bad_alloc&) {
        error = DocError::OutOfMemory;
    }
    SetLastError(error);
    return false;
}

bool CDocument::OnOpenDocument(const std::string& path) {
    SetLastError(DocError::None);
    m_contentsDiscarded = false;

    // Only regular files: a folder cannot be read, and a pipe or device could block forever
    // (OpenRegularFile does not wait for a FIFO's writer).
    struct stat st {};
    const int fd = safefile::OpenRegularFile(path, st);
    if (fd < 0) {
        SetLastError(DocErrorFromOsError(errno, DocError::OpenFailed), errno == EINVAL ? 0 : errno);
        return false;
    }
    CDescriptorGuard guard(fd);

    if (st.st_size == 0) {
        // An empty file is an empty document; it is not read at all.
        DeleteContents();
        m_contentsDiscarded = true;
    } else {
        CDescriptorFile file(fd);
        if (!ReadFromFile(file))
            return false;
    }
    RememberFile(fd);
    SetModifiedFlag(false);
    TellViews(&CView::OnDocumentOpened);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
    SetLastError(DocError::None);
    auto failWith = [this](DocError error, int osError = 0) {
        SetLastError(error, osError);
        return false;
    };

    // Write through symbolic links to the file they name, as writing the file in place would.
    std::string target;
    if (const int error = safefile::ResolveLinks(path, target); error != 0)
        return failWith(DocErrorFromOsError(error, DocError::SaveFailed), error);

    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return failWith(DocError::SaveFailed); // a folder, FIFO or device of that name
        if (IsReadOnlyFile(target, st))
            return failWith(DocError::AccessDenied, EACCES);
    }
    if (std::filesystem::path(target).filename().empty())
        return failWith(DocError::SaveFailed);

    // The whole replacement runs under the target's lock (already held for a read–modify–save).
    safefile::CFileLock localLock;
    safefile::CFileLock* lock = m_fileLock && m_fileLock->Target() == target ? m_fileLock.get() : &localLock;
    if (!lock->IsLocked()) {
        if (const int error = lock->Lock(target); error != 0)
            return failWith(error == EINVAL ? DocError::SaveFailed
                                            : DocErrorFromOsError(error, DocError::SaveFailed),
                            error == EINVAL ? 0 : error);
    }
    const bool exists = !lock->CreatedFile();
    if (exists && ::stat(target.c_str(), &st) != 0)
        return failWith(DocErrorFromOsError(errno, DocError::SaveFailed), errno);
    safefile::RemoveStaleTempFiles(target);

    // A hidden, uniquely named file beside the target, so that the final rename stays within one
    // file system and either replaces the target completely or not at all.
    safefile::CTempFile temp;
    if (const int error = temp.Create(target); error != 0)
        return failWith(DocErrorFromOsError(error, DocError::SaveFailed), error);
    const int fd = temp.Fd();
    if (exists) {
        // The replacement keeps the old file's owner (where we may set it) and permissions.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not permitted: the new file stays ours, which only the superuser could change.
        }
        ::fchmod(fd, st.st_mode & 0777);
    }

    CDescriptorFile file(fd);
    if (!WriteToFile(file))
        return false; // the temporary file goes with `temp`
    if (::fsync(fd) != 0)
        return failWith(DocErrorFromOsError(errno, DocError::SaveFailed), errno);
    struct stat written {};
    const bool haveStamp = ::fstat(fd, &written) == 0;
    if (const int error = temp.Commit(); error != 0)
        return failWith(DocErrorFromOsError(error, DocError::SaveFailed), error);
    lock->KeepFile();

    // Make the rename itself durable (best effort: some file systems refuse to sync a folder).
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (folder.empty())
        folder = ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }

    m_fileStamp = {};
    if (haveStamp) {
        m_fileStamp.known = true;
        m_fileStamp.dev = written.st_dev;
        m_fileStamp.ino = written.st_ino;
        m_fileStamp.size = written.st_size;
        m_fileStamp.mtimeSec = written.st_mtim.tv_sec;
        m_fileStamp.mtimeNsec = written.st_mtim.tv_nsec;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::RememberFile(int fd) {
    struct stat st {};
    m_fileStamp = {};
    if (::fstat(fd, &st) != 0)
        return;
    m_fileStamp.known = true;
    m_fileStamp.dev = st.st_dev;
    m_fileStamp.ino = st.st_ino;
    m_fileStamp.size = st.st_size;
    m_fileStamp.mtimeSec = st.st_mtim.tv_sec;
    m_fileStamp.mtimeNsec = st.st_mtim.tv_nsec;
}

bool CDocument::FileChangedOnDisk() const {
    if (!m_fileStamp.known || m_pathName.empty())
        return false;
    struct stat st {};
    if (::stat(m_pathName.c_str(), &st) != 0)
        return false;
    return st.st_dev != m_fileStamp.dev || st.st_ino != m_fileStamp.ino || st.st_size != m_fileStamp.size ||
           st.st_mtim.tv_sec != m_fileStamp.mtimeSec || st.st_mtim.tv_nsec != m_fileStamp.mtimeNsec;
}

bool CDocument::LockFile(const std::string& path) {
    SetLastError(DocError::None);
    UnlockFile();
    std::string target;
    if (const int error = safefile::ResolveLinks(path, target); error != 0) {
        SetLastError(DocErrorFromOsError(error, DocError::OpenFailed), error);
        return false;
    }
    auto lock = std::make_unique<safefile::CFileLock>();
    if (const int error = lock->Lock(target); error != 0) {
        SetLastError(error == EINVAL ? DocError::OpenFailed
                                     : DocErrorFromOsError(error, DocError::OpenFailed),
                     error == EINVAL ? 0 : error);
        return false;
    }
    m_fileLock = std::move(lock);
    return true;
}

void CDocument::UnlockFile() {
    m_fileLock.reset();
}

// ---------------------------------------------------------------------------------------------
// CDocument: command sequences

bool CDocument::NewDocument() {
    SetLastError(DocError::None);
    if (!OnNewDocument())
        return false;
    SetTitle(kUntitled);
    return true;
}

bool CDocument::OpenDocumentFile(const std::string& path) {
    if (OnOpenDocument(path)) {
        SetPathName(path);
        SetModifiedFlag(false);
        return true;
    }
    const DocError error = LastError();
    std::string detail = LastErrorDetail();
    if (m_contentsDiscarded) {
        // The old content is gone and the new one is unusable: start anew, as File New does.
        OnNewDocument();
        SetTitle(kUntitled);
    }
    SetLastError(error, 0, std::move(detail));
    return false;
}

bool CDocument::SaveDocumentFile(const std::string& path) {
    if (!OnSaveDocument(path))
        return false;
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SaveNeedsName() const {
    if (m_pathName.empty())
        return true;
    struct stat st {};
    if (::stat(m_pathName.c_str(), &st) != 0)
        return false; // gone: saving creates it again
    return !S_ISREG(st.st_mode) || IsReadOnlyFile(m_pathName, st);
}

std::string CDocument::SaveChangesPrompt() const {
    return "Save changes to " + m_title + "?";
}
