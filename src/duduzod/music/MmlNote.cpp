/*
 * Turns a PLAY text into timed events by running one regular expression over it and keeping the
 * running settings (octave, tempo, articulation, instrument, default length) in local variables.
 * Settings change what follows without producing an event, except an instrument change, which does
 * both. Notes and rests take the settings in force at their place in the text, and their length
 * comes from the Modern or the Classical rules.
 */
#include "duduzod/music/MmlNote.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace MusicMacroLanguage {

namespace {

const QRegularExpression& Scanner()
{
    // Alternatives are tried from left to right at each position, and text that matches none is
    // skipped by the global match. A sign after a note letter belongs to that note first: in "C-D"
    // the minus makes C flat and does not lower the octave of D.
    static const QRegularExpression re(
        QStringLiteral("((?<option>[iloprtILOPRT])(?<value>[0-9]*))"
                       "|"
                       "((?<octavePrefix>[+\\-]?)(?<note>[a-gA-G])(?<sharp>[+#♯\\-♭]?)(?<duration>[0-9]*))"
                       "|"
                       "(?<octave>[<>])"
                       "|"
                       "(?<music>[mM][lnsLNS])"
                       "|([\\s]+)"));
    return re;
}

// Digits as a 32-bit number; none, or too many for 32 bits, read as 0.
int ReadInt(const QString& digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}

// A whole number of milliseconds; a length without a finite value (tempo
// or length 0) takes no time rather than an undefined cast.
int WholeMilliseconds(double ms)
{
    if (!std::isfinite(ms) || ms <= 0)
        return 0;
    // Casting a double beyond the int range is undefined, so long durations stop at the largest
    // int.
    if (ms >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(ms));
}

// Compares the text, not the number, so "3" or "04" keeps the image passed in.
QString ModernImage(const QString& lengthText, const QString& image)
{
    if (lengthText == QLatin1String("1") || lengthText == QLatin1String("0"))
        return QStringLiteral("o");
    if (lengthText == QLatin1String("2"))
        return QStringLiteral("½");
    if (lengthText == QLatin1String("4"))
        return QStringLiteral("♩");
    if (lengthText == QLatin1String("8"))
        return QStringLiteral("♪");
    if (lengthText == QLatin1String("16"))
        return QStringLiteral("⑯");
    if (lengthText == QLatin1String("32"))
        return QStringLiteral("㉜");
    return image;
}

struct ClassicalCode {
    // 8 is a quarter note, 12 a dotted quarter and 32 a whole note.
    int multiplier; // of an eighth of a quarter
    const char16_t* image;
};

const ClassicalCode* FindClassical(const QString& code)
{
    // The digit is the index, so there must be exactly ten entries in digit order: "5" finds
    // multiplier 8, "7" finds 16.
    static const ClassicalCode codes[] = {
        {1, u"㉜"}, {2, u"⑯"},   {3, u"⑯·"}, {4, u"♪"},   {6, u"♪·"},
        {8, u"♩"},  {12, u"♩·"}, {16, u"½"}, {24, u"½·"}, {32, u"o"},
    };
    // Longer codes such as "16" give null, and Parse then falls back to a quarter.
    if (code.size() != 1 || code.at(0) < QLatin1Char('0') || code.at(0) > QLatin1Char('9'))
        return nullptr;
    return &codes[code.at(0).unicode() - u'0'];
}

} // namespace

MmlNote::MmlNote(const QString& image, QChar pitch, int noteModifier, int octave, int duration, double silencePercent,
                 int instrument)
    : Image(image), Pitch(pitch), NoteModifier(noteModifier), Octave(octave), Instrument(instrument),
      DurationInMilliseconds(duration), SilencePercent(silencePercent)
{}

std::uint8_t MmlNote::MidiNote() const
{
    // Rests and instrument changes have no pitch of their own and keep this base.
    int base = 60;
    switch (Pitch.unicode()) {
    case u'C':
        base = 60;
        break;
    case u'D':
        base = 62;
        break;
    case u'E':
        base = 64;
        break;
    case u'F':
        base = 65;
        break;
    case u'G':
        base = 67;
        break;
    case u'A':
        base = 69;
        break;
    case u'B':
        base = 71;
        break;
    default:
        break;
    }
    // Octave 4 is the base row and each octave adds 12: A sharp in octave 5 is 69 + 1 + 12 = 82.
    // The sum is taken in 64 bits because an octave read from the text can be large enough to
    // overflow an int.
    const long long value = base + static_cast<long long>(NoteModifier) + 12LL * (static_cast<long long>(Octave) - 4);
    return static_cast<std::uint8_t>(value & 0xFF);
}

QString MmlNote::SharpFlat() const
{
    if (NoteModifier == 1)
        return QStringLiteral("♯");
    if (NoteModifier == -1)
        return QStringLiteral("♭");
    return {};
}

