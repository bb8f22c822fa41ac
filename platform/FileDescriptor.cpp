/*
 * Owns a POSIX descriptor by closing it on destruction or replacement, and adds whole-buffer reads
 * and writes that retry interrupted calls and carry on after partial ones.
 */
#include "FileDescriptor.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

CFileDescriptor::~CFileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CFileDescriptor::Reset(int fd)
{
    Close();
    m_fd = fd;
}

bool CFileDescriptor::Close()
{
    // Forgotten before the close, so that a failed close is not repeated by the destructor on a
    // number that may be in use again.
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

bool CFileDescriptor::WriteAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

std::optional<QByteArray> CFileDescriptor::ReadRegular(int fd, qint64 maxSize)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize)
        return std::nullopt;
    // One byte more than the size, to notice a file that grows while it is read.
    QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == data.size()) {
            if (data.size() > maxSize)
                return std::nullopt;
            // Doubles, but stops one byte over the limit: with maxSize 100, a 10-byte file starts
            // at 11 and may grow to 22, 44, 88 and 101.
            data.resize(qsizetype(qMin<qint64>(qint64(data.size()) * 2, maxSize + 1)));
        }
        // pread takes its own offset, so the descriptor's file position neither matters nor moves.
        const ssize_t n = ::pread(fd, data.data() + have, size_t(data.size() - have), have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        have += n;
    }
    if (have > maxSize)
        return std::nullopt;
    data.truncate(have);
    return data;
}
