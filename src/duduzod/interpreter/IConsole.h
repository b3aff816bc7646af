#pragma once

#include "duduzod/interpreter/PrintSpaceType.h"

#include <QString>

namespace Ruvududor::platform {
class CancellationToken;
}

namespace DuDuzod {

class QvColor;

// What CLS or PAPER asks of a console (QvGlobalConnections::ClearType).
enum class ClearType { Cls = 0, Paper = 1 };

// The console a running program writes to and reads from.
class IConsole {
public:
    virtual ~IConsole() = default;
    virtual void ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType) = 0;
    // Asks for one line; may run the event loop until answered or cancelled.
    virtual QString GetInputAsync(const Ruvududor::platform::CancellationToken& ct, const QString& prompt,
                                  const QString& defaultValue) = 0;
    virtual void Console(const QString& str) = 0;
    virtual QString GetAt(int row, int col, int nchar) = 0;
    virtual void PrintAt(PrintSpaceType pst, const QString& str, int row, int col) = 0;
    // The next pending key, or "" when there is none.
    virtual QString Inkeys() = 0;
    virtual QvColor GetBackground() = 0;
    virtual QvColor GetForeground() = 0;
};

} // namespace DuDuzod
