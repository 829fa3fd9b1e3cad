// A FIFO in a test folder with a reader on a thread that keeps what a writer sends, so that a
// test can write "into" it and check that the FIFO is still a FIFO afterwards. The read end is
// open before any writer comes (a writer that opens without blocking then finds it).
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class CFifoReader {
public:
    explicit CFifoReader(const QString& path) : m_path(path.toLocal8Bit()) {
        if (::mkfifo(m_path.constData(), 0600) != 0)
            return;
        m_fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return;
        m_thread = std::thread([this] {
            char buffer[1 << 16];
            for (;;) {
                const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
                if (n > 0) {
                    m_received.append(buffer, n);
                } else if (n == 0 && m_done) {
                    return; // no writer any more and none to come: all is read
                } else {
                    ::usleep(1000);
                }
            }
        });
    }
    ~CFifoReader() { Finish(); }

    bool Ok() const { return m_fd >= 0; }
    /// The writing is over: everything it sent, once read.
    QByteArray Finish() {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return m_received;
    }
    /// Whether the path still names a FIFO (and was not replaced by a regular file).
    bool StillAFifo() const {
        struct stat st {};
        return ::lstat(m_path.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    QByteArray m_path;
    int m_fd = -1;
    std::atomic<bool> m_done{false};
    QByteArray m_received;
    std::thread m_thread;
};
