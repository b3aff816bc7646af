#include "duduzod/ui/BackgroundCompiler.h"

namespace DuDuzod {

BackgroundCompiler::BackgroundCompiler(QObject* parent) : QObject(parent)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &BackgroundCompiler::OnTimer);
}

void BackgroundCompiler::Start()
{
    Stop();
    running = true;
    previousProgram.clear();
    timer.start(FirstDelayMs);
}

void BackgroundCompiler::Stop()
{
    ++generation;
    running = false;
    timer.stop();
}

void BackgroundCompiler::OnTimer()
{
    if (!running)
        return;
    const quint64 mine = generation;
    Step();
    // A compile may run the event loop (and with it a stop or a reload):
    // only the loop that is still current goes on.
    if (running && generation == mine)
        timer.start(CycleMs);
}

void BackgroundCompiler::Step()
{
    const quint64 mine = generation;
    const QString text = ProgramText ? ProgramText() : QString();
    if (!text.isEmpty() && text != previousProgram) {
        previousProgram = text;
        if (CompileProgram)
            CompileProgram(text);
        if (generation != mine)
            return;
    }
    const QString sigma = SigmaText ? SigmaText() : QString();
    if (!sigma.isEmpty() && CompileSigma)
        CompileSigma(sigma);
}

} // namespace DuDuzod
