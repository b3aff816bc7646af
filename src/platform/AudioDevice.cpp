/*
 * Looks for signs of sound output without opening a device, from environment variables through
 * sound servers' sockets to the kernel's card list; the first sign found decides.
 */
#include "platform/AudioDevice.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

namespace Ruvududor::platform {

bool HasAudioDevice()
{
    if (qEnvironmentVariableIsSet("RUVUDUDOR_NO_AUDIO"))
        return false;
    if (qEnvironmentVariableIsSet("PULSE_SERVER"))
        return true;
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStringLiteral("/run/user/%1").arg(getuid());
    if (QFileInfo::exists(runtime + QStringLiteral("/pulse/native")) ||
        QFileInfo::exists(runtime + QStringLiteral("/pipewire-0")))
        return true;
    QFile cards(QStringLiteral("/proc/asound/cards"));
    if (!cards.open(QIODevice::ReadOnly))
        return false;
    // ALSA provides this file even without a card and says so in its text, so existence proves
    // nothing.
    const QByteArray text = cards.readAll().trimmed();
    return !text.isEmpty() && !text.contains("no soundcards");
}

} // namespace Ruvududor::platform
