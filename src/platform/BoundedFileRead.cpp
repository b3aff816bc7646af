/*
 * Reads a file through one POSIX descriptor and checks type and size on it before reading. The cap
 * is applied again to each chunk, and a result has either ok with all bytes or an error with none.
 */
#include "platform/BoundedFileRead.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ruvududor::platform {

namespace {
QString MegabyteText(qint64 bytes)
{
    // 4194304 gives "4 MB", 1000000 gives "1000000 bytes".
    if (bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 bytes").arg(bytes);
}
} // namespace

BoundedRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    BoundedRead result;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    struct stat st {};
    // Asks about the opened descriptor, not the path, so what is checked is what gets read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        result.error = QStringLiteral("it is not a regular file");
    } else if (st.st_size > maxBytes) {
        result.error = QStringLiteral("the file is larger than %1").arg(MegabyteText(maxBytes));
    } else {
        // The size is only a hint: the file may grow while it is read.
        result.bytes.reserve(static_cast<qsizetype>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                // A signal interrupted the read before any data came; try again.
                if (errno == EINTR)
                    continue;
                result.error = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            // Only reaching the end of the file makes the read a success.
            if (n == 0) {
                result.ok = true;
                break;
            }
            // Tested before appending, so a file of exactly maxBytes passes and the buffer never
            // exceeds it.
            if (result.bytes.size() + n > maxBytes) {
                result.error = QStringLiteral("the file is larger than %1").arg(MegabyteText(maxBytes));
                break;
            }
            result.bytes.append(buffer, static_cast<qsizetype>(n));
        }
        if (!result.ok)
            result.bytes.clear();
    }
    ::close(fd);
    return result;
}

} // namespace Ruvududor::platform
