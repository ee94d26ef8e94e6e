/*
 * Turns pictures from the GPU chain and sound from the microphone into one movie file, through two
 * helpers: a pixel reader that draws at the movie's size, and an asset writer that keeps the
 * timeline and the file. A picture arrives in newFrameReadyAtTime, is read back by the reader and
 * reaches the asset writer through appendFrame, while sound goes there directly. When a helper
 * could not be made, calls pass over it and a finish still yields an outcome. Outcomes meet in
 * recordingEnded and reportFailure, where outcomeReported_, touched on the main thread, holds back
 * a repeated report to the delegate.
 */
#include "app/recording/VQMovieWriter.h"

#include <cmath>

#include "app/recording/CaptureTexts.h"
#include "app/recording/ProgramBuildLog.h"
#include "app/recording/RecordedMovieFormat.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/gl/Filter.h"
#include "platform/media/AudioSession.h"

namespace tavo {

namespace {

// Puts the value in place of every "%@": the format "no %@" with the value "file" gives "no file".
std::string filled(std::string_view format, std::string_view value) {
    return platform::replacingAll(format, "%@", value);
}

}  // namespace

std::shared_ptr<VQMovieWriter> VQMovieWriter::initWithMovieURL(std::filesystem::path movieURL, platform::Size size) {
    return initWithMovieURL(std::move(movieURL), size, std::string(capture::kFileTypeQuickTimeMovie), std::nullopt);
}

std::shared_ptr<VQMovieWriter> VQMovieWriter::initWithMovieURL(std::filesystem::path movieURL, platform::Size size,
                                                               std::string fileType,
                                                               std::optional<platform::Dictionary> outputSettings) {
    // Made in two steps because the handlers and the failure report need weak and shared
    // references to the writer, and those exist only once a shared_ptr owns it, not yet inside the
    // constructor.
    auto writer = std::make_shared<VQMovieWriter>(Passkey{}, std::move(movieURL), size, std::move(fileType));
    writer->initializeMovieWithOutputSettings(outputSettings);
    return writer;
}

VQMovieWriter::VQMovieWriter(Passkey, std::filesystem::path movieURL, platform::Size size, std::string fileType)
    : movieURL_(std::move(movieURL)), videoSize_(size), fileType_(std::move(fileType)) {
    auto context = platform::ProcessingContext::shared();
    if (!context) return;  // no GPU: the pictures cannot be drawn, the failure shows at the finish
    auto renderer = platform::Filter::make<platform::PixelReader>(context, true);
    if (!renderer) {
        logProgramBuildFailure(renderer.error());
        return;
    }
    renderer_ = std::move(*renderer);
    // The fraction is cut off, not rounded: a size of 719.9 x 1280 is drawn at 719 x 1280.
    renderer_->forceProcessingAtSize(
        {static_cast<int>(std::trunc(size.width)), static_cast<int>(std::trunc(size.height))});
    // What the input leaves uncovered shows as opaque red, so a gap is never taken for a picture.
    renderer_->setBackgroundColor(1, 0, 0, 1);
}

// The reader draws on the processing queue; its own destructor frees it there.
VQMovieWriter::~VQMovieWriter() = default;

// Every early way out goes through fail and leaves assetWriter_ null. The other methods test that
// pointer, and finish answers with the creationError_ that fail kept.
void VQMovieWriter::initializeMovieWithOutputSettings(const std::optional<platform::Dictionary>& settings) {
    enabled_ = true;
    if (fileType_ != capture::kFileTypeQuickTimeMovie) {
        fail({platform::MediaError::kDomain, platform::MediaError::EncodeFailed,
              "only QuickTime movies can be written, not \"" + fileType_ + "\""});
        return;
    }
    // The live flag travels with the video settings; settings that hold nothing else ask for
    // the default picture settings.
    auto video = settings.value_or(platform::Dictionary{});
    // A value that is not a number leaves the flag at its default, true. The reference into the
    // dictionary ends with this statement, before the entry is removed below.
    if (const auto& live = video.get(capture::kEncodingLiveVideo); live.isNumber())
        encodingLiveVideo_ = live.boolValue();
    video.remove(capture::kEncodingLiveVideo);
    // Tested after the flag is taken out: settings of just the live flag with the number 0 turn
    // live encoding off, become empty here and so get the default picture settings.
    if (video.empty()) video = RecordedMovieFormat::videoSettings(videoSize_);
    auto movieSettings = RecordedMovieFormat::movieSettings(video, encodingLiveVideo_);
    if (!movieSettings) {
        fail(movieSettings.error());
        return;
    }
    auto made = platform::MovieWriter::create(movieURL_, *movieSettings);
    if (!made) {
        fail(made.error());
        return;
    }
    assetWriter_ = made.value();
    // The asset writer and the reader belong to this object and keep these handlers. Strong
    // references in them would form a cycle, and the writer would never be destroyed.
    std::weak_ptr<VQMovieWriter> weak = weakFromThis<VQMovieWriter>();
    assetWriter_->setDurationHandler([weak](double seconds) {
        if (auto self = weak.lock()) self->calculateDurationWithNewTime(seconds);
    });
    // Posted by the asset writer to the main thread.
    assetWriter_->setFailureHandler([weak](const platform::Error& error) {
        if (auto self = weak.lock()) self->reportFailure(error);
    });
    // Set last, when assetWriter_ is known to exist. appendFrame relies on this order and uses the
    // pointer without a test.
    if (renderer_)
        renderer_->setSharedFrameHandler(
            [weak](platform::PixelReader::Pixels pixels, platform::GLSize size, platform::FrameTime time) {
                if (auto self = weak.lock()) self->appendFrame(std::move(pixels), size, time);
            });
}

// Keeps the error for a later finish as well as reporting it. When a finish without a handler
// follows, both lead to reportFailure and the second is held back there.
void VQMovieWriter::fail(platform::Error error) {
    platform::logError(capture::kLogArea, filled(capture::kWriterError, error.description()));
    creationError_ = error;
    // Reported on the main thread's next turn, so that the owner that made the writer has
    // become its delegate by then.
    platform::RunLoop::main().post([self = sharedFromThis<VQMovieWriter>(), error] { self->reportFailure(error); });
}

void VQMovieWriter::setHasAudioTrack(bool hasAudioTrack) { setHasAudioTrack(hasAudioTrack, std::nullopt); }

void VQMovieWriter::setHasAudioTrack(bool hasAudioTrack, const std::optional<platform::Dictionary>& audioSettings) {
    // Records what was asked for, not what came of it: the value stays true when no track can be
    // set up below, and VexoVideoCamera::setAudioEncodingTarget then does not ask again.
    hasAudioTrack_ = hasAudioTrack;
    if (!hasAudioTrack || !assetWriter_) return;
    if (shouldPassthroughAudio_) {
        // No settings: the microphone's own samples, at its rate, one channel.
        int rate = platform::AudioSession::sharedInstance()->sampleRate();
        // A rate of zero or less means no usable audio hardware rate, so no track is requested.
        if (rate > 0) assetWriter_->setHasAudioTrack(rate, 1, true);
        return;
    }
    // The caller's settings replace the defaults as a whole; the two are not merged. The hardware
    // rate is asked for only when the defaults are needed.
    auto settings = audioSettings
                        ? *audioSettings
                        : RecordedMovieFormat::audioSettings(platform::AudioSession::sharedInstance()->sampleRate());
    auto audio = RecordedMovieFormat::audio(settings);
    if (!audio) {
        // Without a microphone there is nothing to hear: the movie goes on without sound.
        platform::logWarning(capture::kLogArea, "no sound track: " + audio.error().message);
        return;
    }
    assetWriter_->setHasAudioTrack(audio->sampleRate, audio->channels);
}

void VQMovieWriter::startRecording() {
    TAVO_ASSERT_MAIN_THREAD();
    // Lets the completion block run again for the frames of this recording, since endProcessing
    // sets the flag when it runs the block.
    alreadyFinished_ = false;
    if (assetWriter_) assetWriter_->startRecording();
}

// The transform is handed over before the start, so it is already in place when the asset writer
// begins.
void VQMovieWriter::startRecordingInOrientation(const platform::AffineTransform& transform) {
    setTransform(transform);
    startRecording();
}

void VQMovieWriter::pauseRecording() {
    if (assetWriter_) assetWriter_->pauseRecording();
}

void VQMovieWriter::resumeRecording() {
    if (assetWriter_) assetWriter_->resumeRecording();
}

// An invalid time is ignored and the recording runs on, unlike finishRecordingAtTime, which still
// finishes.
void VQMovieWriter::pauseRecordingAtTime(platform::MediaTime time) {
    if (assetWriter_ && time.isValid()) assetWriter_->pauseRecording(time.seconds());
}

void VQMovieWriter::resumeRecordingAtTime(platform::MediaTime time) {
    if (assetWriter_ && time.isValid()) assetWriter_->resumeRecording(time.seconds());
}

void VQMovieWriter::captureStopped() {
    if (assetWriter_) assetWriter_->inputStopped();
}

void VQMovieWriter::cancelRecording() { cancelRecordingWithCompletionHandler(nullptr); }

void VQMovieWriter::cancelRecordingWithCompletionHandler(std::function<void()> handler) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!assetWriter_) {
        // Posted, not called in place, so the handler runs after this method has returned, as a
        // caller that is still changing its own state expects.
        if (handler) platform::RunLoop::main().post(std::move(handler));
        return;
    }
    assetWriter_->cancelRecording(std::move(handler));
}

