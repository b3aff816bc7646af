// The music macro language: every element, its defaults, and the lengths
// of both forms, each event shown as pitch, note number, milliseconds,
// instrument, articulation and its text form.
#include "duduzod/music/MmlNote.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

using MusicMacroLanguage::MmlNote;

namespace {

// Flattens an event into one line so that a single string comparison covers six properties, and a
// mismatch prints them all together. Velocity is not among them; the last test checks it
// separately.
QString Show(const MmlNote& n)
{
    // ToString() goes in last because each arg() call fills the lowest-numbered marker left in the
    // string, so text inserted earlier could itself be taken for a marker.
    return QStringLiteral("%1 %2 %3 %4 %5 | %6")
        .arg(n.Pitch)
        .arg(n.MidiNote())
        .arg(n.DurationInMilliseconds)
        .arg(n.Instrument)
        .arg(n.SilencePercent)
        .arg(n.ToString());
}

// Keeps the order in which Parse returns the events. Text that yields no events gives an empty
// list, which is what the {} rows below compare against.
QStringList ShowAll(const QString& text, MmlNote::MMLType type)
{
    QStringList shown;
    for (const MmlNote& n : MmlNote::Parse(text, type))
        shown.append(Show(n));
    return shown;
}

struct Case {
    // UTF-16, so that signs such as ♯ and ♭ can be written directly. It must be null-terminated,
    // since QString::fromUtf16 is called without a length.
    const char16_t* text;
    QStringList events;
};

} // namespace

