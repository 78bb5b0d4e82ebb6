/*
 * Inert hooks: never in low-power mode, and full-speed requests are ignored.
 */
#include "util/PowerHooks.h"

namespace Fncts {
bool IsOrdiModeEco() { return false; }
void AppliHighCpu(bool) {}
}  // namespace Fncts
