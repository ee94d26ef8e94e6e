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

// Settings-store keys of the engine.
inline constexpr const char* kAdSwitchKey = "ad_switch";  // "1": pre-roll ads on
inline constexpr const char* kAdSwitchOn = "1";
inline constexpr const char* kUserSelectQualityKey = "user_select_quality";
inline constexpr const char* kCurrentPlaybackTimeKey = "currentPlaybackTime";
// The id of the video whose position "currentPlaybackTime" holds.
inline constexpr const char* kCurrentPlaybackVideoKey = "currentPlaybackVideo";
inline constexpr const char* kTopicIdKey = "topic_id";

// The engine's request for the play information.
inline constexpr const char* kGetPlayUrlProtocol = "getPlayUrl";

// Analytics events of a play-information answer.
inline constexpr const char* kTopicsVideoVVEvent = "topicsVideoVV";
inline constexpr const char* kAlbumVVEvent = "albumVV";

// The string-table key of the toast of a stalled progressive file.
inline constexpr const char* kSlowNetworkTextKey = "slownetwork";

// The cellular prompt (its title is the shared notice title).
inline constexpr const char* kWWANPromptMessage = "您确定要在2G/3G网络下观看吗？";
inline constexpr const char* kWWANPromptContinue = "继续观看";
inline constexpr const char* kWWANPromptLeave = "退出播放";

// The play history.
inline constexpr const char* kPlayRecordFileName = "playRecord.plist";
inline constexpr const char* kPlayRecordSyncSuccessNotification = "playRecordSyncSuccessNotification";
inline constexpr const char* kPlayRecordSyncFailNotification = "playRecordSyncFailNotification";
// Posted by the accounts screens after a sign-in; the history syncs and the players refresh.
inline constexpr const char* kLoginSuccessNotification = "LoginSuccess";

}  // namespace tavo::playback
