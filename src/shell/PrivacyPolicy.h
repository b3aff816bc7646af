#pragma once
// A settings command that opens the privacy policy. The desktop has no
// settings pane, so on it Initialise adds nothing.
#include <QList>
#include <QString>
#include <QUrl>

namespace Ruvududor::Utilities {

class PrivacyPolicy {
public:
    struct SettingsCommand {
        QString Id;
        QString Label;
        QUrl Uri;
    };

    static void Initialise(const QString& ID, const QString& UserDisplayString, const QUrl& settingsUri);

    // Whether the platform has a settings pane to add commands to.
    static bool IsSettingsPanePresent();
    // The commands a settings pane would show; invoking one opens its address.
    static const QList<SettingsCommand>& Commands();
    static void Invoke(const SettingsCommand& command);
};

} // namespace Ruvududor::Utilities