QString MmlNote::ToString() const
{
    return QStringLiteral("%1%2 %3 %4/%5 %6milliSeconds")
        .arg(Image, SharpFlat())
        .arg(Octave)
        .arg(Pitch)
        .arg(NoteModifier)
        .arg(DurationInMilliseconds);
}

QList<MmlNote> MmlNote::Parse(const QString& MML, MMLType type)
{
    QList<MmlNote> notes;
    int octave = 4;
    int tempo = 150;
    double articulation = 0.875;
    int instrument = -1;
    // Kept as text because ModernImage picks the symbol by the written length. Only the Modern
    // rules use it.
    QString defaultLength = QStringLiteral("4");

    auto it = Scanner().globalMatch(MML);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Groups that took no part in the match are empty, so at most one of note, option and
        // music is set for each match.
        const QString noteLetter = m.captured(u"note").toUpper();
        const QString option = m.captured(u"option").toUpper();
        const QString music = m.captured(u"music").toUpper();
        const QString sharp = m.captured(u"sharp");
        int modifier = 0;
        if (sharp == QLatin1String("+") || sharp == QLatin1String("#") || sharp == u"♯")
            modifier = 1;
        else if (sharp == QLatin1String("-") || sharp == u"♭")
            modifier = -1;

        if (music == QLatin1String("ML"))
            articulation = 1.0;
        else if (music == QLatin1String("MN"))
            articulation = 0.875;
        else if (music == QLatin1String("MS"))
            articulation = 0.75;

        const QString octaveSign = m.captured(u"octave");
        if (octaveSign == QLatin1String(">"))
            ++octave;
        else if (octaveSign == QLatin1String("<"))
            --octave;

        bool isEvent = !noteLetter.isEmpty();
        // For anything but a note this is a placeholder; only the rest case below turns it into an
        // event.
        QChar pitch = isEvent ? noteLetter.at(0) : QLatin1Char('R');
        QString image = QStringLiteral("¼");
        QString lengthText = m.captured(u"duration");
        if (!option.isEmpty()) {
            const QString digits = m.captured(u"value");
            switch (option.at(0).unicode()) {
            case u'I': {
                const int n = ReadInt(digits);
                // The event carries the number less one while later notes carry it as written:
                // "I5" gives an event with 4, then notes with 5. Without digits n is 0 and the
                // event carries -1.
                notes.append(MmlNote(QStringLiteral("¼"), QLatin1Char('I'), 0, octave, 0, articulation,
                                     static_cast<int>(static_cast<long long>(n) - 1)));
                instrument = n;
                break;
            }
            case u'L':
                // A bare "L" leaves this empty; later Modern notes without their own length then
                // count as quarters.
                defaultLength = digits;
                break;
            case u'O':
                octave = ReadInt(digits);
                break;
            case u'P':
            case u'R':
                // Rests take the same path as notes from here on, with the option's digits as
                // their length.
                isEvent = true;
                pitch = QLatin1Char('R');
                image = QStringLiteral("‖");
                lengthText = digits;
                modifier = 0;
                break;
            case u'T':
                tempo = ReadInt(digits);
                break;
            default:
                break;
            }
        }
        if (!isEvent)
            continue;

        // A prefix shifts this one note; the running octave changes only through "O", "<" and ">".
        int noteOctave = octave;
        const QString prefix = m.captured(u"octavePrefix");
        if (prefix == QLatin1String("+"))
            ++noteOctave;
        else if (prefix == QLatin1String("-"))
            --noteOctave;

        // Milliseconds of a quarter note, fraction dropped: tempo 150 gives 400. Tempo 0 gives
        // infinity, which WholeMilliseconds turns into no time at all.
        const double quarter = tempo > 0 ? std::trunc(60000.0 / tempo) : std::numeric_limits<double>::infinity();
        int duration = 0;
        if (type == MMLType::Modern) {
            if (lengthText.isEmpty())
                lengthText = defaultLength;
            bool ok = false;
            double length = lengthText.toDouble(&ok);
            if (!ok)
                length = 4;
            // The length is a fraction of a whole note: at tempo 150, length 8 gives 400 * 4 / 8 =
            // 200 ms. Length 0 is caught before the division.
            duration = length > 0 ? WholeMilliseconds(quarter * 4 / length) : 0;
            image = ModernImage(lengthText, image);
        } else {
            if (lengthText.isEmpty())
                lengthText = QStringLiteral("5");
            if (const ClassicalCode* code = FindClassical(lengthText)) {
                // At tempo 150 an eighth of a quarter is 50 ms, so code 6 lasts 50 * 12 = 600 ms.
                duration = WholeMilliseconds(quarter / 8 * code->multiplier);
                image = QString::fromUtf16(code->image);
            } else {
                duration = WholeMilliseconds(quarter);
            }
        }
        // The duration is the full length of the note; articulation goes along as a separate
        // fraction and does not shorten it here.
        notes.append(MmlNote(image, pitch, modifier, noteOctave, duration, articulation, instrument));
    }
    return notes;
}

} // namespace MusicMacroLanguage
