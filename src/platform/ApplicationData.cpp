// Provisional: the settings files follow.
#include "platform/ApplicationData.h"

#include <QDir>
#include <QJsonObject>

namespace Ruvududor::platform {

ApplicationDataContainer::ApplicationDataContainer(ApplicationData* owner, QString name) : owner_(owner), name_(std::move(name)) {}
ApplicationDataContainer::~ApplicationDataContainer() = default;
bool ApplicationDataContainer::Contains(const QString& key) const { return values_.contains(key); }
QStringList ApplicationDataContainer::Keys() const { return values_.keys(); }
ApplicationDataContainer::ValueKind ApplicationDataContainer::Kind(const QString&) const { return ValueKind::None; }
QVariant ApplicationDataContainer::Value(const QString& key) const { return values_.value(key); }
std::optional<QString> ApplicationDataContainer::Text(const QString& key) const { if (!Contains(key)) return std::nullopt; return values_.value(key).toString(); }
std::optional<double> ApplicationDataContainer::Number(const QString& key) const { if (!Contains(key)) return std::nullopt; return values_.value(key).toDouble(); }
std::optional<qint64> ApplicationDataContainer::Integer(const QString& key) const { if (!Contains(key)) return std::nullopt; return values_.value(key).toLongLong(); }
std::optional<bool> ApplicationDataContainer::Boolean(const QString& key) const { if (!Contains(key)) return std::nullopt; return values_.value(key).toBool(); }
bool ApplicationDataContainer::SetValue(const QString& key, const QVariant& value) { values_[key] = value; return true; }
void ApplicationDataContainer::SetText(const QString& key, const QString& value) { SetValue(key, value); }
void ApplicationDataContainer::SetNumber(const QString& key, double value) { SetValue(key, value); }
void ApplicationDataContainer::SetInteger(const QString& key, qint64 value) { SetValue(key, value); }
void ApplicationDataContainer::SetBoolean(const QString& key, bool value) { SetValue(key, value); }
bool ApplicationDataContainer::Remove(const QString& key) { return values_.remove(key) > 0; }
void ApplicationDataContainer::Clear() { values_.clear(); containers_.clear(); }
ApplicationDataContainer* ApplicationDataContainer::CreateContainer(const QString& name)
{
    auto& slot = containers_[name];
    if (!slot)
        slot.reset(new ApplicationDataContainer(owner_, name));
    return slot.get();
}
ApplicationDataContainer* ApplicationDataContainer::Container(const QString& name) const { auto it = containers_.find(name); return it == containers_.end() ? nullptr : it->second.get(); }
bool ApplicationDataContainer::DeleteContainer(const QString& name) { return containers_.erase(name) > 0; }
QStringList ApplicationDataContainer::ContainerNames() const { QStringList n; for (auto& [k, v] : containers_) n << k; return n; }
void ApplicationDataContainer::Changed() {}
void ApplicationDataContainer::LoadFrom(const QJsonObject&) {}
QJsonObject ApplicationDataContainer::ToJson() const { return {}; }

static std::unique_ptr<ApplicationData>& Instance() { static std::unique_ptr<ApplicationData> p; return p; }
ApplicationData& ApplicationData::Current() { auto& p = Instance(); if (!p) p.reset(new ApplicationData(DefaultRoot())); return *p; }
void ApplicationData::Reload() { ReloadFrom(DefaultRoot()); }
void ApplicationData::ReloadFrom(const QString& root) { Instance().reset(new ApplicationData(root)); }
QString ApplicationData::DefaultRoot()
{
    QString home = qEnvironmentVariable("RUVUDUDOR_HOME");
    if (!home.isEmpty()) return home;
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty()) return xdg + "/ruvududor";
    return QDir::homePath() + "/.local/share/ruvududor";
}
ApplicationData::ApplicationData(QString root) : root_(std::move(root)), roaming_(new ApplicationDataContainer(this, "roaming")), local_(new ApplicationDataContainer(this, "local")) {}
ApplicationData::~ApplicationData() = default;
QString ApplicationData::RoamingFolder() const { return root_ + "/roaming"; }
QString ApplicationData::LocalFolder() const { return root_ + "/local"; }
QString ApplicationData::TemporaryFolder() const { return root_ + "/temp"; }
QString ApplicationData::SettingsFolder() const { return root_ + "/settings"; }
QString ApplicationData::InstalledFolder() { return QDir(RVD_ASSETS_DIR).exists() ? QString(RVD_ASSETS_DIR) : QString(RVD_INSTALLED_ASSETS_DIR); }
QString ApplicationData::RoamingSettingsFile() const { return SettingsFolder() + "/roaming.json"; }
QString ApplicationData::LocalSettingsFile() const { return SettingsFolder() + "/local.json"; }
bool ApplicationData::Save() { return true; }
void ApplicationData::Load() {}
bool ApplicationData::SaveContainer(ApplicationDataContainer&) { return true; }
ApplicationDataContainer* ApplicationData::TopOf(ApplicationDataContainer* c) { return c; }

} // namespace Ruvududor::platform
