#pragma once
// The process's audio output: one SDL2 device (signed 16-bit stereo, 48 kHz) that mixes
// every registered source and applies the application volume as a gain.
//
// Players keep their own clock by wall time and feed the output against it, so when
// there is no device (no sound card, or SDL_AUDIODRIVER=dummy) nothing changes for them
// but that their samples are dropped when due instead of heard. A removed device (the
// headphones pulled out) is reported once to the removal handler on the main run loop,
// and the output reopens on the system's default device.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Audio thread: fills `frames` stereo frames (silence where it has nothing).
    virtual void render(std::int16_t* out, int frames) = 0;
};

class AudioOutput {
public:
    static AudioOutput& shared();

    // Main thread: opens the device if there is one (once; later calls do nothing).
    void start();
    bool hasDevice() const { return device_.load() != 0; }

    // Any thread. A source must be removed before it is destroyed.
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);

    float gain() const { return gain_.load(); }
    void setGain(float gain) { gain_ = gain; }
    // Main thread: a paused device asks its sources for nothing.
    void setPaused(bool paused);

    // Main thread: runs after the device in use went away (`deviceRemoved`), then reopens.
    void setDeviceRemovedHandler(std::function<void()> handler) { removedHandler_ = std::move(handler); }
    void deviceRemoved();

private:
    AudioOutput() = default;
    void open();
    static void mix(void* self, std::uint8_t* stream, int length);

    std::atomic<std::uint32_t> device_{0};  // SDL device id; 0 when there is none
    std::atomic<float> gain_{1.0f};         // main thread writes, audio thread reads
    bool started_ = false;                  // main thread
    bool paused_ = false;                   // main thread
    std::function<void()> removedHandler_;  // main thread

    std::mutex sourcesMutex_;  // the audio thread mixes, players add and remove
    std::vector<AudioSource*> sources_;
    std::vector<std::int16_t> scratch_;      // audio thread
    std::vector<std::int32_t> accumulator_;  // audio thread
};

}  // namespace platform
