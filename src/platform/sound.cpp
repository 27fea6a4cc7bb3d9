/*
 * Counts the recorded events of kind Beep; wave events are left out.
 */
#include "platform/sound.h"

#include <algorithm>

namespace korvale::platform {

int RecordingSound::beeps() const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [](const SoundEvent& e) {
        return e.kind == SoundEvent::Kind::Beep;
    }));
}

}  // namespace korvale::platform
