/*
 * Records from SDL's default device and passes each block of samples to the handler on SDL's audio
 * thread. open() checks that a device exists, startCapture() opens it and lets it run, and
 * stopCapture() closes it.
 */
#include "platform/media/SdlMicrophone.h"

#include <SDL.h>

#include <cstring>

#include "platform/media/SoundLibraryLog.h"

namespace platform {
namespace {

constexpr int kRate = 44100;

SDL_AudioSpec wanted(void* self, SDL_AudioCallback callback) {
    SDL_AudioSpec spec{};
    spec.freq = kRate;
    spec.format = AUDIO_S16SYS;
    spec.channels = 1;
    spec.samples = 1024;
    spec.callback = callback;
    spec.userdata = self;
    return spec;
}

}  // namespace

std::shared_ptr<SdlMicrophone> SdlMicrophone::open() {
    routeSoundLibraryLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (SDL_GetNumAudioDevices(1) <= 0) return nullptr;
    return std::make_shared<SdlMicrophone>(kRate);
}

Result<void> SdlMicrophone::startCapture(BufferHandler handler) {
    stopCapture();
    // Set while no device is open, because the callback reads it without a lock.
    handler_ = std::move(handler);
    auto spec = wanted(this, &SdlMicrophone::callback);
    SDL_AudioSpec obtained{};
    // Allowing no changes makes SDL convert to the wanted format, so the 44,100 Hz given by open()
    // holds.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &spec, &obtained, 0);
    if (device_ == 0) return Error{"capture", 2, std::string("no recording device: ") + SDL_GetError()};
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void SdlMicrophone::stopCapture() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
}

void SdlMicrophone::callback(void* self, std::uint8_t* stream, int length) {
    auto* microphone = static_cast<SdlMicrophone*>(self);
    // The length counts bytes: 2,048 of them make 1,024 samples. They are copied because SDL
    // reuses the stream after the callback returns.
    auto samples = std::make_shared<std::vector<std::int16_t>>(static_cast<std::size_t>(length) / 2);
    std::memcpy(samples->data(), stream, samples->size() * 2);
    AudioSamples buffer;
    buffer.sampleRate = microphone->sampleRate_;
    buffer.channels = 1;
    buffer.presentationTime = hostTime();
    buffer.samples = std::move(samples);
    microphone->handler_(std::move(buffer));
}

}  // namespace platform
