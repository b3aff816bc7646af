#pragma once
// Speech: the installed voices and speaking plain text (never markup).
// This layer has no engine of its own: it answers that none is available
// until one is installed (the desktop layer's espeak-ng).
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ruvududor::platform {

struct VoiceInformation {
    QString DisplayName;
    QString Language;
};

class SpeechSynth {
public:
    virtual ~SpeechSynth() = default;

    // The installed voices in the engine's order.
    virtual QList<VoiceInformation> AllVoices() { return {}; }
    // Starts speaking text with the voice (an empty name: the default voice),
    // cutting short what was still being spoken; returns at once. False,
    // with a reason, when the speech cannot be heard (no audio device).
    virtual bool Speak(const QString& text, const QString& voiceName, QString* error);

    // The speech layer in use; one without an engine unless replaced.
    static SpeechSynth& Current();
    // nullptr: back to the one without an engine.
    static void SetCurrent(std::shared_ptr<SpeechSynth> synth);
};

} // namespace Ruvududor::platform
