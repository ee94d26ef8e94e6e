#pragma once
// Interim form until the upload queue lands: the fields the video record and the
// topic-video store read.

#include <cstdint>
#include <string>

#include "app/services/RecordValue.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace tavo {

// One recording in the upload queue.
class VQUploadVideo : public platform::Object {
    TAVO_OBJECT(VQUploadVideo, platform::Object)
public:
    const MaybeText& subject() const { return subject_; }
    void setSubject(MaybeText subject) { subject_ = std::move(subject); }
    const MaybeText& local_path() const { return localPath_; }
    void setLocal_path(MaybeText name) { localPath_ = std::move(name); }
    const MaybeText& topic_id() const { return topicId_; }
    void setTopic_id(MaybeText topicId) { topicId_ = std::move(topicId); }
    const MaybeText& username() const { return username_; }
    void setUsername(MaybeText username) { username_ = std::move(username); }
    const MaybeText& v_md5() const { return vMd5_; }
    void setV_md5(MaybeText identifier) { vMd5_ = std::move(identifier); }
    const MaybeText& vid() const { return vid_; }
    void setVid(MaybeText videoId) { vid_ = std::move(videoId); }
    const MaybeText& image_url() const { return imageUrl_; }
    void setImage_url(MaybeText key) { imageUrl_ = std::move(key); }
    // 0 uploading, 1 uploaded, 2 failed, 3 paused by the user, 4 waiting, 5 paused by the
    // system, 6 kept without queueing, 7 saving the video's information.
    std::int32_t status() const { return status_; }
    void setStatus(std::int32_t status) { status_ = status; }
    platform::Date create_date() const { return createDate_; }
    void setCreate_date(platform::Date date) { createDate_ = date; }
    bool saved() const { return saved_; }  // the record was queued
    void setSaved(bool saved) { saved_ = saved; }

    // The recording's full path in the local-video folder; nothing for a name that would
    // leave that folder.
    static MaybeText absolutePathWithName(const std::string& name);

private:
    MaybeText subject_;    // title; main thread
    MaybeText localPath_;  // file name in the local-video folder; main thread
    MaybeText topicId_;    // present only for a recording made for a topic
    MaybeText username_;   // the owner
    MaybeText vMd5_;       // the record's identifier
    MaybeText vid_;        // the site's id, once the video's information is saved there
    MaybeText imageUrl_;   // the key of the recording's thumbnail
    std::int32_t status_ = 0;
    platform::Date createDate_;
    bool saved_ = false;
};

}  // namespace tavo
