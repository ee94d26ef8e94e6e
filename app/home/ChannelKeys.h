#pragma once
// Keys, notification names and picture names of the channel navigator and the top banner,
// byte for byte as the servers, the stored settings of earlier installs and the other
// screens of the home tab know them.

namespace tavo::home {

// Settings-store keys.
inline constexpr const char* kChannelListKey = "ChannelListKey";
inline constexpr const char* kIconUrlKey = "icon_url";
inline constexpr const char* kIconVersionKey = "icon_version";

// Broadcast: a newer channel list has been stored (object nil).
inline constexpr const char* kChannelListUpdatedNotification = "channelListUpdatedNotification";

// Keys of the channel-list answer.
inline constexpr const char* kConfig = "config";
inline constexpr const char* kData = "data";
inline constexpr const char* kError = "error";
inline constexpr const char* kCode = "code";
inline constexpr const char* kMsg = "msg";
inline constexpr const char* kNum = "num";
inline constexpr const char* kVersionCode = "version_code";
inline constexpr const char* kCid = "cid";
inline constexpr const char* kCname = "cname";
inline constexpr const char* kCtype = "ctype";
inline constexpr const char* kIsImgPortrait = "is_img_portrait";

// The home entry that leads the navigator.
inline constexpr const char* kHomeChannelName = "首页";
inline constexpr const char* kHomeChannelId = "-1";

// Downloadable navigator icons: <icon_url>ios/icon_<cid or "home">_normal.png?icon_verion=<version>
// (and _pressed). The query key is spelled as the icon server reads it.
inline constexpr const char* kIconPathPrefix = "ios/icon_";
inline constexpr const char* kHomeIconId = "home";
inline constexpr const char* kIconNormalFile = "_normal.png";
inline constexpr const char* kIconPressedFile = "_pressed.png";
inline constexpr const char* kIconVersionQuery = "?icon_verion=";

// Bundle pictures.
inline constexpr const char* kUnknownChannelIcon = "navigator_ic_new";
inline constexpr const char* kIconNormalSuffix = "_normal";
inline constexpr const char* kIconPressedSuffix = "_pressed";
inline constexpr const char* kBannerPlaceholder = "pic_home.png";
inline constexpr const char* kBannerDotNormal = "homepage_pic_normal.png";
inline constexpr const char* kBannerDotSelected = "homepage_pic_present.png";

}  // namespace tavo::home