void VQMovieWriter::finishRecording() { finishRecordingWithCompletionHandler(nullptr); }

void VQMovieWriter::finishRecordingWithCompletionHandler(CompletionHandler handler) {
    finish(std::nullopt, std::move(handler));
}

// An invalid time turns this into a plain finish, so the file is closed and the handler hears an
// outcome all the same.
void VQMovieWriter::finishRecordingAtTime(platform::MediaTime time, CompletionHandler handler) {
    finish(time.isValid() ? std::optional(time.seconds()) : std::nullopt, std::move(handler));
}

void VQMovieWriter::finish(std::optional<double> at, CompletionHandler handler) {
    // Held by the callbacks below, so the writer outlives its owner's reference until the outcome
    // has been delivered.
    auto self = sharedFromThis<VQMovieWriter>();
    if (!assetWriter_) {
        // Nothing was ever written, so the outcome is the creation error, posted to the main
        // thread where outcomeReported_ may be touched.
        platform::RunLoop::main().post(
            [self, handler = std::move(handler)] { self->recordingEnded(self->creationError_, handler); });
        return;
    }
    // Captures by reference and moves the handler out, so it must run once and before this method
    // returns. Both branches below call it in that way.
    auto finish = [&] {
        assetWriter_->finishRecording(
            [self, handler = std::move(handler)](platform::Result<void> outcome) {
                self->recordingEnded(outcome ? std::nullopt : std::optional(outcome.error()), handler);
            },
            at);
    };
    // On the processing queue, so that a frame being drawn now still reaches the file. A timed
    // finish waits for its frames itself, and its time must reach the writer at once.
    if (renderer_ && !at) {
        renderer_->context()->sync(finish);
    } else {
        finish();
    }
}

