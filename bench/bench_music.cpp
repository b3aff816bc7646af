// The wait before the first note is heard: a program's first PLAY makes the
// synthesizer and loads the General MIDI sound font, once per app run.
// Prints the time from the first AddMmlString to the first note-on with
// the real sound font (FluidSynth without an audio driver, so the figure
// is the same with or without a sound card), how long the PLAY statement
// itself held the program up, and how long PLAY WAIT lasted for the tune.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/music/MidiSynth.h"
#include "duduzod/music/MmlNotePlayer.h"
#include "duduzod/statements/SoundStatements.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/MidiSynth.h"

using namespace DuDuzod;
using Ruvududor::platform::MidiSynth;

namespace {

QElapsedTimer clock_;
std::optional<qint64> firstAdd, addReturned, firstNoteOn;

// FluidSynth, noting when the first note-on reaches it.
class TimedSynth : public MidiSynth {
public:
    explicit TimedSynth(std::unique_ptr<MidiSynth> inner) : inner(std::move(inner)) {}

protected:
    void SendNoteOn(int key, int velocity) override
    {
        if (!firstNoteOn)
            firstNoteOn = clock_.elapsed();
        inner->NoteOn(key, velocity);
    }
    void SendNoteOff(int key, int velocity) override { inner->NoteOff(key, velocity); }
    void SendProgramChange(int program) override { inner->ProgramChange(program); }

private:
    std::unique_ptr<MidiSynth> inner;
};

class TimedPlayer : public MmlNotePlayer {
public:
    using MmlNotePlayer::MmlNotePlayer;
    void AddMmlString(const QString& text) override
    {
        const bool first = !firstAdd;
        if (first)
            firstAdd = clock_.elapsed();
        MmlNotePlayer::AddMmlString(text);
        if (first)
            addReturned = clock_.elapsed();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString font = MidiSynth::SoundFontPath();
    if (!QFileInfo(font).isFile()) {
        std::printf("no sound font at %s\n", qPrintable(font));
        return 1;
    }
    QString failure;
    Chimewell::MidiSynth::SetMaker([&failure](QString* reason) -> Chimewell::MidiSynth::SynthPtr {
        auto inner = MidiSynth::CreateFluidSynth(MidiSynth::SoundFontPath(), false, reason);
        if (!inner) {
            failure = *reason;
            return nullptr;
        }
        return std::make_shared<TimedSynth>(std::move(inner));
    });
    ProgramContext::Default().MakeNotePlayer = [](const Ruvududor::platform::CancellationToken& token) {
        return std::make_shared<TimedPlayer>(token);
    };

    TextConsole console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    auto program = DuDuzodCompiler::CompileAsync(connections, nullptr, nullptr,
                                                 QStringLiteral("PLAY \"T120 L8 CDEFGAB>C\"\nPLAY WAIT\n"))
                       .Program;
    clock_.start();
    program->RunAsync({}, false);
    const qint64 runEnded = clock_.elapsed();

    if (!firstAdd || !firstNoteOn) {
        std::printf("no note was played%s%s\n", failure.isEmpty() ? "" : ": ", qPrintable(failure));
        return 1;
    }
    const double fontMb = QFileInfo(font).size() / (1024.0 * 1024.0);
    std::printf("sound font: %s (%.0f MB)\n", qPrintable(QFileInfo(font).canonicalFilePath()), fontMb);
    std::printf("first AddMmlString to first note-on: %lld ms (target < 2000 ms)\n",
                static_cast<long long>(*firstNoteOn - *firstAdd));
    std::printf("PLAY held the program up for: %lld ms\n", static_cast<long long>(*addReturned - *firstAdd));
    std::printf("PLAY WAIT for the 8 eighths at tempo 120 (2000 ms of music): %lld ms after the first PLAY\n",
                static_cast<long long>(runEnded - *firstAdd));
    return 0;
}
