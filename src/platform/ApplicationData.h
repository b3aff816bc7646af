#pragma once
// The user's data: roaming and local settings and the data folders, all
// below one data root (RUVUDUDOR_HOME, else $XDG_DATA_HOME/ruvududor, else
// ~/.local/share/ruvududor):
//   settings/roaming.json, settings/local.json, roaming/, local/, temp/
// A settings file is one JSON object: "values" maps a key to its value,
// "containers" maps a container name to an object of the same form.
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QObject;

namespace Ruvududor::platform {

class ApplicationData;

// A set of typed values (text, number, integer, boolean) and named
// containers that hold values of their own. Every change is saved: at once
// outside an event loop, else once at the end of the event-loop turn (and
// at quit).
class ApplicationDataContainer {
public:
    enum class ValueKind { None, Text, Number, Integer, Boolean };

    QString Name() const { return name; }

    bool Contains(const QString& key) const;
    QStringList Keys() const;
    ValueKind Kind(const QString& key) const;
    // The stored value: QString, double, qint64 or bool; an invalid QVariant
    // when the key is missing.
    QVariant Value(const QString& key) const;

    // Typed reads: nullopt when the key is missing or holds another kind
    // (Number also reads an Integer).
    std::optional<QString> Text(const QString& key) const;
    std::optional<double> Number(const QString& key) const;
    std::optional<qint64> Integer(const QString& key) const;
    std::optional<bool> Boolean(const QString& key) const;

    // Stores and saves. QString, double/float, int/qint64/uint, bool are
    // accepted; an invalid QVariant removes the key; other types are
    // refused (false).
    bool SetValue(const QString& key, const QVariant& value);
    void SetText(const QString& key, const QString& value);
    void SetNumber(const QString& key, double value);
    void SetInteger(const QString& key, qint64 value);
    void SetBoolean(const QString& key, bool value);
    bool Remove(const QString& key);
    void Clear(); // all values and containers

    // Containers: CreateContainer gets the existing one or makes it.
    ApplicationDataContainer* CreateContainer(const QString& name);
    ApplicationDataContainer* Container(const QString& name) const; // nullptr when missing
    bool DeleteContainer(const QString& name);
    QStringList ContainerNames() const;

    ~ApplicationDataContainer();

private:
    friend class ApplicationData;
    ApplicationDataContainer(ApplicationData* owner, ApplicationDataContainer* parent, QString name);
    void Changed();
    void LoadFrom(const QJsonObject& object);
    QJsonObject ToJson() const;

    ApplicationData* owner;
    ApplicationDataContainer* parent; // nullptr for the roaming and local settings
    QString name;
    QMap<QString, QVariant> storedValues;
    std::map<QString, std::unique_ptr<ApplicationDataContainer>> storedContainers;
    // Entries of the file this build cannot read, kept as they were.
    QJsonObject unreadValues;
    QJsonObject unreadContainers;
};

class ApplicationData {
public:
    // The process's data (rooted where the environment says at first use).
    static ApplicationData& Current();
    // Re-reads everything from the current RUVUDUDOR_HOME (tests make fresh
    // roots), or from the given root. Pointers to the old containers die.
    static void Reload();
    static void ReloadFrom(const QString& root);

    // The root the environment names (RUVUDUDOR_HOME, XDG_DATA_HOME, home).
    static QString DefaultRoot();

    QString RootFolder() const { return root; }
    QString RoamingFolder() const;   // root/roaming
    QString LocalFolder() const;     // root/local (the log file lives here)
    QString TemporaryFolder() const; // root/temp
    QString SettingsFolder() const;  // root/settings
    // The installed folder: share/ruvududor beside the program's bin/, else
    // (run from a build) the source tree's assets/, else an XDG data folder's.
    static QString InstalledFolder();

    ApplicationDataContainer& RoamingSettings() { return *roaming; }
    ApplicationDataContainer& LocalSettings() { return *storedLocal; }

    QString RoamingSettingsFile() const; // root/settings/roaming.json
    QString LocalSettingsFile() const;   // root/settings/local.json

    // Writes both files now (through FileWriter, so a failed write keeps
    // the old file); false when a write failed.
    bool Save();
    // Writes the files that have changes still waiting for the end of the
    // event-loop turn.
    void SavePending();
    // True when the last write of either file failed (the old file is kept).
    bool LastSaveFailed() const { return lastSaveFailed; }
    // True once any write has failed in this run.
    bool AnySaveFailed() const { return everSaveFailed; }
    // False when the settings folder could not be made or written at start.
    bool SettingsWritable() const { return settingsWritable; }
    // Runs once, at the first failed write of a settings file.
    void SetSaveFailedHandler(std::function<void()> handler) { saveFailedHandler = std::move(handler); }
    // Settings files written so far (tests count them).
    qint64 WriteCount() const { return writeCount; }

    // A settings file larger than this is not read (kept as *.bad).
    static constexpr qint64 MaxSettingsFileBytes = 4 * 1024 * 1024;

    ~ApplicationData();

private:
    friend class ApplicationDataContainer;
    explicit ApplicationData(QString root);
    void Load();
    void ScheduleSave(ApplicationDataContainer& top);
    bool SaveContainer(ApplicationDataContainer& top);
    void LoadFile(ApplicationDataContainer& top, const QString& path);
    QString FileOf(const ApplicationDataContainer& top) const;

    QString root;
    std::unique_ptr<ApplicationDataContainer> roaming;
    std::unique_ptr<ApplicationDataContainer> storedLocal;
    bool lastSaveFailed = false;
    bool everSaveFailed = false;
    bool settingsWritable = true;
    std::function<void()> saveFailedHandler;
    bool roamingDirty = false;
    bool localDirty = false;
    bool saveQueued = false;
    bool quitHooked = false;
    qint64 writeCount = 0;
    // Receiver of the queued save; dies with this object, so a save queued
    // for a reloaded data root never runs.
    std::unique_ptr<QObject> guard;
};

} // namespace Ruvududor::platform
