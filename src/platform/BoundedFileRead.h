#pragma once
// Reading a whole file the user's folders hold, safely: only a regular file
// (a link only when it leads to one), never more than a cap, and never a read
// that can block (a FIFO or a device is refused before anything is read).
#include <QByteArray>
#include <QString>

namespace Ruvududor::platform {

struct BoundedRead {
    bool ok = false;
    QByteArray bytes;
    // Why nothing was read, as the end of "UNABLE TO LOAD <file>: <error>".
    QString error;
};

BoundedRead ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace Ruvududor::platform
