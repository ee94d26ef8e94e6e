#pragma once
// One exposure report of a pre-roll ad: the second of the ad at which it is due and the
// address that takes it.

#include <memory>
#include <optional>
#include <vector>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class Exposure : public platform::Object {
    TAVO_OBJECT(Exposure, platform::Object)
public:
    using List = std::vector<std::shared_ptr<Exposure>>;

    static std::shared_ptr<Exposure> exposureWithDictionary(const platform::Dictionary& dictionary);
    // One exposure per dictionary of the list; nothing for anything that is not a list.
    static std::optional<List> exposuresWithDictionary(const platform::Value& list);

    const MaybeText& pos() const { return pos_; }
    void setPos(MaybeText pos) { pos_ = std::move(pos); }
    const MaybeText& url() const { return url_; }
    void setUrl(MaybeText url) { url_ = std::move(url); }

private:
    MaybeText pos_;  // "pos": whole seconds of the ad, as text
    MaybeText url_;  // "url"
};

}  // namespace tavo
