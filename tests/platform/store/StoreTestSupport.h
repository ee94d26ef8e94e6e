/*
 * Builds the store fixtures in layers: entity descriptions go into a model, the model and a folder
 * give an open store, and the store is wrapped in the context that tests insert into and fetch
 * from. The helpers check their steps with EXPECT, which marks the test as failed but lets it run
 * on.
 */
#pragma once
// Shared pieces of the store tests: a temporary folder and the models they use.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/StoreContext.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreModel.h"

namespace storetest {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavo-store-XXXXXX").string();
        // mkdtemp needs a writable buffer that ends in six X characters. It overwrites them in
        // place, creates the folder and returns the same buffer, which path_ copies before pattern
        // goes away.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal there instead of throwing. A
        // throw would leave the destructor and end the whole test run.
        std::filesystem::remove_all(path_, ignored);
    }
    // The reference is good only while the TempFolder lives, and so is the folder on disk.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using platform::AttributeType;

// The download record's attributes, as the offline queue keeps them.
inline platform::EntityDescription downloadItemEntity() {
    // The third item, where given, has the kind of its attribute: 0.0 for Real, 4 and -1 for
    // Integer32, a string for Text. The other attributes, vtype among them, are described by name
    // and type alone.
    return platform::EntityDescription("DownloadItem", {{"cid", AttributeType::Text},
                                                        {"flvid", AttributeType::Text},
                                                        {"pic", AttributeType::Text},
                                                        {"progress", AttributeType::Real, 0.0},
                                                        {"size", AttributeType::Real, 0.0},
                                                        {"state", AttributeType::Integer32, 4},
                                                        {"textid", AttributeType::Text},
                                                        {"title", AttributeType::Text},
                                                        {"date", AttributeType::Date},
                                                        {"url", AttributeType::Text},
                                                        {"status", AttributeType::Text},
                                                        {"type", AttributeType::Integer32, -1},
                                                        {"singer", AttributeType::Text},
                                                        {"duration", AttributeType::Text},
                                                        {"opera_id", AttributeType::Text},
                                                        {"vtype", AttributeType::Integer64},
                                                        {"definition", AttributeType::Text, "wvga"}});
}

// One attribute of every type, for round trips.
inline platform::EntityDescription sampleEntity() {
    // Text appears twice, as name without a third item and as note with "none", so both forms can
    // be tried on one type.
    return platform::EntityDescription("Sample", {{"name", AttributeType::Text},
                                                  {"small", AttributeType::Integer16},
                                                  {"medium", AttributeType::Integer32},
                                                  {"large", AttributeType::Integer64},
                                                  {"ratio", AttributeType::Real},
                                                  {"flag", AttributeType::Bool},
                                                  {"when", AttributeType::Date},
                                                  {"blob", AttributeType::Data},
                                                  {"note", AttributeType::Text, "none"}});
}

// Both entities share one model, so a single context can hold DownloadItem and Sample objects.
// Another name changes only what the model is called, not its entities.
inline std::shared_ptr<const platform::StoreModel> testModel(std::string name = "Vimbrel") {
    auto model = platform::StoreModel::make(std::move(name), {downloadItemEntity(), sampleEntity()});
    EXPECT_TRUE(model.ok()) << (model.ok() ? "" : model.error().description());
    return model.value();
}

// The default argument is evaluated anew for each call that leaves it out. A test that needs two
// contexts on the same model object must make the model itself and pass it to both calls. The
// store is not returned separately.
inline std::shared_ptr<platform::StoreContext> openContext(
    const std::filesystem::path& folder, std::shared_ptr<const platform::StoreModel> model = testModel()) {
    auto store = platform::PersistentStore::openOrReplace(std::move(model), folder);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error().description());
    return platform::make<platform::StoreContext>(store.value());
}

// Sets the values one at a time. A refused value fails the test and prints its key, and the
// remaining values are still tried. No save is called here, so a test that reads the object back
// from the file has to save the context first.
inline std::shared_ptr<platform::StoreObject> insert(platform::StoreContext& context, const std::string& entity,
                                                     const platform::Dictionary& values) {
    auto object = context.insertNewObject(entity);
    EXPECT_TRUE(object.ok());
    for (const auto& [key, value] : values) EXPECT_TRUE(object.value()->setValue(key, value)) << key;
    return object.value();
}

inline std::vector<std::shared_ptr<platform::StoreObject>> fetchAll(platform::StoreContext& context,
                                                                    platform::FetchRequest request) {
    auto result = context.fetch(request);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().description());
    // A failed fetch gives an empty list, so callers can loop over the result either way. The
    // failure shows in the test's outcome, not in the list, which looks the same as one with no
    // matches.
    return result.ok() ? result.value() : std::vector<std::shared_ptr<platform::StoreObject>>{};
}

}  // namespace storetest