TEST(MmlParser, ModernFormElementsAndDefaults)
{
    // With no T or L, a quarter note lasts 60000 / 150 = 400 ms and length n lasts 1600 / n, so C3
    // gives 533. C in octave 4 is note 60 and each octave adds 12, hence 36 for O2. A sign right
    // after a note alters that note (C-D flattens the C), while a sign before a note moves only
    // that one by an octave (C -D lowers the D to 50). The octave set by >, < or O stays in force.
    // Lengths without a symbol of their own fall back to ¼ for notes and ‖ for rests.
    const Case cases[] = {
        {u"CDE",
         {u"C 60 400 -1 0.875 | ♩ 4 C/0 400milliSeconds"_qs, u"D 62 400 -1 0.875 | ♩ 4 D/0 400milliSeconds"_qs,
          u"E 64 400 -1 0.875 | ♩ 4 E/0 400milliSeconds"_qs}},
        {u"C#", {u"C 61 400 -1 0.875 | ♩♯ 4 C/1 400milliSeconds"_qs}},
        {u"C+", {u"C 61 400 -1 0.875 | ♩♯ 4 C/1 400milliSeconds"_qs}},
        {u"C♯", {u"C 61 400 -1 0.875 | ♩♯ 4 C/1 400milliSeconds"_qs}},
        {u"C-", {u"C 59 400 -1 0.875 | ♩♭ 4 C/-1 400milliSeconds"_qs}},
        {u"C♭", {u"C 59 400 -1 0.875 | ♩♭ 4 C/-1 400milliSeconds"_qs}},
        {u"+C D",
         {u"C 72 400 -1 0.875 | ♩ 5 C/0 400milliSeconds"_qs, u"D 62 400 -1 0.875 | ♩ 4 D/0 400milliSeconds"_qs}},
        {u"-C D",
         {u"C 48 400 -1 0.875 | ♩ 3 C/0 400milliSeconds"_qs, u"D 62 400 -1 0.875 | ♩ 4 D/0 400milliSeconds"_qs}},
        {u"C-D",
         {u"C 59 400 -1 0.875 | ♩♭ 4 C/-1 400milliSeconds"_qs, u"D 62 400 -1 0.875 | ♩ 4 D/0 400milliSeconds"_qs}},
        {u"C -D",
         {u"C 60 400 -1 0.875 | ♩ 4 C/0 400milliSeconds"_qs, u"D 50 400 -1 0.875 | ♩ 3 D/0 400milliSeconds"_qs}},
        {u">C<C",
         {u"C 72 400 -1 0.875 | ♩ 5 C/0 400milliSeconds"_qs, u"C 60 400 -1 0.875 | ♩ 4 C/0 400milliSeconds"_qs}},
        {u"O2C", {u"C 36 400 -1 0.875 | ♩ 2 C/0 400milliSeconds"_qs}},
        {u"OC", {u"C 12 400 -1 0.875 | ♩ 0 C/0 400milliSeconds"_qs}},
        {u"O5 A c",
         {u"A 81 400 -1 0.875 | ♩ 5 A/0 400milliSeconds"_qs, u"C 72 400 -1 0.875 | ♩ 5 C/0 400milliSeconds"_qs}},
        {u"O10 C", {u"C 132 400 -1 0.875 | ♩ 10 C/0 400milliSeconds"_qs}},
        {u"T120 L8 C", {u"C 60 250 -1 0.875 | ♪ 4 C/0 250milliSeconds"_qs}},
        {u"L8 C4", {u"C 60 400 -1 0.875 | ♩ 4 C/0 400milliSeconds"_qs}},
        {u"T240 C", {u"C 60 250 -1 0.875 | ♩ 4 C/0 250milliSeconds"_qs}},
        {u"R", {u"R 60 400 -1 0.875 | ♩ 4 R/0 400milliSeconds"_qs}},
        {u"P2", {u"R 60 800 -1 0.875 | ½ 4 R/0 800milliSeconds"_qs}},
        {u"R3", {u"R 60 533 -1 0.875 | ‖ 4 R/0 533milliSeconds"_qs}},
        {u"I81 C", {u"I 60 0 80 0.875 | ¼ 4 I/0 0milliSeconds"_qs, u"C 60 400 81 0.875 | ♩ 4 C/0 400milliSeconds"_qs}},
        {u"I C", {u"I 60 0 -1 0.875 | ¼ 4 I/0 0milliSeconds"_qs, u"C 60 400 0 0.875 | ♩ 4 C/0 400milliSeconds"_qs}},
        {u"MS C", {u"C 60 400 -1 0.75 | ♩ 4 C/0 400milliSeconds"_qs}},
        {u"ms c", {u"C 60 400 -1 0.75 | ♩ 4 C/0 400milliSeconds"_qs}},
        {u"ML C MN D",
         {u"C 60 400 -1 1 | ♩ 4 C/0 400milliSeconds"_qs, u"D 62 400 -1 0.875 | ♩ 4 D/0 400milliSeconds"_qs}},
        {u"MX C", {u"C 60 400 -1 0.875 | ♩ 4 C/0 400milliSeconds"_qs}},
        {u"C3", {u"C 60 533 -1 0.875 | ¼ 4 C/0 533milliSeconds"_qs}},
        {u"L C", {u"C 60 400 -1 0.875 | ¼ 4 C/0 400milliSeconds"_qs}},
        {u"C1 C2 C16 C32",
         {u"C 60 1600 -1 0.875 | o 4 C/0 1600milliSeconds"_qs, u"C 60 800 -1 0.875 | ½ 4 C/0 800milliSeconds"_qs,
          u"C 60 100 -1 0.875 | ⑯ 4 C/0 100milliSeconds"_qs, u"C 60 50 -1 0.875 | ㉜ 4 C/0 50milliSeconds"_qs}},
        {u"x.y", {}},
        {u"- # M <", {}},
        // A tempo or length of 0 has no finite length: such an event takes no time.
        {u"T0 C", {u"C 60 0 -1 0.875 | ♩ 4 C/0 0milliSeconds"_qs}},
        {u"T C", {u"C 60 0 -1 0.875 | ♩ 4 C/0 0milliSeconds"_qs}},
        {u"C0", {u"C 60 0 -1 0.875 | o 4 C/0 0milliSeconds"_qs}},
        {u"L0 C", {u"C 60 0 -1 0.875 | o 4 C/0 0milliSeconds"_qs}},
        {u"T99999999999 C", {u"C 60 0 -1 0.875 | ♩ 4 C/0 0milliSeconds"_qs}},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed source text tells
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(ShowAll(QString::fromUtf16(c.text), MmlNote::MMLType::Modern), c.events)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(MmlParser, ClassicalCodesAtTempo150)
{
    // Here the digit is a code, not a divisor: 5 is the quarter note, and 4 is a dotted eighth,
    // 200 * 1.5 = 300 ms. A missing code and the out-of-range 10 both last 400 ms, so only the
    // image, ♩ against ¼, tells them apart.
    const struct {
        const char* code;
        int ms;
        const char16_t* image;
    } codes[] = {
        {"0", 50, u"㉜"},   {"1", 100, u"⑯"},  {"2", 150, u"⑯·"}, {"3", 200, u"♪"},
        {"4", 300, u"♪·"},  {"5", 400, u"♩"},  {"6", 600, u"♩·"}, {"7", 800, u"½"},
        {"8", 1200, u"½·"}, {"9", 1600, u"o"}, {"", 400, u"♩"},   {"10", 400, u"¼"},
    };
    for (const auto& c : codes) {
        const auto notes = MmlNote::Parse(QStringLiteral("C") + QLatin1String(c.code), MmlNote::MMLType::Classical);
        // Must be an ASSERT: it leaves the test before notes[0] is read from a list that may be
        // empty.
        ASSERT_EQ(notes.size(), 1) << c.code;
        EXPECT_EQ(notes[0].DurationInMilliseconds, c.ms) << c.code;
        EXPECT_EQ(notes[0].Image, QString::fromUtf16(c.image)) << c.code;
    }
    // A rest takes the same codes; tempo 0 leaves no finite length.
    EXPECT_EQ(MmlNote::Parse(QStringLiteral("P7"), MmlNote::MMLType::Classical)[0].DurationInMilliseconds, 800);
    EXPECT_EQ(MmlNote::Parse(QStringLiteral("T0 C9"), MmlNote::MMLType::Classical)[0].DurationInMilliseconds, 0);
    // The table's times scale with tempo: 60000 / 120 = 500 ms for the quarter note.
    EXPECT_EQ(MmlNote::Parse(QStringLiteral("T120 C5"), MmlNote::MMLType::Classical)[0].DurationInMilliseconds, 500);
}

TEST(MmlParser, EveryParseStartsFromTheDefaults)
{
    // The result is dropped on purpose. The call changes tempo, octave, length, articulation and
    // instrument, so any of them surviving into the next parse would alter the line expected for
    // the plain C.
    MmlNote::Parse(QStringLiteral("T60 O6 L1 MS I5"));
    EXPECT_EQ(ShowAll(QStringLiteral("C"), MmlNote::MMLType::Modern),
              QStringList{u"C 60 400 -1 0.875 | ♩ 4 C/0 400milliSeconds"_qs});
    // Built through the constructor, without the parser, to check the velocity a note has when
    // none is passed in.
    EXPECT_EQ(MmlNote(QStringLiteral("¼"), QLatin1Char('C'), 0, 4, 1, 1, -1).Velocity, 75);
}
