// Sounds: the short beep of the message library and the item errors, and the
// completion sound "TADA.wav" played without waiting.  Nothing needs audio: the
// recording implementation notes what would have sounded, for tests and for
// every run without a sound device.
#pragma once

#include <string>
#include <vector>

namespace korvale::platform {

// sndPlaySound flags.
inline constexpr int SND_SYNC = 0;
inline constexpr int SND_ASYNC = 1;

struct SoundEvent {
    enum class Kind { Beep, Wave } kind = Kind::Beep;
    std::string path;  // the wave file; empty for a beep
    int flags = 0;
    friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

class Sound {
public:
    virtual ~Sound() = default;
    virtual void Beep() = 0;
    // Plays a wave file; true when it was started.
    virtual bool PlayWave(const std::string& path, int flags) = 0;
};

class RecordingSound : public Sound {
public:
    void Beep() override { events_.push_back({SoundEvent::Kind::Beep, {}, 0}); }
    bool PlayWave(const std::string& path, int flags) override {
        events_.push_back({SoundEvent::Kind::Wave, path, flags});
        return true;
    }

    const std::vector<SoundEvent>& events() const { return events_; }
    int beeps() const;

private:
    std::vector<SoundEvent> events_;
};

}  // namespace korvale::platform
