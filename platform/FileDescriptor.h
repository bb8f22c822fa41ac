#pragma once

#include <QByteArray>

#include <optional>

/** An open POSIX file descriptor, closed when the object goes. */
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor();
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    /** Closes the one held and takes fd. */
    void Reset(int fd);
    /** Closes now and tells whether the close succeeded. */
    bool Close();

    /** Writes all of data, going on after interruptions. */
    static bool WriteAll(int fd, const QByteArray& data);

    /**
     * The whole content of the regular file open at fd, read from its start; nullopt when
     * it is not a regular file, a read fails, or it is (or grows while read) larger than
     * maxSize bytes.
     */
    static std::optional<QByteArray> ReadRegular(int fd, qint64 maxSize);

private:
    int m_fd;
};
