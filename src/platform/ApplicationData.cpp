/*
 * Keeps typed settings in two trees of containers, roaming and local, each stored as one JSON file
 * below a data root. A setter reduces its value to one of four kinds, changes the container's map
 * and calls Changed(), which climbs to the top container and hands it to the owning
 * ApplicationData. That object writes the whole tree at once or marks its file dirty and queues a
 * single save for the event loop. Loading runs the other way, and entries that cannot be decoded
 * are held aside and merged back in on the next write. One shared instance serves the process, and
 * its destructor writes whatever is still pending.
 */
#include "platform/ApplicationData.h"

#include "platform/FileWriter.h"
#include "platform/Installation.h"
#include "platform/NumberFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace Ruvududor::platform {

namespace {

// A double that JSON would read back as an integer (2.0) or cannot hold at
// all (NaN, infinities) is kept as {"number": "<round-trip text>"}.
const QLatin1String kNumberTag("number");

// Counterpart of DecodeValue: what is written here must come back with the same type. 2.5 goes out
// as a plain JSON number, while 2.0 equals its own truncation, so it is tagged and returns as a
// double instead of an integer.
QJsonValue EncodeValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double: {
        double d = v.toDouble();
        // NaN differs from its own truncation, so without the isfinite test it would pass as a
        // plain number.
        if (std::isfinite(d) && d != std::trunc(d))
            return d;
        return QJsonObject{{kNumberTag, NumberFormat::Format(d, u"R", Culture::Invariant())}};
    }
    default:
        return QJsonValue();
    }
}

// An invalid result tells LoadFrom that the entry is not understood and has to be kept as it was
// read.
QVariant DecodeValue(const QJsonValue& j)
{
    switch (j.type()) {
    case QJsonValue::String:
        return j.toString();
    case QJsonValue::Bool:
        return j.toBool();
    case QJsonValue::Double: {
        // The variant shows how Qt holds the number: 7 arrives as LongLong and stays an integer,
        // 2.5 arrives as a double.
        QVariant v = j.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return v.toLongLong();
        return j.toDouble();
    }
    case QJsonValue::Object: {
        QJsonObject o = j.toObject();
        // Only an object with exactly this one text member counts as a tagged double; any other
        // object, or a text that does not parse, yields an invalid value.
        if (o.size() == 1 && o.value(kNumberTag).isString()) {
            std::optional<double> d =
                NumberFormat::TryParseDouble(o.value(kNumberTag).toString(), Culture::Invariant());
            if (d)
                return *d;
        }
        return {};
    }
    default:
        return {};
    }
}

// The kinds a setting can hold; anything else is refused.
QVariant Normalize(const QVariant& v)
{
    // After this step a value has one of the four types that Kind, SameValue and EncodeValue
    // handle. A float is widened as it is, so 0.1f is kept as about 0.100000001.
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::LongLong:
        return v;
    case QMetaType::Float:
        return double(v.toFloat());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return v.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Integers are stored signed, so 9223372036854775807 is the largest unsigned value
        // accepted; one more is refused, not wrapped to a negative number.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return {};
        return v.toLongLong();
    default:
        return {};
    }
}

// A settings file holds "values" and "containers", each an object; a file
// of any other shape is not one this application wrote, and rewriting it
// from defaults would lose what it holds.
bool HasSettingsShape(const QJsonObject& o)
{
    // Both members may be absent, so an empty object passes. Only the top level is checked here;
    // LoadFrom deals with odd entries further down.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() != QLatin1String("values") && it.key() != QLatin1String("containers"))
            return false;
        if (!it.value().isObject())
            return false;
    }
    return true;
}

// Decides whether SetValue may skip a write, so it has to be stricter than a plain comparison.
bool SameValue(const QVariant& a, const QVariant& b)
{
    // The integer 2 and the double 2.0 are different kinds to a reader, so replacing one with the
    // other counts as a change.
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::Double) {
        double x = a.toDouble(), y = b.toDouble();
        // NaN never equals itself; without this case, storing NaN again would write the file each
        // time. Zeros are told apart by sign below for the opposite reason: they compare equal but
        // are not the same value.
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return a == b;
}

} // namespace

