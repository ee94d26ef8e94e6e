/*
 * Builds ad records from an answer's dictionaries. The text fields come from the macro list that
 * also declares the header's accessors and members, so a field added there is filled here too;
 * Exposure builds both exposure lists.
 */
#include "app/player/AdModule.h"

namespace tavo {

std::shared_ptr<AdModule> AdModule::adModuleWithDictionary(const platform::Dictionary& dictionary) {
    auto record = platform::make<AdModule>();
    TAVO_AD_MODULE_TEXT_FIELDS(TAVO_RECORD_TEXT_FILL)
    record->viewurl_ = Exposure::exposuresWithDictionary(dictionary.get("viewurl"));
    record->acsViewurl_ = Exposure::exposuresWithDictionary(dictionary.get("acs_viewurl"));
    return record;
}

std::optional<AdModule::List> AdModule::adModulesWithDictionary(const platform::Value& list) {
    return recordsOfArray<AdModule>(list,
                                    [](const platform::Dictionary& item) { return adModuleWithDictionary(item); });
}

}  // namespace tavo
