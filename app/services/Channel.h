#pragma once
// One channel of the site: the home tab's navigator and the channel lists are built from it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class Channel : public platform::Object {
    TAVO_OBJECT(Channel, platform::Object)
public:
    const MaybeText& cid() const { return cid_; }
    void setCid(MaybeText value) { cid_ = std::move(value); }
    const MaybeText& ctype() const { return ctype_; }
    void setCtype(MaybeText value) { ctype_ = std::move(value); }
    const MaybeText& cname() const { return cname_; }
    void setCname(MaybeText value) { cname_ = std::move(value); }
    // Flags that choose the cell style of the channel's pictures.
    const MaybeText& isImgPortrait() const { return isImgPortrait_; }
    void setIsImgPortrait(MaybeText value) { isImgPortrait_ = std::move(value); }
    const MaybeText& isImgPortrait2() const { return isImgPortrait2_; }
    void setIsImgPortrait2(MaybeText value) { isImgPortrait2_ = std::move(value); }

    static std::shared_ptr<Channel> channelWithDictionary(const platform::Dictionary& item);
    // One channel per dictionary element, in order; anything but an array gives none.
    static std::vector<std::shared_ptr<Channel>> channelWithDictionarys(const platform::Value& items);
    static MaybeText stringWithObject(const platform::Value& value) { return tavo::stringWithObject(value); }

    // Whether two channel ids name one channel: the same text, or two numbers of one value
    // ("4" and "04"; an unset id counts as 0). A word ("Tavo") is only ever itself.
    static bool isSameId(const MaybeText& first, const MaybeText& second);
    bool hasId(std::string_view id) const { return isSameId(cid_, std::string(id)); }

private:
    MaybeText cid_;  // main thread, as the fields below
    MaybeText ctype_;
    MaybeText cname_;
    MaybeText isImgPortrait_;
    MaybeText isImgPortrait2_;
};

}  // namespace tavo