// ------------------------------------------------------------ container

ApplicationDataContainer::ApplicationDataContainer(ApplicationData* owner, ApplicationDataContainer* parent,
                                                   QString name)
    : owner(owner), parent(parent), name(std::move(name))
{}

ApplicationDataContainer::~ApplicationDataContainer() = default;

// Looks at decoded values only: a key whose file entry could not be read counts as missing here,
// in Keys() and in Kind().
bool ApplicationDataContainer::Contains(const QString& key) const
{
    return storedValues.contains(key);
}

QStringList ApplicationDataContainer::Keys() const
{
    return storedValues.keys();
}

ApplicationDataContainer::ValueKind ApplicationDataContainer::Kind(const QString& key) const
{
    auto it = storedValues.find(key);
    if (it == storedValues.end())
        return ValueKind::None;
    switch (it->typeId()) {
    case QMetaType::QString:
        return ValueKind::Text;
    case QMetaType::Double:
        return ValueKind::Number;
    case QMetaType::LongLong:
        return ValueKind::Integer;
    case QMetaType::Bool:
        return ValueKind::Boolean;
    default:
        return ValueKind::None;
    }
}

QVariant ApplicationDataContainer::Value(const QString& key) const
{
    return storedValues.value(key);
}

std::optional<QString> ApplicationDataContainer::Text(const QString& key) const
{
    if (Kind(key) != ValueKind::Text)
        return std::nullopt;
    return storedValues.value(key).toString();
}

std::optional<double> ApplicationDataContainer::Number(const QString& key) const
{
    // An integer is widened to double, which is exact up to 2^53; 9007199254740993 reads as
    // 9007199254740992.
    ValueKind k = Kind(key);
    if (k != ValueKind::Number && k != ValueKind::Integer)
        return std::nullopt;
    return storedValues.value(key).toDouble();
}

std::optional<qint64> ApplicationDataContainer::Integer(const QString& key) const
{
    // There is no conversion from a double, not even from a whole one such as 2.0.
    if (Kind(key) != ValueKind::Integer)
        return std::nullopt;
    return storedValues.value(key).toLongLong();
}

std::optional<bool> ApplicationDataContainer::Boolean(const QString& key) const
{
    if (Kind(key) != ValueKind::Boolean)
        return std::nullopt;
    return storedValues.value(key).toBool();
}

// True means the value was accepted, not that it reached the disk; a failed write shows up in
// ApplicationData::LastSaveFailed().
bool ApplicationDataContainer::SetValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        Remove(key);
        return true;
    }
    QVariant v = Normalize(value);
    // A refused value leaves the earlier one in place.
    if (!v.isValid())
        return false;
    auto it = storedValues.find(key);
    if (it != storedValues.end() && SameValue(*it, v))
        return true; // an unchanged value costs no write
    // A key lives in storedValues or in unreadValues, not in both, so a new value displaces an
    // unread entry of that name. Both maps must be right before Changed(), which may write the
    // file immediately.
    unreadValues.remove(key);
    storedValues.insert(key, v);
    Changed();
    return true;
}

void ApplicationDataContainer::SetText(const QString& key, const QString& value)
{
    // A null or empty QString still makes a valid QVariant, so it is stored and does not remove
    // the key.
    SetValue(key, value);
}

void ApplicationDataContainer::SetNumber(const QString& key, double value)
{
    SetValue(key, value);
}

void ApplicationDataContainer::SetInteger(const QString& key, qint64 value)
{
    SetValue(key, value);
}

void ApplicationDataContainer::SetBoolean(const QString& key, bool value)
{
    SetValue(key, value);
}

bool ApplicationDataContainer::Remove(const QString& key)
{
    // A key may exist only as an unread entry. Dropping that alters the file too, so it counts as
    // a removal and is saved.
    const bool unread = unreadValues.contains(key);
    unreadValues.remove(key);
    if (storedValues.remove(key) == 0 && !unread)
        return false;
    Changed();
    return true;
}

