// The note player with a recording synthesizer and a scheduler the test
// steps by hand: the exact note-on, note-off and wait sequences, the
// callbacks, cancelling, refused notes, and the run without sound.
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "desktop/FluidSynth.h"
#include "duduzod/music/MidiSynth.h"
#include "duduzod/music/MmlNotePlayer.h"
#include "platform/MidiSynth.h"
#include "platform/Wait.h"
#include "utilities/CalculatorLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include "support/TestDoubles.h"

using namespace DuDuzod;
using Ruvududor::platform::CancellationTokenSource;
using Ruvududor::platform::RecordingMidiSynth;

namespace {

// One player on a recording synthesizer; synthesizer and scheduler write to one log.
struct Rig {
    // Synthesizer and scheduler both get a plain pointer to this list. It is declared first so
    // that it is destroyed last, after the members that write to it.
    QStringList log;
    std::shared_ptr<RecordingMidiSynth> synth = std::make_shared<RecordingMidiSynth>();
    std::shared_ptr<ManualMusicScheduler> scheduler = std::make_shared<ManualMusicScheduler>();
    std::unique_ptr<CancellationTokenSource> source = std::make_unique<CancellationTokenSource>();
    std::shared_ptr<MmlNotePlayer> player;

    // The constructor and destructor both clear the maker because it is shared by the whole
    // process: a maker left over from one test would answer the synthesizer requests of the next.
    explicit Rig(bool withSynth = true)
    {
        Chimewell::MidiSynth::SetMaker({});
        synth->Log = &log;
        scheduler->Log = &log;
        player = std::make_shared<MmlNotePlayer>(source->Token(), scheduler);
        // Without a synthesizer of its own the player asks Chimewell::MidiSynth for one, which is
        // the path the tests with a maker need.
        if (withSynth)
            player->MS = synth;
    }
    ~Rig() { Chimewell::MidiSynth::SetMaker({}); }

    // A new source for the owner, as PLAY makes after a stop.
    void Renew()
    {
        // A cancelled token stays cancelled, so the player must be handed the token of a new
        // source before it can play again.
        source = std::make_unique<CancellationTokenSource>();
        player->SetCancellationToken(source->Token());
    }
};

// The four arguments of one queued note callback, in the order the player passes them. The numbers
// are compared exactly, which holds here because the expected values are all whole.
struct Call {
    double note, program, ms;
    QString text;
    bool operator==(const Call&) const = default;
};
void PrintTo(const Call& c, std::ostream* os)
{
    *os << c.note << "," << c.program << "," << c.ms << "," << c.text.toStdString();
}

// Evaluates the queued callbacks and empties the queue, so a second call returns just what was
// added since the first. Every callback must carry the given function name.
QList<Call> TakeCalls(QvRunContext& context, const QString& name)
{
    QList<Call> calls;
    for (const auto& cb : context.ProgramRunContext->TakePendingCallbacks()) {
        EXPECT_EQ(cb->FunctionName, name);
        EXPECT_EQ(cb->ArgList.size(), 4);
        // EXPECT notes a failure but goes on, so a callback with too few arguments has to be
        // skipped before it is indexed.
        if (cb->ArgList.size() != 4)
            continue;
        calls.append({cb->ArgList[0]->EvalAsync(context).AsDouble(), cb->ArgList[1]->EvalAsync(context).AsDouble(),
                      cb->ArgList[2]->EvalAsync(context).AsDouble(), cb->ArgList[3]->EvalAsync(context).AsString()});
    }
    return calls;
}

} // namespace

