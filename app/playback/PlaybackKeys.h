#pragma once
// Request names and texts of the playback subsystem, byte for byte as the request layer,
// the string table and the users know them.

namespace tavo::playback {

// The "protocol" entry of the play list's requests.
inline constexpr const char* kRelatedVideosProtocol = "get_related_videos";
inline constexpr const char* kVideoListProtocol = "get_video_list";
inline constexpr const char* kCollectVideosProtocol = "getCollectVideos";
inline constexpr const char* kTopicVideoListProtocol = "get_topic_videolist";
inline constexpr const char* kPlayListProtocol = "get_playlist";

// The "type" entry: the first page replaces the list, any other page extends it.
inline constexpr const char* kRefreshRequest = "refresh";
inline constexpr const char* kMoreRequest = "request";

// The string-table key of the toast of a failed page (a time-out shows the shell's text).
inline constexpr const char* kNoNetworkTextKey = "nonetwork";

}  // namespace tavo::playback
