/*
 * Holds one list of settings commands for the whole process and opens a command's address through
 * the launcher. Initialise asks for the settings pane first, and as the answer is false here,
 * Commands returns an empty list.
 */
#include "shell/PrivacyPolicy.h"
#include "platform/Launcher.h"

namespace Ruvududor::Utilities {

namespace {
// Created on first use, so it exists even for a caller that runs during static initialisation.
QList<PrivacyPolicy::SettingsCommand>& commandList()
{
    static QList<PrivacyPolicy::SettingsCommand> commands;
    return commands;
}
} // namespace

bool PrivacyPolicy::IsSettingsPanePresent()
{
    return false;
}

void PrivacyPolicy::Initialise(const QString& ID, const QString& UserDisplayString, const QUrl& settingsUri)
{
    if (!IsSettingsPanePresent())
        return;
    commandList().append({ID, UserDisplayString, settingsUri});
}

const QList<PrivacyPolicy::SettingsCommand>& PrivacyPolicy::Commands()
{
    return commandList();
}

void PrivacyPolicy::Invoke(const SettingsCommand& command)
{
    platform::Launcher::Current().LaunchUriAsync(command.Uri);
}

} // namespace Ruvududor::Utilities
