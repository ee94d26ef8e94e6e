/*
 * Builds a chain on demand: context() asks store(), which asks model(), and each result is kept
 * for later calls. A failure at one step makes the calls that depend on it return null.
 */
#include "platform/store/StoreStack.h"

#include "platform/foundation/Object.h"

namespace platform {

StoreStack::StoreStack(std::string modelName, std::vector<EntityDescription> entities,
                       std::function<std::filesystem::path()> folder, FailureReport report)
    : modelName_(std::move(modelName)),
      entities_(std::move(entities)),
      folder_(std::move(folder)),
      report_(std::move(report)) {}

std::shared_ptr<const StoreModel> StoreStack::model() {
    if (!model_ && !modelFailed_) keep(StoreModel::make(modelName_, entities_), model_, "model");
    return model_;
}

std::shared_ptr<PersistentStore> StoreStack::store() {
    if (!store_ && !openFailed_) {
        if (auto model = this->model()) keep(PersistentStore::openOrReplace(model, folder_()), store_, kOpenStep);
    }
    return store_;
}

std::shared_ptr<StoreContext> StoreStack::context() {
    if (!context_) {
        if (auto store = this->store()) context_ = make<StoreContext>(store);
    }
    return context_;
}

std::shared_ptr<StoreContext> StoreStack::retryOpening() {
    // Clearing the flag is enough: store() opens again only while store_ is null, and modelFailed_
    // still keeps a bad model from a second try.
    openFailed_ = false;
    return context();
}

}  // namespace platform
