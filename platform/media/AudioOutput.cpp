/*
 * Opens the SDL device and fills its buffers by summing the registered sources. SDL calls mix() on
 * its audio thread, while opening, pausing and reopening belong to the main thread. The two sides
 * meet in the atomics for device and gain and in the source list, which a mutex guards.
 */
#include "platform/media/AudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/SoundLibraryLog.h"

namespace platform {
namespace {

// Runs on whichever thread SDL reports the event from; hops to the main loop.
int watchEvents(void* userData, SDL_Event* event) {
    if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture) {
        auto* output = static_cast<AudioOutput*>(userData);
        // deviceRemoved() uses members that belong to the main thread, so it must not run here.
        RunLoop::main().post([output] { output->deviceRemoved(); });
    }
    return 1;
}

}  // namespace

AudioOutput& AudioOutput::shared() {
    static AudioOutput output;  // lives as long as the process, as the sound card does
    return output;
}

void AudioOutput::start() {
    if (started_) return;
    // Set before anything can fail, so a failed start is not tried again.
    started_ = true;
    routeSoundLibraryLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("media", std::string("no audio output: ") + SDL_GetError());
        return;
    }
    SDL_AddEventWatch(watchEvents, this);
    open();
}

void AudioOutput::open() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) return;  // no real device: samples are dropped when due
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::mix;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // The last argument allows no changes, so SDL converts for the hardware and mix() can count on
    // 16-bit stereo at 48 kHz.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        logInfo("media", std::string("no audio device: ") + SDL_GetError());
        return;
    }
    device_ = device;
    // SDL opens a device paused; this call starts it unless setPaused(true) came earlier.
    SDL_PauseAudioDevice(device, paused_ ? 1 : 0);
}

void AudioOutput::setPaused(bool paused) {
    paused_ = paused;
    if (auto device = device_.load()) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void AudioOutput::deviceRemoved() {
    // The id is cleared before the handler runs, so hasDevice() is already false there. A pause
    // the handler asks for is kept in paused_ and applied by open().
    if (auto device = device_.exchange(0)) SDL_CloseAudioDevice(device);
    if (removedHandler_) removedHandler_();
    open();
}

void AudioOutput::addSource(AudioSource* source) {
    std::lock_guard lock(sourcesMutex_);
    sources_.push_back(source);
}

void AudioOutput::removeSource(AudioSource* source) {
    // mix() holds this mutex while it renders, so once this returns the source is no longer in
    // use. A source must not add or remove sources from render(): the mutex is not recursive.
    std::lock_guard lock(sourcesMutex_);
    std::erase(sources_, source);
}

void AudioOutput::mix(void* self, std::uint8_t* stream, int length) {
    auto* output = static_cast<AudioOutput*>(self);
    const int samples = length / static_cast<int>(sizeof(std::int16_t));
    const int frames = samples / 2;
    output->accumulator_.assign(samples, 0);
    output->scratch_.resize(samples);
    {
        std::lock_guard lock(output->sourcesMutex_);
        for (AudioSource* source : output->sources_) {
            // Cleared for each source, so one that writes too little does not repeat the samples
            // of the one before.
            std::fill(output->scratch_.begin(), output->scratch_.end(), 0);
            source->render(output->scratch_.data(), frames);
            for (int i = 0; i < samples; ++i) output->accumulator_[i] += output->scratch_[i];
        }
    }
    const float gain = output->gain_.load();
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    // The 32-bit sums hold what 16 bits cannot: two sources at 30000 make 60000, which a gain of
    // 0.5 brings to 30000 and a gain of 1 clamps to 32767.
    for (int i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(static_cast<int>(output->accumulator_[i] * gain), -32768, 32767));
}

}  // namespace platform
