#include "ui/FileBytes.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes into an existing FIFO or device. Opened without blocking, so a FIFO without a reader
// fails at once; then the writes block as usual.
bool WriteInto(const QByteArray& target, const QByteArray& bytes, QString& error) {
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = SystemReason(errno);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int failure = 0;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR)
        failure = errno;
    if (failure != 0) {
        error = SystemReason(failure);
        return false;
    }
    return true;
}

} // namespace

bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString& error) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) { // through links: what they name
        if (S_ISDIR(st.st_mode)) {
            error = SystemReason(EISDIR);
            return false;
        }
        if (!S_ISREG(st.st_mode))
            return WriteInto(name, bytes, error);
    }
    // Written beside the target and renamed over it when complete (through a link: over the file
    // it names), so a failed write leaves an existing file as it was.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // A failed write's reason (a full disk) reaches QSaveFile only as "Unknown error": the
        // system's own reason says what happened.
        const int reason = errno;
        error = reason != 0 ? SystemReason(reason) : file.errorString();
        return false;
    }
    return true;
}
