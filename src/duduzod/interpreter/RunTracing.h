#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace DuDuzod {

class FullStatement;
class QvRunContext;

// A start/end counter pair (inputs, pauses, waits, callbacks).
struct TraceData {
    int Start = 0;
    int End = 0;
    void DoStart() { ++Start; }
    void DoEnd() { ++End; }
};

struct TraceCounts {
    int NStatement = 0;
    int NException = 0;
    TraceData NInput;
    TraceData NPause;
    TraceData NForever;
    TraceData NPlayWait;
    TraceData NCallback;
    int NCallbackSuppressed = 0;
};

// The run's statement counting and error list as the run loop uses it. The
// System object of the run-time library derives from this and adds the
// trace printing; this base keeps counts only.
class RunTracing {
public:
    virtual ~RunTracing() = default;

    TraceCounts CurrCount;
    // The statement about to run; the run's program keeps it alive.
    const FullStatement* CurrStatement = nullptr;
    QvRunContext* Context = nullptr;

    // Whether this statement goes to PossiblyTrace: every one while traces
    // print, else every 16th, so untraced runs keep their speed.
    static inline bool TimeEveryStatement = false;
    bool TimeThisStatement() { return TimeEveryStatement || (++untimedStatements & 15u) == 0; }

    // How many statements from now the run loop may count without a look
    // at anything else: none of them is timed or lets the events run.
    unsigned UncheckedStatements = 0;
    // Grants the statements after this one (counted already) their
    // stretch; timed tells whether they go through TimeThisStatement.
    void GrantUnchecked(bool timed);
    // Ends the stretch early, as if its statements had been looked at one
    // by one: the next statement is looked at.
    void CheckNextStatement();

    virtual void ClearTraceCounts();
    virtual void TraceComplete() {}
    virtual void PossiblyTrace(bool isAnotherStatement = true) { (void)isAnotherStatement; }

    // The process-wide run-time error list; only the last MaxErrors are kept.
    static constexpr int MaxErrors = 5;
    static void AddError(const QString& text);
    static QStringList Errors();
    static void ClearErrors();

private:
    unsigned untimedStatements = 15; // the first statement is timed
    // The stretch granted last, and whether its statements count towards timing.
    unsigned granted = 0;
    bool grantedTimed = false;
};

} // namespace DuDuzod