// Each case is the full log of one text. By default a quarter note lasts 400 ms, of which MN
// sounds 7/8 (350), MS 3/4 (300) and ML all of it, so ML logs no second wait. The two waits are
// whole milliseconds that add up to the rounded length: C3 lasts 1600 / 3 = 533 ms, sounds for 467
// and is silent for the remaining 66. O4 C is key 60, so O10 C is six octaves higher at 132, above
// the limit of 127.
TEST(MmlNotePlayer, NotesSoundForTheirArticulationAndWaitTheRest)
{
    const struct {
        const char* text;
        QStringList log;
    } cases[] = {
        {"MN C", {"on 60 75", "wait 350", "off 60 75", "wait 50"}},
        {"MS C", {"on 60 75", "wait 300", "off 60 75", "wait 100"}},
        {"ML C", {"on 60 75", "wait 400", "off 60 75"}},
        {"C3", {"on 60 75", "wait 467", "off 60 75", "wait 66"}},
        {"R C8", {"wait 400", "on 60 75", "wait 175", "off 60 75", "wait 25"}},
        // No time at tempo 0 or length 0, and every note still gets its note-off.
        {"T0 C D", {"on 60 75", "off 60 75", "on 62 75", "off 62 75"}},
        {"C0 R0", {"on 60 75", "off 60 75"}},
        // A refused note (above 127) sends nothing and is a rest of its length.
        {"O10 C O4 D", {"wait 400", "on 62 75", "wait 350", "off 62 75", "wait 50"}},
        {"O10 C8 C", {"wait 200", "wait 400"}},
        // The closing program change comes only after an instrument.
        {"I81 C", {"program 80", "on 60 75", "wait 350", "off 60 75", "wait 50", "program 0"}},
        // I0 is refused (program 255), and the run still closes with program 0.
        {"I0 ML C", {"on 60 75", "wait 400", "off 60 75", "program 0"}},
    };
    for (const auto& c : cases) {
        // A new Rig for each case keeps the log and the octave, tempo or instrument of one text
        // from reaching the next.
        Rig rig;
        rig.player->AddMmlString(QString::fromUtf8(c.text));
        rig.scheduler->RunAll();
        EXPECT_EQ(rig.log, c.log) << c.text;
        EXPECT_FALSE(rig.player->IsPlaying()) << c.text;
    }
}

TEST(MmlNotePlayer, MusicAddedWhilePlayingJoinsTheSameRun)
{
    Rig rig;
    rig.player->AddMmlString(QStringLiteral("CDE"));
    // The first note-on and its wait are logged inside AddMmlString, before the scheduler has
    // taken a step.
    EXPECT_EQ(rig.log, (QStringList{"on 60 75", "wait 350"}));
    EXPECT_TRUE(rig.player->IsPlaying());
    rig.player->AddMmlString(QStringLiteral("FG"));
    // Playing until the end check after G, which follows G's silence.
    while (rig.scheduler->Pending() > 0) {
        EXPECT_TRUE(rig.player->IsPlaying()) << rig.log.size();
        rig.scheduler->RunNext();
    }
    EXPECT_FALSE(rig.player->IsPlaying());
    QStringList expected;
    // One unbroken pattern over all five keys shows that F follows E as D follows C, with no
    // program change or second start at the seam between the two texts.
    for (int key : {60, 62, 64, 65, 67})
        expected << QStringLiteral("on %1 75").arg(key) << "wait 350" << QStringLiteral("off %1 75").arg(key)
                 << "wait 50";
    EXPECT_EQ(rig.log, expected);
    // The counter goes up for each refused message; all keys here lie within 127, so it stays at
    // zero.
    EXPECT_EQ(rig.player->nexception, 0);
}

TEST(MmlNotePlayer, CancellingDuringTheSoundStillSendsTheNoteOffAndDropsTheRest)
{
    Rig rig;
    rig.player->AddMmlString(QStringLiteral("CDE"));
    // Cancel itself drives the run to its end: the note-off is in the log when it returns, though
    // the scheduler was not stepped. Without that note-off the key would go on sounding.
    rig.source->Cancel();
    EXPECT_EQ(rig.log, (QStringList{"on 60 75", "wait 350", "off 60 75"}));
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_TRUE(rig.player->PlayingQueue.empty());
    rig.scheduler->RunAll(); // the timer of the cut wait comes to nothing
    EXPECT_EQ(rig.log.size(), 3);

    // The same player has to work again after a stop, given a fresh token. D and E of the
    // cancelled text must not come back, so the log goes on directly with G.
    rig.Renew();
    rig.player->AddMmlString(QStringLiteral("ML G"));
    rig.scheduler->RunAll();
    EXPECT_EQ(rig.log.mid(3), (QStringList{"on 67 75", "wait 400", "off 67 75"}));
}