void ApplicationDataContainer::Clear()
{
    // Unread entries count as content: a container holding nothing else is still cleared and
    // saved, while a truly empty one costs no write.
    if (storedValues.isEmpty() && storedContainers.empty() && unreadValues.isEmpty() && unreadContainers.isEmpty())
        return;
    storedValues.clear();
    // Destroys the whole subtree, so pointers obtained earlier from CreateContainer or Container
    // for anything below this one become invalid.
    storedContainers.clear();
    unreadValues = QJsonObject();
    unreadContainers = QJsonObject();
    Changed();
}

ApplicationDataContainer* ApplicationDataContainer::CreateContainer(const QString& name)
{
    // Indexing adds an empty slot for a new name. It must be filled before Changed(), because an
    // immediate save runs ToJson, which dereferences every entry.
    auto& slot = storedContainers[name];
    if (!slot) {
        unreadContainers.remove(name);
        slot.reset(new ApplicationDataContainer(owner, this, name));
        Changed();
    }
    // The container stays owned by this one; the pointer holds until the container is deleted, an
    // ancestor is cleared or deleted, or the data is reloaded.
    return slot.get();
}

ApplicationDataContainer* ApplicationDataContainer::Container(const QString& name) const
{
    auto it = storedContainers.find(name);
    return it == storedContainers.end() ? nullptr : it->second.get();
}

bool ApplicationDataContainer::DeleteContainer(const QString& name)
{
    const bool unread = unreadContainers.contains(name);
    unreadContainers.remove(name);
    // Erasing the entry destroys the child and everything nested in it.
    if (storedContainers.erase(name) == 0 && !unread)
        return false;
    Changed();
    return true;
}

QStringList ApplicationDataContainer::ContainerNames() const
{
    QStringList names;
    for (const auto& entry : storedContainers)
        names << entry.first;
    return names;
}

// Call this after the maps are updated, never before, since the save may happen inside this call.
// A file holds a complete tree, so a change at any depth is reported for the topmost container.
void ApplicationDataContainer::Changed()
{
    ApplicationDataContainer* top = this;
    while (top->parent)
        top = top->parent;
    if (owner)
        owner->ScheduleSave(*top);
}

