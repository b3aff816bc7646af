#pragma once
// The Screen object: sizes of the character screen, clearing and reading its
// rows, graphics windows on it or over the whole host, and keeping the
// display on while a program asks.
#include "duduzod/rtl/RtlObject.h"
#include "duduzod/rtl/ScreenHost.h"
#include "platform/Cancellation.h"
#include "platform/DisplayRequest.h"

#include <memory>

namespace DuDuzod {

class ScreenValues : public RtlObject {
public:
    explicit ScreenValues(IScreenHost* host);
    ~ScreenValues() override;

    // The UI layer installs how windows are made; without it "Graphics" fails.
    static void SetGraphicsWindowMaker(GraphicsWindowMaker maker);
    static const GraphicsWindowMaker& Maker();

    void RunComplete() override;
    int NRequestActive() const { return display ? display->Count() : 0; }

private:
    RunStatus DoGraphics(QvRunContext& context, const QvArgList& args, QvValue& Retval);
    RunStatus DoFullScreen(QvRunContext& context, const QvArgList& args, QvValue& Retval);
    // Ties the full-screen window and the display requests to the run that
    // made them: they go when that run ends, not when a nested one does.
    void TieToRun(QvRunContext& context);
    void ReleaseRun();

    IScreenHost* calculatorControl;
    std::unique_ptr<Ruvududor::platform::DisplayRequest> display;
    IObjectValuePtr fullScreenObject;
    IGraphics* fullScreenGraphics = nullptr;
    std::unique_ptr<Ruvududor::platform::CancellationRegistration> runEnd;
    Ruvududor::platform::CancellationToken runToken;
    bool tied = false;
};

} // namespace DuDuzod
