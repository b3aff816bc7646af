// Speech through espeak-ng.
#include "desktop/DesktopServices.h"

#include "platform/AudioDevice.h"
#include "platform/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>

namespace Ruvududor::desktop {

using platform::HasAudioDevice;
using platform::VoiceInformation;

namespace {

class EspeakSpeechSynth : public platform::SpeechSynth {
public:
    QList<VoiceInformation> AllVoices() override;
    bool Speak(const QString& text, const QString& voiceName, QString* error) override;

private:
    bool EnsureInitialized(QString* error);
    int state = 0; // 0 not tried, 1 playing to audio, 2 no audio device, 3 no engine
};

bool EspeakSpeechSynth::EnsureInitialized(QString* error)
{
    if (state == 0) {
        if (HasAudioDevice() && espeak_Initialize(AUDIO_OUTPUT_PLAYBACK, 0, nullptr, 0) > 0)
            state = 1;
        else if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) > 0)
            state = 2; // voices can be listed, nothing can be heard
        else
            state = 3;
    }
    if (state == 1)
        return true;
    if (error)
        *error = state == 2 ? QStringLiteral("no audio device") : QStringLiteral("the speech engine is not available");
    return false;
}

QList<VoiceInformation> EspeakSpeechSynth::AllVoices()
{
    QList<VoiceInformation> voices;
    EnsureInitialized(nullptr);
    if (state == 3)
        return voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        VoiceInformation voice;
        voice.DisplayName = QString::fromUtf8(list[i]->name);
        // The languages field is a priority byte followed by the name.
        if (list[i]->languages && list[i]->languages[0])
            voice.Language = QString::fromUtf8(list[i]->languages + 1);
        voices.append(voice);
    }
    return voices;
}

bool EspeakSpeechSynth::Speak(const QString& text, const QString& voiceName, QString* error)
{
    if (!EnsureInitialized(error))
        return false;
    espeak_Cancel();
    if (!voiceName.isEmpty()) {
        const QByteArray name = voiceName.toUtf8();
        espeak_SetVoiceByName(name.constData());
    }
    const QByteArray utf8 = text.toUtf8();
    // Plain text only: no markup flag, so program text is never read as SSML.
    const espeak_ERROR result = espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER,
                                             0, espeakCHARS_UTF8, nullptr, nullptr);
    if (result != EE_OK) {
        if (error)
            *error = QStringLiteral("no audio device");
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<platform::SpeechSynth> EspeakSpeech()
{
    return std::make_shared<EspeakSpeechSynth>();
}

} // namespace Ruvududor::desktop