// Fills a newly made container straight from JSON. It bypasses the setters, so loading neither
// schedules a save nor counts as a change. A missing member reads as an empty object.
void ApplicationDataContainer::LoadFrom(const QJsonObject& object)
{
    const QJsonObject values = object.value(QLatin1String("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        QVariant v = DecodeValue(it.value());
        if (v.isValid())
            storedValues.insert(it.key(), v);
        else
            unreadValues.insert(it.key(), it.value()); // perhaps a later version's: written back as read
    }
    const QJsonObject containers = object.value(QLatin1String("containers")).toObject();
    for (auto it = containers.begin(); it != containers.end(); ++it) {
        if (!it.value().isObject()) {
            unreadContainers.insert(it.key(), it.value());
            continue;
        }
        // The child gets this container as parent, which is what lets a later change in it find
        // its way up to the right file.
        auto child = std::unique_ptr<ApplicationDataContainer>(new ApplicationDataContainer(owner, this, it.key()));
        child->LoadFrom(it.value().toObject());
        storedContainers[it.key()] = std::move(child);
    }
}

// Starts from the unread entries and lays the live ones over them, recursing into each child. Both
// members are written even when empty, so the result passes HasSettingsShape on the next start.
QJsonObject ApplicationDataContainer::ToJson() const
{
    QJsonObject values = unreadValues;
    for (auto it = storedValues.begin(); it != storedValues.end(); ++it)
        values.insert(it.key(), EncodeValue(it.value()));
    QJsonObject containers = unreadContainers;
    for (const auto& entry : storedContainers)
        containers.insert(entry.first, entry.second->ToJson());
    return QJsonObject{{QLatin1String("values"), values}, {QLatin1String("containers"), containers}};
}

// ------------------------------------------------------------ data root

namespace {
// A function-local static: it is made on first use and destroyed at normal process exit, when the
// data's destructor saves pending changes.
std::unique_ptr<ApplicationData>& Instance()
{
    static std::unique_ptr<ApplicationData> instance;
    return instance;
}
} // namespace

ApplicationData& ApplicationData::Current()
{
    auto& instance = Instance();
    if (!instance)
        instance.reset(new ApplicationData(DefaultRoot()));
    return *instance;
}

void ApplicationData::Reload()
{
    ReloadFrom(DefaultRoot());
}

void ApplicationData::ReloadFrom(const QString& root)
{
    Instance().reset(); // writes what is pending before the files are read again
    // A single reset(new ...) would construct and load the new instance before destroying the old
    // one, and so miss changes the old one had yet to write.
    Instance().reset(new ApplicationData(root));
}

// A variable that is set but empty is treated like an unset one. RUVUDUDOR_HOME names the root
// itself, while the other two get a subfolder; cleanPath drops a trailing slash, so "/tmp/x/"
// becomes "/tmp/x".
QString ApplicationData::DefaultRoot()
{
    QString home = qEnvironmentVariable("RUVUDUDOR_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty())
        return QDir::cleanPath(xdg + QLatin1String("/ruvududor"));
    return QDir::cleanPath(QDir::homePath() + QLatin1String("/.local/share/ruvududor"));
}

ApplicationData::ApplicationData(QString root)
    : root(std::move(root)), roaming(new ApplicationDataContainer(this, nullptr, QStringLiteral("roaming"))),
      storedLocal(new ApplicationDataContainer(this, nullptr, QStringLiteral("local"))),
      guard(std::make_unique<QObject>())
{
    // Needs the root and both containers, which the initializer list has made by now.
    Load();
}

ApplicationData::~ApplicationData()
{
    // Members outlive the destructor's body, so the containers can still be turned into JSON here.
    SavePending();
}

QString ApplicationData::RoamingFolder() const
{
    return root + QLatin1String("/roaming");
}

QString ApplicationData::LocalFolder() const
{
    return root + QLatin1String("/local");
}

QString ApplicationData::TemporaryFolder() const
{
    return root + QLatin1String("/temp");
}

QString ApplicationData::SettingsFolder() const
{
    return root + QLatin1String("/settings");
}

QString ApplicationData::InstalledFolder()
{
    return Installation::Folder();
}

QString ApplicationData::RoamingSettingsFile() const
{
    return SettingsFolder() + QLatin1String("/roaming.json");
}

QString ApplicationData::LocalSettingsFile() const
{
    return SettingsFolder() + QLatin1String("/local.json");
}

// Tells the two top containers apart by address, so pass only a top container; a nested one would
// be taken for roaming.
QString ApplicationData::FileOf(const ApplicationDataContainer& top) const
{
    return &top == storedLocal.get() ? LocalSettingsFile() : RoamingSettingsFile();
}

void ApplicationData::Load()
{
    QDir dir;
    for (const QString& folder : {SettingsFolder(), RoamingFolder(), LocalFolder(), TemporaryFolder()}) {
        if (!dir.mkpath(folder)) {
            // Failing to make any of the folders is logged, but only the settings folder decides
            // whether settings count as writable.
            qWarning("Cannot create the data folder %s", qUtf8Printable(folder));
            if (folder == SettingsFolder())
                settingsWritable = false;
        }
    }
    if (settingsWritable) {
        // mkpath also succeeds for an existing folder that is read-only, so actually creating a
        // file is the test. The temporary file removes itself when probe goes out of scope.
        QTemporaryFile probe(SettingsFolder() + QLatin1String("/write-check-XXXXXX"));
        settingsWritable = probe.open();
    }
    LoadFile(*roaming, RoamingSettingsFile());
    LoadFile(*storedLocal, LocalSettingsFile());
}

void ApplicationData::LoadFile(ApplicationDataContainer& top, const QString& path)
{
    QFile file(path);
    // No file is the normal first start, not a problem: the container stays empty.
    if (!file.exists())
        return;
    // Each failure below fills this text, and object is assigned only when all checks pass, so an
    // empty text means the file is good.
    QString problem;
    QJsonObject object;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (file.size() > MaxSettingsFileBytes) {
        // Reading and rewriting a file this large on every change would
        // stall the application; no settings this build writes come near it.
        problem = QStringLiteral("larger than %1 bytes").arg(MaxSettingsFileBytes);
        file.close();
    } else {
        QJsonParseError error{};
        QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error != QJsonParseError::NoError)
            problem = error.errorString() + QLatin1String(" at offset ") + QString::number(error.offset);
        else if (!doc.isObject())
            problem = QStringLiteral("not a JSON object");
        else if (!HasSettingsShape(doc.object()))
            problem = QStringLiteral("not of the form {\"values\": {...}, \"containers\": {...}}");
        else
            object = doc.object();
    }
    if (!problem.isEmpty()) {
        // Keep the unreadable file for the user to look at; start with defaults.
        const QString bad = path + QLatin1String(".bad");
        // QFile::rename does not replace an existing file, so the previous copy has to go first.
        // Only the latest bad file is kept.
        QFile::remove(bad);
        bool moved = QFile::rename(path, bad);
        qWarning("Settings file %s cannot be read (%s); %s; starting with default settings", qUtf8Printable(path),
                 qUtf8Printable(problem),
                 moved ? qUtf8Printable(QLatin1String("kept as ") + bad) : "it could not be moved aside");
        return;
    }
    top.LoadFrom(object);
}

void ApplicationData::ScheduleSave(ApplicationDataContainer& top)
{
    // Inside a running event loop the changes of one turn (a key press may
    // change several values) are written together once the turn is over;
    // outside one there is no turn to wait for.
    QCoreApplication* app = QCoreApplication::instance();
    // The queue serves the application's own thread with its loop running. Without an application,
    // on another thread, or before the loop starts, the write happens inside this call.
    if (!app || QThread::currentThread() != app->thread() || QThread::currentThread()->loopLevel() == 0) {
        SaveContainer(top);
        return;
    }
    const bool local = &top == storedLocal.get();
    bool& dirty = local ? localDirty : roamingDirty;
    // Set even when a save is already queued: a roaming and then a local change in one turn share
    // one timer, which then writes both files.
    dirty = true;
    if (saveQueued)
        return;
    saveQueued = true;
    if (!quitHooked) {
        quitHooked = true;
        // A zero timer queued in the last turn may not fire once the loop ends, so quitting saves
        // as well. One connection per instance is enough.
        QObject::connect(app, &QCoreApplication::aboutToQuit, guard.get(), [this] { SavePending(); });
    }
    QTimer::singleShot(0, guard.get(), [this] { SavePending(); });
}

void ApplicationData::SavePending()
{
    // The flags are cleared before writing because SaveContainer may run the failure handler; a
    // setting changed there can then queue a new save. A failed write is not repeated by itself,
    // but the next change writes the whole tree again.
    saveQueued = false;
    if (roamingDirty) {
        roamingDirty = false;
        SaveContainer(*roaming);
    }
    if (localDirty) {
        localDirty = false;
        SaveContainer(*storedLocal);
    }
}

bool ApplicationData::SaveContainer(ApplicationDataContainer& top)
{
    // Counts attempts, failed ones included.
    ++writeCount;
    const QString path = FileOf(top);
    // The folder may have been removed since Load; for an existing one this does nothing.
    QDir().mkpath(SettingsFolder());
    const QByteArray bytes = QJsonDocument(top.ToJson()).toJson(QJsonDocument::Indented);
    QString error;
    const bool ok = FileWriter::Current().WriteFile(path, bytes, error);
    lastSaveFailed = !ok;
    if (!ok) {
        qWarning("Cannot write the settings file %s: %s", qUtf8Printable(path), qUtf8Printable(error));
        // The flag is raised before the handler runs, so a handler that triggers another failing
        // save is not entered again.
        const bool first = !everSaveFailed;
        everSaveFailed = true;
        if (first && saveFailedHandler)
            saveFailedHandler();
    }
    return ok;
}

bool ApplicationData::Save()
{
    // A save still queued then finds nothing left to write.
    roamingDirty = localDirty = false;
    // Two separate statements, not one && expression, so the local file is written even when the
    // roaming one failed.
    bool roamingOk = SaveContainer(*roaming);
    bool localOk = SaveContainer(*storedLocal);
    // Each SaveContainer overwrites this flag; without combining the results, a good local write
    // would hide a failed roaming one.
    lastSaveFailed = !(roamingOk && localOk);
    return !lastSaveFailed;
}

} // namespace Ruvududor::platform
