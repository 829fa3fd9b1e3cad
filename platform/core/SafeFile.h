// Replacing a file safely on a system where other processes (another tavrel-calc, the window, an
// editor) may touch it at the same time: following symbolic links to the file they name, opening
// without blocking on a FIFO or device, an exclusive lock for a whole read–modify–replace, and
// temporary files that never stay behind.
//
// A temporary file lives beside its target as ".<name>.tavrel-save-XXXXXX" (six letters or
// digits). Its writer holds an advisory lock on it while it is alive, and removes it on failure
// and on SIGINT, SIGTERM and SIGHUP. A temporary file of that name that nobody holds locked was
// left by a writer that was killed outright; the next save of the same target removes it.
#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace safefile {

/// The part of a temporary file's name after the target's name.
inline constexpr const char* kTempMarker = ".tavrel-save-";

/// Follows symbolic links from `path` to the file they finally name, which need not exist (a
/// dangling link names the file to create). Relative links count from their own folder.
/// Returns 0 with `target` set, or an errno value (ELOOP for a loop or an overlong chain).
int ResolveLinks(const std::string& path, std::string& target);

/// True when both paths name one existing file (the same device and inode, through symbolic
/// links): an output there would be written over the input it is made from.
bool IsSameFile(const std::string& a, const std::string& b);
/// True when the open descriptor fd is the existing file at path (same device and inode).
bool IsSameFile(int fd, const std::string& path);
/// True when the two open descriptors are one regular file.
bool IsSameFile(int fd1, int fd2);

/// Opens an existing regular file for reading without waiting on a FIFO or device. Returns the
/// descriptor with `st` filled, or -1 with errno set (EINVAL: not a regular file).
int OpenRegularFile(const std::string& path, struct stat& st);

/// An exclusive advisory lock (flock) on a file, held for a whole read–modify–replace. Other
/// lockers wait; plain readers are not held up. A missing file is created empty (an empty point
/// file is an empty document) so that there is something to lock; it is removed again at Unlock
/// when it is still empty and no save has kept it.
class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    /// Locks `target` (symbolic links already resolved), waiting for other holders. Returns 0, or
    /// an errno value (EINVAL: the target is not a regular file).
    int Lock(const std::string& target);
    /// Releases the lock (removing a file the lock created that stayed empty).
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }
    const std::string& Target() const { return m_target; }
    /// A save has put real content at the target: keep it at Unlock.
    void KeepFile() { m_created = false; }
    /// Whether the target did not exist before Lock.
    bool CreatedFile() const { return m_created; }

private:
    int m_fd = -1;
    std::string m_target;
    bool m_created = false;
    int m_slot = -1;
};

/// A temporary file beside a target, to be renamed over it when complete. Locked while it exists
/// and removed on failure, in the destructor and on SIGINT, SIGTERM and SIGHUP.
class CTempFile {
public:
    CTempFile() = default;
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    /// Creates the file beside `target` (with the usual permissions of a new file). Returns 0 or
    /// an errno value.
    int Create(const std::string& target);
    int Fd() const { return m_fd; }
    const std::string& Name() const { return m_name; }
    /// Renames the file over the target. Returns 0 or an errno value (the file is then removed).
    int Commit();
    /// Removes the file now.
    void Discard();

private:
    int m_fd = -1;
    std::string m_name;
    std::string m_target;
    int m_slot = -1;
};

/// Removes the temporary files of `target` that their writers left when they were killed (those
/// nobody holds locked). Call it while holding the target's CFileLock.
void RemoveStaleTempFiles(const std::string& target);

} // namespace safefile
