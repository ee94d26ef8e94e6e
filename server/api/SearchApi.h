#pragma once
// Search over the sample catalogue: suggestions as the user types ("get_search_tips"), the
// hot words ("get_recommend_keywords"), the videos whose title or tags hold the keyword in
// four orders with paging ("get_search_videos"), the series and films whose name holds it
// as cards ("get_search_series_videos"), and the episodes one source of a series lists
// ("get_external_series_videos").
//
// A keyword matches where its text occurs in the field, Latin letters in either case; a
// keyword of blanks finds nothing. A series plays on the site itself or is listed from a
// few outside sites: each card names the site whose episodes it shows and every source the
// series has, and a source's id asks for that source's episodes. Read-only over the
// catalogue, so worker threads share it without a lock.

#include <string>
#include <vector>

#include "server/api/ApiRouter.h"
#include "server/catalogue/Catalogue.h"

namespace server {

class SearchApi {
public:
    // The site's own name in "site", as the client's configuration names it.
    SearchApi(const Catalogue& catalogue, std::string ownSite) : catalogue_(catalogue), ownSite_(std::move(ownSite)) {}
    void addTo(ApiRouter& router);

    // The words the guide offers, most searched first.
    static const std::vector<std::string>& hotWords();
    // Video ids matching `keyword` in the order of `sort` ("all", "times", "save_time",
    // "totaltime"; any other text is "all").
    std::vector<std::string> videosMatching(const std::string& keyword, const std::string& sort) const;
    // The series cards matching `keyword`, series first, then films.
    platform::Array seriesMatching(const std::string& keyword) const;

private:
    platform::Value tips(const ApiRequest& request) const;
    platform::Value videos(const ApiRequest& request) const;
    platform::Value series(const ApiRequest& request) const;
    platform::Value sourceEpisodes(const ApiRequest& request) const;

    platform::Dictionary seriesCard(const std::string& operaId, std::size_t position) const;
    platform::Dictionary filmCard(const std::string& flvid) const;
    // The episode records of a series as the source `site` lists them.
    platform::Array episodesFrom(const platform::Dictionary& series, const std::string& site) const;

    const Catalogue& catalogue_;
    std::string ownSite_;
};

}  // namespace server