TEST(MmlNotePlayer, CallbacksCarryNoteProgramLengthAndText)
{
    Rig rig;
    auto context = std::make_shared<QvRunContext>();
    // The player gets a plain pointer to the context, so the test holds the shared pointer for as
    // long as the music runs.
    rig.player->SetFunction(context.get(), QStringLiteral("N"));
    rig.player->AddMmlString(QStringLiteral("C R I81 D O10 E"));
    rig.scheduler->RunAll();
    // The rest R queues no call, while the refused E (12 * 11 + 4 = 136) does, so a program can
    // follow notes that are not heard. The length is the full 400 ms and not the 350 that sound.
    // I81 is reported as program 80, since instruments count from 1 and programs from 0.
    EXPECT_EQ(TakeCalls(*context, QStringLiteral("N")),
              (QList<Call>{{60, 0, 400, QStringLiteral("♩ 4 C/0 400milliSeconds")},
                           {62, 80, 400, QStringLiteral("♩ 4 D/0 400milliSeconds")},
                           {136, 80, 400, QStringLiteral("♩ 10 E/0 400milliSeconds")}}));
    EXPECT_EQ(rig.player->nexception, 1); // the E above 127

    // After I0 the program is -1 for the rest of the run.
    rig.player->AddMmlString(QStringLiteral("I0 C"));
    rig.scheduler->RunAll();
    EXPECT_EQ(TakeCalls(*context, QStringLiteral("N")),
              (QList<Call>{{60, -1, 400, QStringLiteral("♩ 4 C/0 400milliSeconds")}}));
    // The refused program change of I0 is counted like a refused note, which takes the counter
    // from 1 to 2. The C after it is still played and reported.
    EXPECT_EQ(rig.player->nexception, 2);

    // The function belongs to its run: once that ends, nothing is queued,
    // also when a later run names no function.
    context->ProgramRunContext->EndRun();
    // The player still has the function name here; it is the ended run that keeps the call from
    // being queued.
    rig.player->AddMmlString(QStringLiteral("C"));
    rig.scheduler->RunAll();
    EXPECT_TRUE(TakeCalls(*context, QStringLiteral("N")).isEmpty());

    // An empty name stops the calls.
    context->ProgramRunContext->RenewRunEnd();
    // The run end was renewed just before, so the empty queue below is due to the empty name and
    // not to a run that is over.
    rig.player->SetFunction(context.get(), QString());
    rig.player->AddMmlString(QStringLiteral("C"));
    rig.scheduler->RunAll();
    EXPECT_TRUE(context->ProgramRunContext->TakePendingCallbacks().isEmpty());
}

TEST(MmlNotePlayer, OneMakingOfTheSynthesizerServesEveryRequest)
{
    Rig play(false);
    Rig beep(false); // the two statements' players share one synthesizer
    // Atomic because the maker may be called on another thread than the one that reads the count.
    std::atomic<int> makings{0};
    auto made = std::make_shared<RecordingMidiSynth>();
    QStringList sent;
    made->Log = &sent;
    // The maker hands out the same synthesizer each time and counts its calls, so a second making
    // would show in the count even though the messages looked right.
    Chimewell::MidiSynth::SetMaker([&makings, made](QString*) {
        ++makings;
        return made;
    });
    play.player->AddMmlString(QStringLiteral("ML C"));
    beep.player->AddMmlString(QStringLiteral("T240 I81 O4 C4"));
    EXPECT_TRUE(sent.isEmpty()); // the note-ons wait for the making; the program does not
    EXPECT_TRUE(play.player->IsPlaying());

    // A stop while the synthesizer is being made: music added under the new
    // token stays queued, not playing, once the old run has ended.
    play.source->Cancel();
    play.Renew();
    play.player->AddMmlString(QStringLiteral("ML D"));
    // The making ends some time after the requests, so the test has to wait for the first message.
    // ASSERT stops here on a timeout, as the checks below would mean nothing.
    ASSERT_TRUE(Ruvududor::platform::WaitUntil([&] { return !sent.isEmpty(); }, {}, 5000));
    EXPECT_EQ(makings.load(), 1);
    // The cancelled C still gets its note-on, followed at once by its note-off, because the run
    // was already waiting for the synthesizer when the stop came. BEEP then sends its program
    // change and note-on.
    EXPECT_EQ(sent, (QStringList{"on 60 75", "off 60 75", "program 80", "on 60 75"}));
    EXPECT_FALSE(play.player->IsPlaying());
    EXPECT_EQ(play.player->PlayingQueue.size(), 1u);
    // Adding E starts a run that first takes the D left in the queue.
    play.player->AddMmlString(QStringLiteral("ML E"));
    play.scheduler->RunAll();
    beep.scheduler->RunAll();
    // Each player has its own scheduler but both write to one synthesizer. The PLAY notes come
    // first because that scheduler is run first; BEEP's note-off and closing program change follow
    // when its own is run.
    EXPECT_EQ(sent.mid(4), (QStringList{"on 62 75", "off 62 75", "on 64 75", "off 64 75", "off 60 75", "program 0"}));
    EXPECT_EQ(makings.load(), 1);
}

