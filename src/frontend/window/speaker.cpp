// The speaker on SDL audio; see speaker.h.
#include "frontend/window/speaker.h"

#include <SDL.h>

#include <cstdio>

namespace window {

namespace {
// Plays tones through an SDL audio device opened on demand. setTone passes the frequency to the
// wave, and SDL's audio thread pulls samples from it through fill. The device closes only when
// idle is asked late enough, so the caller has to come back at the time it returns.
constexpr int kSampleRate = 48000;
constexpr Uint16 kBufferSamples = 512;   // about 11 ms: a chirp's start is not late
}  // namespace

Speaker::~Speaker() { close(); }

bool Speaker::open() {
    // After one failure later calls return false without another try or message.
    if (device_ || failed_) return device_ != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "editdem: no sound (the host's audio cannot be used: %s)\n", SDL_GetError());
        failed_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &Speaker::fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Only the rate may differ from the request, so fill can rely on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "editdem: no sound (no audio device: %s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    wave_ = std::make_unique<SquareWave>(got.freq);
    // The device opens paused; starting it last keeps fill from running before wave_ exists.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::close() {
    if (!device_) return;
    // Closing ends the callbacks, so it must come before wave_ is freed.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    wave_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::fill(void* self, Uint8* stream, int bytes) {
    auto* speaker = static_cast<Speaker*>(self);
    speaker->wave_->fill(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float));
}

void Speaker::setTone(unsigned hz, uint64_t nowUs) {
    if (hz == hz_) return;
    hz_ = hz;
    if (hz == 0) silentSinceUs_ = nowUs;
    if (hz != 0 && !open()) return;
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    wave_->setFrequency(hz);
    SDL_UnlockAudioDevice(device_);
}

uint64_t Speaker::idle(uint64_t nowUs) {
    if (!device_ || hz_ != 0) return UINT64_MAX;
    // Silent since 5,000,000: asked at 6,000,000 it returns 7,000,000, and from then on it closes.
    const uint64_t closeAt = silentSinceUs_ + kCloseAfterSilenceUs;
    if (nowUs < closeAt) return closeAt;
    close();
    return UINT64_MAX;
}

}  // namespace window