// Last step of each finish. A handler is called even if a failure has already gone to the
// delegate, because its caller waits for an answer; marking the outcome as reported then keeps
// later failures quiet.
void VQMovieWriter::recordingEnded(std::optional<platform::Error> error, const CompletionHandler& handler) {
    if (handler) {
        outcomeReported_ = true;
        handler(std::move(error));
        return;
    }
    if (error) {
        reportFailure(*error);
        return;
    }
    // A failure may have been reported while the finish was under way; success is not announced
    // after it.
    if (outcomeReported_) return;
    outcomeReported_ = true;
    if (auto delegate = this->delegate()) delegate->movieRecordingCompleted();
}

void VQMovieWriter::reportFailure(const platform::Error& error) {
    TAVO_ASSERT_MAIN_THREAD();
    if (outcomeReported_) return;
    outcomeReported_ = true;
    FailureBlock block;
    {
        // The block is copied out and the lock released before anything is called. The mutex is
        // not recursive, so a block that calls a setter here, or the call to delegate() below,
        // would otherwise lock it twice on one thread.
        std::lock_guard lock(callbacksMutex_);
        block = failureBlock_;
    }
    if (block) {
        block(error);
    } else if (auto delegate = this->delegate()) {
        delegate->movieRecordingFailedWithError(error);
    }
}

void VQMovieWriter::processAudioBuffer(const platform::AudioSamples& buffer) {
    if (assetWriter_) assetWriter_->processAudioBuffer(buffer);
}

void VQMovieWriter::calculateDurationWithNewTime(double movieSeconds) {
    // The local shared_ptr keeps the delegate alive through the call, though the writer itself
    // holds it weakly.
    if (auto delegate = this->delegate()) delegate->didFinishedVideoDuration(movieSeconds);
}

bool VQMovieWriter::interruptedHandlerWithTime(platform::MediaTime time, platform::MediaTime) {
    // The order of the tests matters: measureGap changes the timeline's offset, so it is reached
    // only with an asset writer and a valid time.
    return assetWriter_ && time.isValid() && assetWriter_->measureGap(time.seconds());
}

std::optional<platform::AudioSamples> VQMovieWriter::createOffsetSampleBuffer(const platform::AudioSamples& buffer,
                                                                              platform::MediaTime offset) {
    if (!offset.isValid() || buffer.frameCount() == 0) return std::nullopt;
    auto moved = buffer;
    // Works on the copy, so the caller's buffer keeps its time: a buffer at 12.5 s with an offset
    // of 2 s comes back at 10.5 s.
    moved.presentationTime -= offset.seconds();
    return moved;
}

