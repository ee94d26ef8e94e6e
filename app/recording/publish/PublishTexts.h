#pragma once
// The texts of the publish form and its tag editor, byte for byte as users know them. The
// shared dialog buttons come from the shell's keys, the network toast from the services'.

namespace tavo::publish {

// The tag every upload carries and that is never deleted, first of the built-in tags.
inline constexpr const char* kAlwaysChosenTag = "拍客";
inline constexpr const char* kBuiltInTags[] = {kAlwaysChosenTag, "美女", "娱乐", "比赛", "聚会"};

// The form.
inline constexpr const char* kTitlePlaceholder = "为你的作品写个标题吧（必填）";
inline constexpr const char* kDescriptionPlaceholder = "视频描述......";
inline constexpr const char* kPreviewTitle = "点击预览";
inline constexpr const char* kNoTitle = "亲，还没输入标题哦";
inline constexpr const char* kTitleTooLong = "您输入的标题名过长";
inline constexpr const char* kGiveUpEditing = "放弃编辑？";
inline constexpr const char* kGiveUpPublishing = "放弃发布？";
// The cellular question, as the upload queue asks it.
inline constexpr const char* kCellularQuestion = "您确定要在2G/3G网络下上传吗？";
inline constexpr const char* kCellularGoOn = "继续上传";
inline constexpr const char* kCellularLater = "稍后再说";

// The tag editor ("%d" is the longest tag, in whole characters).
inline constexpr const char* kTagEditorTitle = "标签编辑";
inline constexpr const char* kCurrentTagsLabel = "当前使用:";
inline constexpr const char* kTagPlaceholderFormat = "输入你想添加的标签，最多%d个字";
inline constexpr const char* kTooManyChosenTags = "最多可选择5个标签哦";
inline constexpr const char* kTagTooLongFormat = "标签不可超过%d个字";
inline constexpr const char* kTagExists = "标签已经存在";
inline constexpr const char* kTooManyTags = "最多可添加15个标签哦";
inline constexpr const char* kDeleteChosenTagQuestion = "此标签已被使用，是否确认删除？";
inline constexpr const char* kConfirmDelete = "确认";

}  // namespace tavo::publish
