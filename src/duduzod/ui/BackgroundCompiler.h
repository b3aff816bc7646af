#pragma once
// The library screen's compile-as-you-type loop: a chain of single-shot
// timers on the UI thread. Every start and stop begins a new generation, so
// a step or timer of an earlier loop that is still under way ends without
// scheduling anything: after any number of reloads exactly one loop runs.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace DuDuzod {

class BackgroundCompiler : public QObject {
    Q_OBJECT
public:
    explicit BackgroundCompiler(QObject* parent = nullptr);

    // What one step reads and compiles (each may be left empty).
    std::function<QString()> ProgramText;
    std::function<QString()> SigmaText;
    std::function<void(const QString&)> CompileProgram;
    std::function<void(const QString&)> CompileSigma;

    // The first step comes FirstDelayMs after Start, the next ones CycleMs
    // after the previous step has ended.
    int FirstDelayMs = 2000;
    int CycleMs = 1000;

    // Ends a running loop and starts a new one; the new loop has compiled
    // no program text yet.
    void Start();
    // Ends the loop at once: no further step, and a step under way does not
    // go on to its next compile.
    void Stop();
    bool IsRunning() const { return running; }
    quint64 Generation() const { return generation; }

    // One step: the program text when it changed since this loop last
    // compiled it, then the Sigma formula whenever it is not empty.
    void Step();

private:
    void OnTimer();

    QTimer timer;
    quint64 generation = 0;
    bool running = false;
    QString previousProgram;
};

} // namespace DuDuzod
