#include "platform/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace winzarv {

int ReadFileBytes(const QString& path, QByteArray* content)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return code;
    }
    // One byte more than the file holds, so that the end is seen in the
    // first read; a file that grows meanwhile is read to its new end.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(2 * bytes.size());
        const ssize_t done =
            ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {
            const int code = errno;
            ::close(fd);
            return code;
        }
        if (done == 0)
            break;
        got += done;
    }
    ::close(fd);
    bytes.resize(got);
    *content = std::move(bytes);
    return 0;
}

bool ReadWholeFile(const QString& path, QByteArray* content, QString* error)
{
    const int code = ReadFileBytes(path, content);
    if (code != 0 && error)
        *error = QStringLiteral("Cannot read %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(code)));
    return code == 0;
}

bool FileChangedFrom(const QString& path, const QByteArray& content)
{
    QByteArray now;
    return ReadFileBytes(path, &now) == 0 && now != content;
}

} // namespace winzarv
