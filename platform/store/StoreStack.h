#pragma once
// The model, store and context of one store file, each made on first use. A store that
// cannot be opened (a folder that cannot be written, a full disk) is given up with one
// report, rather than tried and reported again on every call, until its owner asks for
// another try (retryOpening). Main thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoreContext.h"
#include "platform/store/StoreModel.h"

namespace platform {

class StoreStack {
public:
    // `step` is "model" or "open".
    using FailureReport = std::function<void(std::string_view step, const Error& error)>;

    // `folder` is asked when the store is opened (the home folder may change before).
    StoreStack(std::string modelName, std::vector<EntityDescription> entities,
               std::function<std::filesystem::path()> folder, FailureReport report);

    std::shared_ptr<const StoreModel> model();
    // A file that cannot be read (damaged, or of an older model) is set aside and a fresh
    // store starts (PersistentStore::openOrReplace).
    std::shared_ptr<PersistentStore> store();
    std::shared_ptr<StoreContext> context();
    // The context made so far, without making one.
    const std::shared_ptr<StoreContext>& contextIfMade() const { return context_; }
    // Opens the store once more when its opening failed (what stopped it may have gone);
    // a model that failed stays failed. The context, when there is one now.
    std::shared_ptr<StoreContext> retryOpening();

private:
    static constexpr std::string_view kOpenStep = "open";

    // Keeps what was made, or gives up for good with one report.
    template <typename T>
    void keep(Result<T> made, T& slot, std::string_view step) {
        if (made) {
            slot = std::move(*made);
        } else {
            (step == kOpenStep ? openFailed_ : modelFailed_) = true;
            report_(step, made.error());
        }
    }

    std::string modelName_;
    std::vector<EntityDescription> entities_;
    std::function<std::filesystem::path()> folder_;
    FailureReport report_;
    std::shared_ptr<const StoreModel> model_;
    std::shared_ptr<PersistentStore> store_;
    std::shared_ptr<StoreContext> context_;
    bool modelFailed_ = false;
    bool openFailed_ = false;
};

}  // namespace platform
