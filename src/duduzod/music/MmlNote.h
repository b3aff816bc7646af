#pragma once
// The music macro language: one parsed event (note, rest or instrument
// change) with its length worked out in milliseconds, and the parser that
// turns a PLAY text into the list of events.
#include <QList>
#include <QString>
#include <cstdint>

namespace MusicMacroLanguage {

class MmlNote {
public:
    enum class MMLType { Classical = 0, Modern = 1 };

    MmlNote() = default;
    MmlNote(const QString& image, QChar pitch, int noteModifier, int octave, int duration, double silencePercent,
            int instrument);

    QString Image;
    QChar Pitch = QLatin1Char('R'); // 'A'..'G', 'R' rest, 'I' instrument change
    int NoteModifier = 0;           // +1 sharp, -1 flat
    int Octave = 4;
    // Instrument change: the program number; notes and rests: the last I as written, -1 before any.
    int Instrument = -1;
    int DurationInMilliseconds = 0;
    std::uint8_t Velocity = 75;
    double SilencePercent = 0.875; // the part of the duration that sounds

    // Low byte of the note number: C4 is 60, so very high octaves go past 127.
    std::uint8_t MidiNote() const;
    QString SharpFlat() const;
    // "♩ 4 C/0 400milliSeconds"
    QString ToString() const;

    // Never fails: text that fits no element is skipped.
    static QList<MmlNote> Parse(const QString& MML, MMLType type = MMLType::Modern);
};

} // namespace MusicMacroLanguage
