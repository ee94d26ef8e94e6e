/*
 * Maps channel ids to the base names of bundle icons through a fixed table. The table covers the
 * home entry, each channel of the built-in list and channel 57.
 */
#include "app/home/ChannelUIConfig.h"

#include "app/home/HomeKeys.h"

namespace tavo {

platform::Dictionary ChannelUIConfig::imageNameOfChannel() {
    return platform::Dictionary{
        {"-1", "navigator_ic_home"},       {"Tavo", "navigator_ic_logo"}, {"1", "navigator_ic_entertainment"},
        {"4", "navigator_ic_funny"},       {"2", "navigator_ic_heat"},    {"41", "navigator_ic_music"},
        {"3", "navigator_ic_original"},    {"26", "navigator_ic_game"},   {"35", "navigator_ic_tv"},
        {"25", "navigator_ic_movie"},      {"45", "navigator_ic_shows"},  {"8", "navigator_ic_cartoon"},
        {"57", "navigator_ic_popularity"},
    };
}

std::string ChannelUIConfig::imageNameWithChannelId(const std::string& channelId) {
    platform::Dictionary names = imageNameOfChannel();
    const platform::Value& name = names.get(channelId);
    // An id missing from the table yields a value that is not text, which selects the fallback:
    // "41" gives navigator_ic_music, while "99" gives navigator_ic_new.
    return name.isText() ? name.text() : home::kUnknownChannelIcon;
}

}  // namespace tavo
