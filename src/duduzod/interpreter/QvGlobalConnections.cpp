/*
 * Connects a running program to registered objects and to the console. QvExternals keeps the
 * objects in a list for registration order and keeps a hash from name to list position for
 * look-up; the two must change together. QvGlobalConnections adds objects under their preferred
 * names, passes console calls on when a console is set, and calls a method on the registered
 * objects in turn.
 */
#include "duduzod/interpreter/QvGlobalConnections.h"

#include "duduzod/values/QvColor.h"
#include "duduzod/values/QvValue.h"

namespace DuDuzod {

std::shared_ptr<IObjectValue> QvExternals::value(const QString& name) const
{
    const auto it = index.constFind(name);
    if (it == index.cend())
        return nullptr;
    return entries.at(it.value()).second;
}

bool QvExternals::insert(const QString& name, std::shared_ptr<IObjectValue> object)
{
    if (index.contains(name))
        return false;
    // The position is taken before the append: with two entries present, the new one gets index 2,
    // which is where append puts it. Entries are not removed, so stored positions stay right.
    index.insert(name, static_cast<int>(entries.size()));
    entries.append({name, std::move(object)});
    return true;
}

void QvGlobalConnections::AddExternal(const std::shared_ptr<IObjectValue>& external)
{
    if (!external)
        return;
    Externals.insert(external->PreferredName(), external);
}

void QvGlobalConnections::WriteLine(const QString& text)
{
    if (DoConsole)
        DoConsole->Console(text);
}

void QvGlobalConnections::PrintAt(PrintSpaceType spaceType, const QString& text, int row, int col)
{
    if (DoConsole)
        DoConsole->PrintAt(spaceType, text, row, col);
}

QString QvGlobalConnections::Inkeys()
{
    return DoConsole ? DoConsole->Inkeys() : QString();
}

std::optional<QvColor> QvGlobalConnections::GetForeground()
{
    if (!DoConsole)
        return std::nullopt;
    return DoConsole->GetForeground();
}

std::optional<QvColor> QvGlobalConnections::GetBackground()
{
    if (!DoConsole)
        return std::nullopt;
    return DoConsole->GetBackground();
}

void QvGlobalConnections::ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType)
{
    if (DoConsole)
        DoConsole->ClsAsync(background, foreground, clearType);
}

void QvGlobalConnections::RunOnAll(QvRunContext& context, const QString& function)
{
    QvValue result;
    // All calls share this empty list and result, so a later object can see what an earlier one
    // left in result.
    const QvArgList noArgs;
    // Copy first: an object's method may register another object.
    const QList<QvExternals::Entry> objects(Externals.begin(), Externals.end());
    for (const auto& entry : objects) {
        if (entry.second)
            entry.second->RunAsync(context, function, noArgs, result);
    }
}

} // namespace DuDuzod
