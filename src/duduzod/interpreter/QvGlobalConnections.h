#pragma once

#include "duduzod/interpreter/IConsole.h"
#include "duduzod/core/IExpression.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace Ruvududor::platform {
class CancellationTokenSource;
}

namespace DuDuzod {

class IObjectValue;
class QvColor;
class QvPackage;
class QvRunContext;

enum class Visibility { Visible = 0, Collapsed = 1 };

// The stop control shown while a program runs. A run hands it its
// cancellation source, shows it, and hides it when it ends; runs nest, so
// the control keeps the sources of every live run.
class IDoStopProgram {
public:
    virtual ~IDoStopProgram() = default;
    virtual void SetStopProgramVisibility(Visibility visibility) = 0;
    virtual void SetStopProgramCancellationTokenSource(Ruvududor::platform::CancellationTokenSource* source) = 0;
};

// Registered objects by name, kept in the order they were registered.
class QvExternals {
public:
    using Entry = std::pair<QString, std::shared_ptr<IObjectValue>>;

    bool contains(const QString& name) const { return index.contains(name); }
    std::shared_ptr<IObjectValue> value(const QString& name) const;
    // Adds unless the name is taken; answers whether it was added.
    bool insert(const QString& name, std::shared_ptr<IObjectValue> object);
    int size() const { return static_cast<int>(entries.size()); }
    bool isEmpty() const { return entries.isEmpty(); }
    QList<Entry>::const_iterator begin() const { return entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return entries.cend(); }

private:
    QList<Entry> entries;
    QHash<QString, int> index;
};

// Everything outside the language that a running program reaches: the
// registered objects, the console, the package being run, the stop control.
class QvGlobalConnections {
public:
    using ClearType = DuDuzod::ClearType;

    QvExternals Externals;
    std::shared_ptr<QvPackage> Package;
    IDoStopProgram* DoStopProgram = nullptr;
    IConsole* DoConsole = nullptr;
    QObject* CurrMediaElement = nullptr;

    // Registers under the object's PreferredName; the first one registered wins.
    void AddExternal(const std::shared_ptr<IObjectValue>& external);

    // Console forwarders: no console, no effect (or an empty answer).
    void WriteLine(const QString& text);
    void PrintAt(PrintSpaceType spaceType, const QString& text, int row, int col);
    QString Inkeys();
    std::optional<QvColor> GetForeground();
    std::optional<QvColor> GetBackground();
    void ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType);

    // Calls the method on every registered object in registration order, with
    // one empty argument list and one shared result holder; statuses are ignored.
    void RunOnAll(QvRunContext& context, const QString& function);
};

} // namespace DuDuzod
