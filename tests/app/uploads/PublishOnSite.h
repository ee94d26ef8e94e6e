#pragma once
// A video saved on the stand-in site through the client's upload API, as the last step of an
// upload leaves it: the site lists it among the signed-in account's videos, in the review
// state 10 (processing) until a test sets another.

#include <optional>
#include <string>

#include "app/records/VQUploadVideo.h"
#include "app/transfer/upload/UploadApi.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

// Saves a video titled `title` by `author` for the account whose "user_hex" is stored now;
// `md5` tells recordings apart (one per call). Its id, "" when the site refused it.
inline std::string publishOnSite(const std::string& title, const std::string& author, const std::string& md5) {
    auto record = platform::make<VQUploadVideo>();
    record->setV_md5(md5);
    record->setLocal_path(title + ".mp4");
    record->setFilesize("1048576.000000");
    record->setSuffix_name("mp4");
    record->setSubject(title);
    record->setTitle(title);
    record->setAuthor(author);
    record->setConv_hosts("conv1.tavo.test");
    record->setTrans_type("1");
    record->setVideo_type("1");
    record->setFile_name("file-" + md5);
    auto api = platform::make<UploadApi>();
    std::optional<UploadApi::Answer> answer;
    api->save(*record, [&](UploadApi::Answer got) { answer.emplace(std::move(got)); });
    if (!platform::RunLoop::main().runUntil([&] { return answer.has_value(); }, kRealTimeFailSafe)) return "";
    if (!*answer) return "";
    return (**answer).get("vid").stringValue();
}

}  // namespace tavo::testing
