// The speaker through the host's audio device: the square wave played
// by SDL audio.
//
// The device is opened at the first tone and closed after two seconds of
// silence, since an open device keeps its audio thread waking many times
// a second even when it plays nothing; an idle program should cost
// nothing.  A host without sound says so once on standard error and the
// program runs on silently.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <memory>

#include "frontend/window/square_wave.h"

namespace window {

class Speaker {
public:
    static constexpr uint64_t kCloseAfterSilenceUs = 2'000'000;

    Speaker() = default;
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // A square wave of `hz`, or silence for 0; `nowUs` on the frontend's clock.
    void setTone(unsigned hz, uint64_t nowUs);
    // Closes a device that has been silent long enough; returns when it
    // wants to be asked again (UINT64_MAX: not before the next tone).
    uint64_t idle(uint64_t nowUs);
    bool deviceOpen() const { return device_ != 0; }

private:
    bool open();
    void close();
    static void fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<SquareWave> wave_;   // touched by the audio thread under the device lock
    unsigned hz_ = 0;
    uint64_t silentSinceUs_ = 0;
    bool failed_ = false;                // no sound on this host: tried once
};

}  // namespace window
