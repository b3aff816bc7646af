/*
 * Builds a FluidSynth synthesizer with a sound font loaded and, on request, an audio driver
 * playing it, and passes the library's log messages to a sink the application sets. Create checks
 * the font file and the audio device, then makes settings, synthesizer, driver and font in that
 * order; a failure at any step gives null and a reason, and the half-built object frees what it
 * has. The log sink is shared by the whole process and guarded by one mutex, since messages can
 * come from several threads.
 */
#include "desktop/FluidSynth.h"

#include "platform/AudioDevice.h"

#include <fluidsynth.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <mutex>

namespace Ruvududor::desktop {

using platform::HasAudioDevice;
using platform::MidiSynth;

namespace {

std::mutex& SinkLock()
{
    static std::mutex lock;
    return lock;
}

// Read or replace this only while holding SinkLock.
std::function<void(const QString&)>& Sink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

// The lock is held while the sink runs, and it is not recursive: a sink that calls SetLogSink, or
// makes FluidSynth log on the same thread, would deadlock. A null message becomes empty text after
// the level name.
void ToSink(int level, const char* message, void*)
{
    const char* name = "info";
    switch (level) {
    case FLUID_PANIC:
        name = "panic";
        break;
    case FLUID_ERR:
        name = "error";
        break;
    case FLUID_WARN:
        name = "warning";
        break;
    default:
        break;
    }
    const QString text = QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromUtf8(message ? message : "");
    std::lock_guard lock(SinkLock());
    if (Sink())
        Sink()(text);
}

void DropMessage(int, const char*, void*) {}

// FluidSynth writes to the terminal unless told otherwise; once per process.
void RouteFluidLog()
{
    // The log functions belong to the whole process, so later synthesizers reuse the first setup.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO})
            fluid_set_log_function(level, ToSink, nullptr);
        fluid_set_log_function(FLUID_DBG, DropMessage, nullptr);
    });
}

void CollectOption(void* data, const char*, const char* option)
{
    static_cast<QStringList*>(data)->append(QString::fromUtf8(option));
}

// The desktop's sound servers first; the build's default after them.
QStringList AudioDriversToTry(fluid_settings_t* settings)
{
    QStringList available;
    fluid_settings_foreach_option(settings, "audio.driver", &available, CollectOption);
    QStringList order;
    // With alsa, jack and pulseaudio available and jack as the default, the order is pulseaudio,
    // alsa, jack.
    for (const char* name : {"pulseaudio", "pipewire", "alsa"})
        if (available.contains(QLatin1String(name)))
            order.append(QLatin1String(name));
    char* fallback = nullptr;
    // The library allocates this copy and the caller must release it, hence fluid_free below.
    if (fluid_settings_dupstr(settings, "audio.driver", &fallback) == FLUID_OK && fallback) {
        const QString name = QString::fromUtf8(fallback);
        if (!order.contains(name))
            order.append(name);
    }
    fluid_free(fallback);
    return order;
}

// Owns the three handles. They start null and Create fills them one by one, so the destructor must
// cope with a partly built object.
class FluidSynthMidiSynth : public MidiSynth {
public:
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;

    ~FluidSynthMidiSynth() override
    {
        // The driver's thread reads the synthesizer: it goes first.
        if (driver)
            delete_fluid_audio_driver(driver);
        // The synthesizer was made from the settings, so the settings go last.
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }

protected:
    // FluidSynth's own failures (a key with no sample, a note that is not
    // sounding) are not refusals: the message simply makes no sound.
    void SendNoteOn(int key, int velocity) override { fluid_synth_noteon(synth, 0, key, velocity); }
    // The note-off call takes no velocity, so that value is dropped. All three messages use
    // channel 0.
    void SendNoteOff(int key, int) override { fluid_synth_noteoff(synth, 0, key); }
    void SendProgramChange(int program) override { fluid_synth_program_change(synth, 0, program); }
};

} // namespace

// An empty function silences the log. Since messages are delivered under the same lock, the
// previous sink is no longer running once this returns.
void FluidSynth::SetLogSink(std::function<void(const QString&)> sink)
{
    std::lock_guard lock(SinkLock());
    Sink() = std::move(sink);
}

std::unique_ptr<MidiSynth> FluidSynth::Create(const QString& soundFont, bool withAudio, QString* reason)
{
    auto fail = [reason](const QString& text) {
        if (reason)
            *reason = text;
        return std::unique_ptr<MidiSynth>();
    };
    if (!QFileInfo(soundFont).isFile())
        return fail(QStringLiteral("no sound font at ") + soundFont);
    if (withAudio && !HasAudioDevice())
        return fail(QStringLiteral("no audio device"));

    // Done before the first FluidSynth object is made, so that messages from its creation already
    // reach the sink.
    RouteFluidLog();
    auto made = std::make_unique<FluidSynthMidiSynth>();
    made->settings = new_fluid_settings();
    if (!made->settings)
        return fail(QStringLiteral("FluidSynth cannot start"));
    made->synth = new_fluid_synth(made->settings);
    if (!made->synth)
        return fail(QStringLiteral("FluidSynth cannot start"));
    if (withAudio) {
        QStringList tried;
        for (const QString& name : AudioDriversToTry(made->settings)) {
            // The driver's name is read from the settings when the driver is created, so it is set
            // anew for each attempt. The first driver that opens is kept.
            fluid_settings_setstr(made->settings, "audio.driver", name.toUtf8().constData());
            made->driver = new_fluid_audio_driver(made->settings, made->synth);
            if (made->driver)
                break;
            tried.append(name);
        }
        if (!made->driver)
            return fail(QStringLiteral("no audio device (tried %1)").arg(tried.join(QStringLiteral(", "))));
    }
    // Loaded last, so a missing audio driver is found before the slow read. The final 1 resets the
    // presets, which lets the channels pick their instruments from this font.
    if (fluid_synth_sfload(made->synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return fail(QStringLiteral("the sound font ") + soundFont + QStringLiteral(" cannot be read"));
    return made;
}

} // namespace Ruvududor::desktop
