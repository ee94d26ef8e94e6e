#pragma once
// Keys, notification names and pictures of the video tiles and their row cell, which the
// home feed, the channel lists and the cloud pages share, byte for byte as the other
// subsystems and the app's pictures know them.

namespace tavo::tiles {

// Broadcast when a finger has rested on a tile long enough (no object); the cloud page
// listens for it.
inline constexpr const char* kVideoItemViewLongPressBegan = "VideoItemViewLongPressBegan";

// Pictures.
inline constexpr const char* kLandscapePlaceholder = "pic_list_horizontal.png";
inline constexpr const char* kPortraitPlaceholder = "pic_list_vertical.png";
inline constexpr const char* kDeleteNormal = "mine_btn_del_normal";
inline constexpr const char* kDeletePressed = "mine_btn_del_pressed.png";
inline constexpr const char* kAlbumBack = "bg_album.png";
inline constexpr const char* kAlbumBackPortrait = "bg_album1.png";
inline constexpr const char* kAlbumBadge = "tag_album.png";

// The row cell's reuse identifier.
inline constexpr const char* kVideoCellIdentifier = "VideoCell";

}  // namespace tavo::tiles
