#pragma once
// Hooks the long-running timers call around each slice of work. This
// platform has no low-power query nor full-speed request: both are inert.

namespace Fncts {
bool IsOrdiModeEco();          // always False here
void AppliHighCpu(bool on);    // no effect here; any number of False calls is harmless
}  // namespace Fncts
