#include "platform/core/SafeFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

namespace safefile {

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kUniqueLength = 6;
/// Longest part of the target's name that goes into a temporary file's name: the whole name stays
/// within the 255 bytes a file name may have.
constexpr std::size_t kMaxNameInTemp = 200;
/// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

// ---- Clean-up on SIGINT, SIGTERM and SIGHUP ------------------------------------------------
//
// A few fixed slots of paths that the handler removes: temporary files (always) and empty files a
// lock created (only while they are still that empty file). The handler uses async-signal-safe
// calls only, then restores the previous disposition and raises the signal again, so the process
// ends (or the program's own handler runs) as it would have without us.

struct CleanupSlot {
    std::atomic<bool> active{false};
    bool onlyIfEmpty = false;
    dev_t dev = 0;
    ino_t ino = 0;
    char path[PATH_MAX] = {};
};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
std::array<CleanupSlot, 8> g_slots;
struct sigaction g_previous[std::size(kSignals)];
bool g_installed[std::size(kSignals)] = {};
int g_activeSlots = 0;
std::mutex g_slotMutex;

void CleanUpOnSignal(int signal) {
    const int savedErrno = errno;
    for (CleanupSlot& slot : g_slots) {
        if (!slot.active.load())
            continue;
        if (slot.onlyIfEmpty) {
            struct stat st {};
            if (::lstat(slot.path, &st) != 0 || st.st_dev != slot.dev || st.st_ino != slot.ino ||
                st.st_size != 0)
                continue;
        }
        ::unlink(slot.path);
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == signal && g_installed[i])
            ::sigaction(signal, &g_previous[i], nullptr);
    errno = savedErrno;
    ::raise(signal); // delivered once this handler returns, with the previous disposition
}

int AddCleanup(const std::string& path, bool onlyIfEmpty, const struct stat* st) {
    if (path.size() >= PATH_MAX)
        return -1;
    std::lock_guard lock(g_slotMutex);
    for (std::size_t s = 0; s < g_slots.size(); ++s) {
        CleanupSlot& slot = g_slots[s];
        if (slot.active.load())
            continue;
        slot.onlyIfEmpty = onlyIfEmpty;
        slot.dev = st ? st->st_dev : 0;
        slot.ino = st ? st->st_ino : 0;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.active.store(true);
        if (g_activeSlots++ == 0) {
            for (std::size_t i = 0; i < std::size(kSignals); ++i) {
                g_installed[i] = false;
                struct sigaction current {};
                if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
                    continue; // an ignored signal ends nothing: nothing to clean up
                struct sigaction action {};
                action.sa_handler = CleanUpOnSignal;
                sigemptyset(&action.sa_mask);
                for (int other : kSignals)
                    sigaddset(&action.sa_mask, other);
                action.sa_flags = SA_RESTART;
                if (::sigaction(kSignals[i], &action, &g_previous[i]) == 0)
                    g_installed[i] = true;
            }
        }
        return static_cast<int>(s);
    }
    return -1; // no slot free: the file is still removed on every other path
}

void RemoveCleanup(int& slotIndex) {
    if (slotIndex < 0)
        return;
    std::lock_guard lock(g_slotMutex);
    g_slots[static_cast<std::size_t>(slotIndex)].active.store(false);
    slotIndex = -1;
    if (--g_activeSlots == 0) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            if (g_installed[i]) {
                ::sigaction(kSignals[i], &g_previous[i], nullptr);
                g_installed[i] = false;
            }
    }
}

/// Holds SIGINT, SIGTERM and SIGHUP back for a scope: between creating a file and registering it for
/// the clean-up, a signal would leave the file behind.
class SignalBlock {
public:
    SignalBlock() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kSignals)
            sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~SignalBlock() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

private:
    sigset_t m_previous;
};

/// flock that waits, retried when a signal interrupts it. Returns 0 or errno.
int LockDescriptor(int fd, int operation) {
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

/// Whether a failed flock means only that the file system has no such locks (then we go on
/// without one, as every program on such a file system must).
bool LocksUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

std::string TempPrefix(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path path(target);
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::string name = path.filename().string();
    if (name.size() > kMaxNameInTemp)
        name.resize(kMaxNameInTemp);
    return (folder / ("." + name + kTempMarker)).string();
}

} // namespace