TEST(MmlNotePlayer, WithoutSoundTheRunKeepsTimeQueuesCallbacksAndWarnsOncePerRun)
{
    Rig rig(false);
    Chimewell::MidiSynth::SetMaker([](QString* reason) {
        *reason = QStringLiteral("no audio device");
        return nullptr;
    });
    Testing::RecordingConsole console;
    auto connections = std::make_shared<QvGlobalConnections>();
    connections->DoConsole = &console;
    auto context = std::make_shared<QvRunContext>(connections);
    rig.player->SetFunction(context.get(), QStringLiteral("N"));

    // The statement name given here is the one that opens the warning.
    rig.player->SetRunContext(*context, QStringLiteral("PLAY"));
    rig.player->AddMmlString(QStringLiteral("C"));
    // The first wait is scheduled once the making has failed, so a pending wait tells that the
    // player has settled on running without sound.
    ASSERT_TRUE(Ruvududor::platform::WaitUntil([&] { return rig.scheduler->Pending() > 0; }, {}, 5000));
    rig.player->SetRunContext(*context, QStringLiteral("PLAY"));
    rig.player->AddMmlString(QStringLiteral("O10 C O4 MS D"));
    rig.scheduler->RunAll();
    // C waits 350 + 50, the refused O10 C 400 in one piece, and D under MS 300 + 100. No note-on
    // or note-off is logged, yet the tune takes as long as it would with sound.
    EXPECT_EQ(rig.log, (QStringList{"wait 350", "wait 50", "wait 400", "wait 300", "wait 100"}));
    EXPECT_EQ(TakeCalls(*context, QStringLiteral("N")).size(), 3);
    const QString warning = QStringLiteral("Warning: PLAY: no audio device, the music is not heard");
    // PLAY named its context twice, but both belong to one run, so there is one line.
    EXPECT_EQ(console.Lines, QStringList{warning});
    EXPECT_EQ(Chimewell::MidiSynth::FailureReason(), QStringLiteral("no audio device"));

    // The next run hears of it again.
    context->ProgramRunContext->EndRun();
    context->ProgramRunContext->RenewRunEnd();
    rig.player->SetRunContext(*context, QStringLiteral("BEEP"));
    rig.player->AddMmlString(QStringLiteral("T240 I81 O4 C4"));
    // The failed making is already known here, so the run goes straight on and needs no WaitUntil.
    rig.scheduler->RunAll();
    EXPECT_EQ(console.Lines,
              (QStringList{warning, QStringLiteral("Warning: BEEP: no audio device, the music is not heard")}));
}

TEST(MmlNotePlayer, AMissingSoundFontIsNoAudioAndItsReasonGoesToTheLog)
{
    Rig rig(false);
    const QByteArray saved = qgetenv("RUVUDUDOR_SOUNDFONT");
    qputenv("RUVUDUDOR_SOUNDFONT", "/no/such/font.sf2");
    rig.player->AddMmlString(QStringLiteral("C"));
    const bool settled = Ruvududor::platform::WaitUntil([&] { return rig.scheduler->Pending() > 0; }, {}, 5000);
    // The variable is put back before the ASSERT below, which leaves the test on failure and would
    // let the wrong path reach later tests. A null array means it was not set at all, so it is
    // removed and not set to an empty text.
    if (saved.isNull())
        qunsetenv("RUVUDUDOR_SOUNDFONT");
    else
        qputenv("RUVUDUDOR_SOUNDFONT", saved);
    ASSERT_TRUE(settled);
    EXPECT_EQ(Chimewell::MidiSynth::FailureReason(), QStringLiteral("no sound font at /no/such/font.sf2"));
    // The scheduler is not stepped in this test, so the log ends with the first wait of C.
    EXPECT_EQ(rig.log, QStringList{"wait 350"}); // the run keeps time

    // Log lines may still be held in memory, so they are written out before the file is read.
    Ruvududor::CalculatorLog::FlushNow();
    QFile file(Ruvududor::CalculatorLog::LogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll())
                    .contains(QStringLiteral("MidiSynth: the music is not heard: no sound font at /no/such/font.sf2")));
}

TEST(MmlNotePlayer, FluidSynthMessagesReachTheLogSink)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.sf2"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a sound font at all");
    // Closing the file puts its text on disk before FluidSynth opens it by name.
    file.close();
    QStringList lines;
    Ruvududor::desktop::FluidSynth::SetLogSink([&lines](const QString& line) { lines.append(line); });
    QString reason;
    EXPECT_FALSE(Ruvududor::desktop::FluidSynth::Create(junk, false, &reason));
    // The sink holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    Ruvududor::desktop::FluidSynth::SetLogSink({});
    EXPECT_EQ(reason, QStringLiteral("the sound font ") + junk + QStringLiteral(" cannot be read"));
    // ASSERT and not EXPECT, because first() must not be called on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("error: "))) << lines.first().toStdString();
}
