/*
 * Keeps the process's current speech object in a shared pointer that is never null: setting null
 * installs a fresh base object, whose Speak refuses with a reason.
 */
#include "platform/SpeechSynth.h"

namespace Ruvududor::platform {

namespace {
std::shared_ptr<SpeechSynth>& Holder()
{
    static std::shared_ptr<SpeechSynth> synth = std::make_shared<SpeechSynth>();
    return synth;
}
} // namespace

SpeechSynth& SpeechSynth::Current()
{
    // The reference does not keep the object alive once SetCurrent replaces it.
    return *Holder();
}

void SpeechSynth::SetCurrent(std::shared_ptr<SpeechSynth> synth)
{
    Holder() = synth ? std::move(synth) : std::make_shared<SpeechSynth>();
}

bool SpeechSynth::Speak(const QString&, const QString&, QString* error)
{
    if (error)
        *error = QStringLiteral("the speech engine is not available");
    return false;
}

} // namespace Ruvududor::platform