platform::MediaTime VQMovieWriter::duration() const {
    return assetWriter_ ? platform::MediaTime::withSeconds(assetWriter_->duration()) : platform::MediaTime::zero();
}

void VQMovieWriter::setMetaData(Metadata metaData) {
    // Kept here too, so metaData() answers even when there is no asset writer to pass it to.
    metaData_ = std::move(metaData);
    if (assetWriter_) assetWriter_->setMetadata(metaData_);
}

platform::AffineTransform VQMovieWriter::transform() const {
    return assetWriter_ ? transform_ : platform::AffineTransform{0, 0, 0, 0, 0, 0};
}

void VQMovieWriter::setTransform(const platform::AffineTransform& transform) {
    transform_ = transform;
    if (assetWriter_) assetWriter_->setTransform(transform);
}

// --- the pipeline's side, on the processing queue

void VQMovieWriter::setInputFramebuffer(std::shared_ptr<platform::Framebuffer> framebuffer, int) {
    // The chain's texture index is ignored: the reader is fed at its input 0, here and in the
    // calls below.
    if (renderer_) renderer_->setInputFramebuffer(std::move(framebuffer), 0);
}

void VQMovieWriter::setInputRotation(platform::ImageRotation rotation, int) {
    if (renderer_) renderer_->setInputRotation(rotation, 0);
}

platform::GLSize VQMovieWriter::maximumOutputSize() const {
    return renderer_ ? renderer_->maximumOutputSize() : platform::GLSize{};
}

void VQMovieWriter::newFrameReadyAtTime(platform::FrameTime time, int) {
    if (!renderer_) return;
    // Asked before drawing, so a frame the file will not take costs no GPU work or read-back.
    // Without an asset writer every frame counts as outside the recording.
    auto take = assetWriter_ ? assetWriter_->takesVideoAt(time) : platform::MovieWriter::Take::Outside;
    if (take == platform::MovieWriter::Take::Yes) {
        renderer_->newFrameReadyAtTime(time, 0);
        return;
    }
    // Only a frame lost to a full writer is logged. Frames outside the recording are expected, as
    // during a pause, and go quietly.
    if (take == platform::MovieWriter::Take::Full)
        platform::logWarning(capture::kLogArea, filled(capture::kVideoFrameDroppedBeforeRender, std::to_string(time)));
    renderer_->setInputFramebuffer(nullptr, 0);  // not drawn: the frame goes back at once
}

void VQMovieWriter::appendFrame(platform::PixelReader::Pixels pixels, platform::GLSize size, platform::FrameTime time) {
    // The asset writer keeps the read-back buffer itself until the frame is encoded.
    assetWriter_->appendVideoFrame(
        platform::VideoFrame{size.width, size.height, size.width * 4, time, std::move(pixels)}, time);
}

void VQMovieWriter::endProcessing() {
    CompletionBlock block;
    {
        std::lock_guard lock(callbacksMutex_);
        block = completionBlock_;
    }
    if (block) {
        // The exchange tests and sets in one step, so two ends of processing arriving together
        // still run the block once. Later ones return without telling the delegate, as the block
        // stands in for it.
        if (!alreadyFinished_.exchange(true)) block();
        return;
    }
    // Told as it comes, on the main thread like the writer's other reports; the recording
    // goes on until its owner finishes or cancels it.
    platform::RunLoop::main().post([weak = weakFromThis<VQMovieWriter>()] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate()) delegate->movieRecordingCompleted();
    });
}

void VQMovieWriter::setCompletionBlock(CompletionBlock block) {
    std::lock_guard lock(callbacksMutex_);
    completionBlock_ = std::move(block);
}

void VQMovieWriter::setFailureBlock(FailureBlock block) {
    std::lock_guard lock(callbacksMutex_);
    failureBlock_ = std::move(block);
}

std::shared_ptr<VQMovieWriterDelegate> VQMovieWriter::delegate() const {
    // Callers on the processing and audio queues read this while the main thread may be replacing
    // it. They get a strong reference, or null once the owner is gone.
    std::lock_guard lock(callbacksMutex_);
    return delegate_.lock();
}

void VQMovieWriter::setDelegate(std::weak_ptr<VQMovieWriterDelegate> delegate) {
    std::lock_guard lock(callbacksMutex_);
    delegate_ = std::move(delegate);
}

}  // namespace tavo
