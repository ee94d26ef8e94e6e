#pragma once
// What becomes of a finished clip: the finish waits for the writer's report, and only a file
// the writer says is complete and closed is kept under a name of its own, put in the photo
// album and handed to the publish form; a writer that fails ends the clip with a message.
// Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/recording/VQMovieWriter.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class ClipOutcome {
public:
    using HandOn = std::function<void(const std::filesystem::path&)>;
    using Fail = std::function<void(const char* message)>;

    bool isFinishing() const { return finishing_; }
    void beginFinish() { finishing_ = true; }
    void forgetFinish() { finishing_ = false; }
    // The file the last finish or import handed to the form.
    const std::optional<std::filesystem::path>& handedOff() const { return handedOff_; }
    void forgetHandOff() { handedOff_.reset(); }

    // The writer's report that it is done. Only during a finish and with `writer`'s file
    // complete does it count (the end of the chain's frames is told the same way): the
    // recording at `movie` is kept and goes to `handOn`, or `fail` hears why it could not.
    void completed(const VQMovieWriter* writer, const std::optional<std::filesystem::path>& movie, const HandOn& handOn,
                   const Fail& fail);
    // The writer broke: logged, and the message the user gets.
    const char* failed(const platform::Error& error);
    // Opens the publish form over `host` on `file`, kept in the recordings folder; a file that
    // names no recording there gets a message on `view` instead.
    void handOff(const std::filesystem::path& file, const std::optional<std::string>& topicId,
                 const std::shared_ptr<platform::ViewController>& host, const std::shared_ptr<platform::View>& view);

private:
    bool finishing_ = false;
    std::optional<std::filesystem::path> handedOff_;
};

}  // namespace tavo
