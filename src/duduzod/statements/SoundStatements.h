#pragma once
// Sound and speech: PLAY in its four kinds, BEEP, SPEAK, SPEAK LIST VOICES.

#include "duduzod/core/IExpression.h"
#include "duduzod/interpreter/IMmlNotePlayer.h"
#include "duduzod/interpreter/ProgramContext.h"
#include "duduzod/core/IStatement.h"
#include "platform/Cancellation.h"
#include "platform/SpeechSynth.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace DuDuzod {

// Makes a note player for a token; the music player installs its own.
using NotePlayerFactory = ProgramContext::NotePlayerFactory;

class Play : public IStatement {
public:
    enum class PlayType { Play = 0, Stop = 1, Wait = 2, OnNote = 3 };
    explicit Play(IExpressionPtr value) : Value(std::move(value)) {}
    Play(PlayType type, IExpressionPtr value) : Value(std::move(value)), CommandType(type) {}
    explicit Play(PlayType type) : CommandType(type) {}

    IExpressionPtr Value;
    PlayType CommandType = PlayType::Play;

    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("PLAY %1").arg(Value ? Value->ToString() : QString()); }
};

class Beep : public IStatement {
public:
    Beep() = default;
    Beep(IExpressionPtr duration, IExpressionPtr pitch) : Duration(std::move(duration)), Pitch(std::move(pitch)) {}

    IExpressionPtr Duration;
    IExpressionPtr Pitch;

    // The music text of one BEEP: "T240 I81 O{octave} {letter}{length}".
    static QString MmlFor(double duration, double pitch);
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("BEEP"); }
};

class Speak : public IStatement {
public:
    Speak(IExpressionPtr voice, IExpressionPtr text) : Voice(std::move(voice)), Text(std::move(text)) {}
    IExpressionPtr Voice;
    IExpressionPtr Text;
    // Chosen once and kept by this statement; only an exact name changes it.
    std::optional<Ruvududor::platform::VoiceInformation> preferredVoice;

    void SetVoice(const QString& name);
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("SPEAK"); }
};

class SpeakListVoices : public IStatement {
public:
    void RunAsync(QvRunContext& context) override;
    QString ToString() const override { return QStringLiteral("SPEAK LIST VOICES"); }
};

} // namespace DuDuzod
