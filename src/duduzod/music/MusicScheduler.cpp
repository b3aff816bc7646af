/*
 * Runs a step later through a precise, single-shot Qt timer.
 */
#include "duduzod/music/MusicScheduler.h"

#include <QTimer>

namespace DuDuzod {

void TimerMusicScheduler::Schedule(int ms, std::function<void()> step)
{
    QTimer::singleShot(ms, Qt::PreciseTimer, &timers, std::move(step));
}

} // namespace DuDuzod
