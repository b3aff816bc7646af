#pragma once
// The desktop's own implementations of the platform's services: they need
// the GUI, the network, the session bus or the speech engine, which the
// language core does without. Until they are installed the platform's
// fallbacks answer (a clipboard of the program's own, no network, no
// screen saver to hold off, no speech engine).
#include <memory>

namespace Ruvududor::platform {
class IHttp;
class IScreenSaverInhibitor;
class SpeechSynth;
} // namespace Ruvududor::platform

namespace Ruvududor::desktop {

// Installs all of them; the program calls it once at start, before any window.
void InstallDesktopServices();

platform::IHttp& NetworkHttp();
platform::IScreenSaverInhibitor& SessionBusScreenSaver();
std::shared_ptr<platform::SpeechSynth> EspeakSpeech();

} // namespace Ruvududor::desktop
