#include "platform/core/CDocument.h"

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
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

/// Creates a new file of a unique name "<prefix>XXXXXX" for writing, as mkstemp does, but with
/// the permissions of any newly created file (0666 less the umask) rather than 0600. Returns the
/// descriptor and sets name, or returns -1 with errno set.
int CreateUniqueFile(const std::string& prefix, std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kLetters[generator() % (sizeof kLetters - 1)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
        return true;
    } catch (const CArchiveException&) {
        error = DocError::BadFormat;
    } catch (const CFileException& e) {
        error = DocErrorFromOsError(e.m_lOsError, DocError::OpenFailed);
    } catch (const std::bad_alloc&) {
        error = DocError::OutOfMemory;
    }
    DeleteContents(); // the points read so far do not make a document
    SetLastError(error);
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
        error = DocErrorFromOsError(e.m_lOsError, DocError::SaveFailed);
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

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(DocErrorFromOsError(errno, DocError::OpenFailed));
        return false;
    }
    CDescriptorGuard guard(fd);
    struct stat st {};
    // Only regular files: a folder cannot be read, and a pipe or device could block forever.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(DocError::OpenFailed);
        return false;
    }

    if (st.st_size == 0) {
        // An empty file is an empty document; it is not read at all.
        DeleteContents();
        m_contentsDiscarded = true;
    } else {
        CDescriptorFile file(fd);
        if (!ReadFromFile(file))
            return false;
    }
    SetModifiedFlag(false);
    TellViews(&CView::OnDocumentOpened);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
    namespace fs = std::filesystem;
    SetLastError(DocError::None);

    // Write through a symbolic link to the file it names, as writing the file in place would.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            SetLastError(DocError::SaveFailed); // a folder (or device) of that name
            return false;
        }
        if (IsReadOnlyFile(target, st)) {
            SetLastError(DocError::AccessDenied);
            return false;
        }
    }

    const fs::path targetPath(target);
    const std::string fileName = targetPath.filename().string();
    if (fileName.empty()) {
        SetLastError(DocError::SaveFailed);
        return false;
    }
    fs::path folder = targetPath.parent_path();
    if (folder.empty())
        folder = ".";

    // A hidden, uniquely named file beside the target, so that the final rename stays within one
    // file system and either replaces the target completely or not at all.
    std::string tempName;
    const int fd = CreateUniqueFile((folder / ("." + fileName + ".")).string(), tempName);
    if (fd < 0) {
        SetLastError(DocErrorFromOsError(errno, DocError::SaveFailed));
        return false;
    }
    CDescriptorGuard guard(fd);
    if (exists) {
        // The replacement keeps the old file's owner (where we may set it) and permissions.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not permitted: the new file stays ours, which only the superuser could change.
        }
        ::fchmod(fd, st.st_mode & 0777);
    }

    auto fail = [&](DocError error) {
        SetLastError(error);
        ::unlink(tempName.c_str());
        return false;
    };

    CDescriptorFile file(fd);
    if (!WriteToFile(file))
        return fail(LastError());
    if (::fsync(fd) != 0)
        return fail(DocErrorFromOsError(errno, DocError::SaveFailed));
    if (const int closeError = guard.Close(); closeError != 0)
        return fail(DocErrorFromOsError(closeError, DocError::SaveFailed));
    if (::rename(tempName.c_str(), target.c_str()) != 0)
        return fail(DocErrorFromOsError(errno, DocError::SaveFailed));

    // Make the rename itself durable (best effort: some file systems refuse to sync a folder).
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }

    SetModifiedFlag(false);
    return true;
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
    if (m_contentsDiscarded) {
        // The old content is gone and the new one is unusable: start anew, as File New does.
        OnNewDocument();
        SetTitle(kUntitled);
    }
    SetLastError(error);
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
