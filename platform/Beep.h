#pragma once
// The system beep, sounded on the interface thread. The sound-sink seam, when
// installed, counts it instead.

namespace platform {
void beep();
}