int ResolveLinks(const std::string& path, std::string& target) {
    namespace fs = std::filesystem;
    std::string current = path;
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // Missing (to be created) or not a link: this is the file. A missing folder on the way
            // shows when the file is created.
            target = current;
            return 0;
        }
        if (followed >= kMaxLinks)
            return ELOOP;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) >= buffer.size())
            return ENAMETOOLONG; // the link changed under us; do not guess
        const fs::path linked(std::string(buffer.data(), static_cast<std::size_t>(n)));
        current =
            linked.is_absolute() ? linked.string() : (fs::path(current).parent_path() / linked).string();
    }
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool IsSameFile(int fd, const std::string& path) {
    struct stat sa {};
    struct stat sb {};
    return ::fstat(fd, &sa) == 0 && ::stat(path.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool IsSameFile(int fd1, int fd2) {
    struct stat sa {};
    struct stat sb {};
    return ::fstat(fd1, &sa) == 0 && ::fstat(fd2, &sb) == 0 && S_ISREG(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int OpenRegularFile(const std::string& path, struct stat& st) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// ---- CFileLock --------------------------------------------------------------------------------

CFileLock::~CFileLock() {
    Unlock();
}

int CFileLock::Lock(const std::string& target) {
    Unlock();
    // Another process may replace the file (rename) between our open and our lock: then we hold a
    // lock on a file that is no longer at the path, and must try again on the new one.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        bool created = false;
        struct stat st {};
        int fd = OpenRegularFile(target, st);
        int slot = -1;
        if (fd < 0 && errno == ENOENT) {
            const SignalBlock block;
            fd = ::open(target.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                continue; // someone else created it just now
            if (fd >= 0) {
                created = true;
                if (::fstat(fd, &st) != 0) {
                    const int error = errno;
                    ::close(fd);
                    ::unlink(target.c_str());
                    return error;
                }
                slot = AddCleanup(target, true, &st);
            }
        }
        if (fd < 0)
            return errno;
        const int lockError = LockDescriptor(fd, LOCK_EX);
        if (lockError != 0 && !LocksUnsupported(lockError)) {
            RemoveCleanup(slot);
            ::close(fd);
            if (created)
                ::unlink(target.c_str());
            return lockError;
        }
        struct stat now {};
        if (::stat(target.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
            RemoveCleanup(slot);
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_target = target;
        m_created = created;
        m_slot = slot;
        return 0;
    }
    return EAGAIN;
}

void CFileLock::Unlock() {
    if (m_fd < 0)
        return;
    if (m_created) {
        // Nothing was saved: the empty file we made for the lock goes again, unless it is no longer
        // ours (replaced or written meanwhile).
        struct stat mine {};
        struct stat now {};
        if (::fstat(m_fd, &mine) == 0 && mine.st_size == 0 && ::lstat(m_target.c_str(), &now) == 0 &&
            now.st_dev == mine.st_dev && now.st_ino == mine.st_ino)
            ::unlink(m_target.c_str());
    }
    RemoveCleanup(m_slot);
    ::close(m_fd); // releases the lock
    m_fd = -1;
    m_created = false;
    m_target.clear();
}

// ---- CTempFile --------------------------------------------------------------------------------

CTempFile::~CTempFile() {
    Discard();
}

int CTempFile::Create(const std::string& target) {
    Discard();
    static std::mt19937_64 generator{std::random_device{}()};
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < kUniqueLength; ++i)
            name += kLetters[generator() % (sizeof kLetters - 1)];
        const SignalBlock block;
        // 0666 less the umask, as any new file; mkstemp would give 0600.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        m_slot = AddCleanup(name, false, nullptr);
        // Held as long as we live: a later save tells our file from one a killed writer left.
        const int lockError = LockDescriptor(fd, LOCK_EX | LOCK_NB);
        if (lockError != 0 && !LocksUnsupported(lockError) && lockError != EWOULDBLOCK) {
            RemoveCleanup(m_slot);
            ::close(fd);
            ::unlink(name.c_str());
            return lockError;
        }
        m_fd = fd;
        m_name = name;
        m_target = target;
        return 0;
    }
    return EEXIST;
}

int CTempFile::Commit() {
    if (m_fd < 0)
        return EBADF;
    if (::rename(m_name.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        Discard();
        return error;
    }
    RemoveCleanup(m_slot);
    ::close(m_fd);
    m_fd = -1;
    m_name.clear();
    return 0;
}

void CTempFile::Discard() {
    if (m_fd < 0)
        return;
    ::unlink(m_name.c_str());
    RemoveCleanup(m_slot);
    ::close(m_fd);
    m_fd = -1;
    m_name.clear();
}

// ---- Stale temporary files ------------------------------------------------------------------

void RemoveStaleTempFiles(const std::string& target) {
    namespace fs = std::filesystem;
    const std::string prefix = TempPrefix(target);
    fs::path folder = fs::path(prefix).parent_path();
    if (folder.empty())
        folder = ".";
    const std::string namePrefix = fs::path(prefix).filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != namePrefix.size() + kUniqueLength ||
            name.substr(0, namePrefix.size()) != namePrefix)
            continue;
        const std::string_view unique = name.substr(namePrefix.size());
        if (unique.find_first_not_of(std::string_view(kLetters, sizeof kLetters - 1)) !=
            std::string_view::npos)
            continue;
        candidates.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : candidates) {
        const std::string path = (folder / name).string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Only our own regular files, and only when no living writer holds them.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace safefile
