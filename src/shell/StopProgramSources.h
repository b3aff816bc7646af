#pragma once
// The main page's stop button as the program runs see it. Runs nest (a run
// started while another waits ends first), so the sources of the live runs
// are kept newest last: the button cancels the newest run and is hidden
// only when no run is left.
#include "duduzod/interpreter/QvGlobalConnections.h"

#include <QList>
#include <functional>

namespace Ruvududor {

namespace platform {
class CancellationTokenSource;
}

class StopProgramSources {
public:
    // show(true) shows the button, show(false) hides it.
    explicit StopProgramSources(std::function<void(bool)> show) : show(std::move(show)) {}

    // A run starting: its source (possibly none) becomes the newest.
    void SetStopProgramCancellationTokenSource(platform::CancellationTokenSource* source);
    // Visible shows the button; Collapsed ends the newest run's hold on it.
    void SetStopProgramVisibility(DuDuzod::Visibility visibility);
    // The button's click: cancels the newest run, when it has a source.
    void OnStopProgram();

    platform::CancellationTokenSource* Newest() const { return sources.isEmpty() ? nullptr : sources.last(); }
    int Count() const { return static_cast<int>(sources.size()); }

private:
    std::function<void(bool)> show;
    QList<platform::CancellationTokenSource*> sources;
};

} // namespace Ruvududor
