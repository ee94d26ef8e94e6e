#pragma once
// The play-information service: "/mobile/<id>/?src=3gapi" lists the playable files of a
// video, one entry per quality tag, progressive MP4 files ("wvga", "vga", "qvga", "qqvga")
// and segmented streams ("m_wvga" ...). A video under review (states 21 and 22) is listed
// only with "&token=" its owner's user_hex. Every address carries a play token "t". A
// video a user uploaded plays once the review has published it: one progressive "vga"
// file, the movie its owner sent (served at "/uploads/<id><extension>").

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "server/exchange/Exchange.h"
#include "server/catalogue/Catalogue.h"

namespace server {

class PlayInfoService {
public:
    // user_hex of an account by its name ("" when unknown), for the review token check.
    using OwnerToken = std::function<std::string(const std::string& account)>;
    // A published upload's movie: its address below the server and its size.
    struct Upload {
        std::string path;  // "/uploads/<id><extension>"
        std::uintmax_t size = 0;
        std::string author;
        std::string totaltime;  // milliseconds, "" when unknown
        std::string picture;    // its address
    };
    // The published upload of an id that is not the catalogue's; nothing for any other.
    using UploadLookup = std::function<std::optional<Upload>(const std::string& flvid)>;

    PlayInfoService(const Catalogue& catalogue, std::filesystem::path mediaFolder, OwnerToken ownerToken,
                    UploadLookup uploads)
        : catalogue_(catalogue),
          mediaFolder_(std::move(mediaFolder)),
          ownerToken_(std::move(ownerToken)),
          uploads_(std::move(uploads)) {}

    void handle(Exchange& exchange, const std::string& flvid) const;
    // The answer for a video, or a dictionary without "info" when it cannot be played.
    platform::Dictionary answer(const std::string& flvid, const std::string& token) const;
    static std::string playToken(const std::string& flvid, const std::string& tag);
    // Tests: answers this body for the video instead of its own (addresses may use
    // "{base}"); nothing gives the video its own answer back.
    void setAnswer(const std::string& flvid, std::optional<platform::Value> body);
    void clearAnswers();

private:
    platform::Dictionary uploadAnswer(const std::string& flvid) const;

    const Catalogue& catalogue_;
    std::filesystem::path mediaFolder_;
    OwnerToken ownerToken_;
    UploadLookup uploads_;
    mutable std::mutex mutex_;
    std::map<std::string, platform::Value> answers_;  // guarded by mutex_
};

}  // namespace server
