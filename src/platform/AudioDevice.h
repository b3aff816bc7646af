#pragma once
// Whether sound can be heard at all, asked before an engine opens its
// output: without a device the engine would only fail deep inside.
namespace Ruvududor::platform {

// A sound server's socket or a sound card. Always false while
// RUVUDUDOR_NO_AUDIO is set (the test binaries set it, so no test plays).
bool HasAudioDevice();

} // namespace Ruvududor::platform
