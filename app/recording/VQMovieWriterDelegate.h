#pragma once
// What a movie writer tells its owner. Every operation is optional (the defaults do
// nothing), and each names the thread it arrives on.

#include "platform/foundation/Error.h"

namespace tavo {

class VQMovieWriterDelegate {
public:
    virtual ~VQMovieWriterDelegate() = default;

    // Main thread: the finished movie is complete, closed and under its name. Only now may
    // the owner move, copy or hand on the file. The end of the chain's frames is told here
    // too, as it comes and whatever the file's state (VQMovieWriter::endProcessing): an owner
    // that acts on the file checks the asset writer has completed.
    virtual void movieRecordingCompleted() {}
    // Main thread, at most once per writer: the movie could not be written (the writer could
    // not be made, the disk filled up, the encoder failed, the finish failed). No file is left.
    virtual void movieRecordingFailedWithError(const platform::Error& error) {}
    // The recorded length so far, pauses left out, after each written sample; on the writer's
    // queue (pictures) or the capture source's audio queue (sound): hop to your own thread.
    virtual void didFinishedVideoDuration(double seconds) {}
};

}  // namespace tavo
