/*
 * Answers searches by comparing a folded keyword with titles and tags in the catalogue.
 * videosMatching yields plain video ids, while seriesMatching yields finished cards, for series
 * first and films after. tips draws its words from both and from the tags. Each card names its
 * sources by ids of the form "id@site", which the client sends back to sourceEpisodes to list that
 * source's episodes. No state changes between requests, so there is no lock.
 */
#include "server/api/SearchApi.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

namespace {

// Outside sites that list the sample series beside the site itself.
const std::vector<std::string> kOutsideSites = {"sohu.com", "letv.com", "tudou.com"};
const std::vector<std::string> kCardAreas = {"内地", "香港", "台湾"};
constexpr std::size_t kOwnEpisodes = 6;      // a card lists at most this many
constexpr std::size_t kOutsideEpisodes = 3;  // an outside site lists fewer
constexpr std::int64_t kTipsLimit = 20;

// Keywords go through here once before matching, because holds lowercases only the field.
std::string folded(std::string_view text) { return platform::lowercased(platform::trimmed(text)); }

// An empty keyword matches nothing; without the first test, find would match it in every field.
bool holds(std::string_view field, const std::string& foldedKeyword) {
    return !foldedKeyword.empty() && platform::lowercased(field).find(foldedKeyword) != std::string::npos;
}

std::int64_t numberOf(const Value& value) { return value.integerValue(); }

// Channel 45 is the shows' channel. The same test stands in episodesFrom and in the card's
// "vtype", so the three must change together.
const char* cardType(const std::string& cid) { return cid == "45" ? "综艺" : "电视"; }

}  // namespace

void SearchApi::addTo(ApiRouter& router) {
    router.add("get_search_tips", Endpoint::Public, [this](const ApiRequest& r) { return tips(r); });
    router.add("get_search_videos", Endpoint::Public, [this](const ApiRequest& r) { return videos(r); });
    router.add("get_search_series_videos", Endpoint::Public, [this](const ApiRequest& r) { return series(r); });
    router.add("get_external_series_videos", Endpoint::Public,
               [this](const ApiRequest& r) { return sourceEpisodes(r); });
    router.add("get_recommend_keywords", Endpoint::Public, [](const ApiRequest&) {
        Array words;
        for (const std::string& word : hotWords()) words.emplace_back(Dictionary{{"keyword", word}});
        auto count = static_cast<std::int64_t>(words.size());
        return Value(envelope::success(std::move(words), count));
    });
}

const std::vector<std::string>& SearchApi::hotWords() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<std::string> words = {"北平往事", "美食", "快乐周末", "Tavo",
                                                   "猫咪",     "星",   "舞蹈",     "长城之上"};
    return words;
}

std::vector<std::string> SearchApi::videosMatching(const std::string& keyword, const std::string& sort) const {
    const std::string key = folded(keyword);
    std::vector<std::string> found;
    for (const std::string& flvid : catalogue_.videoIds()) {
        const Dictionary& video = *catalogue_.video(flvid);
        if (video.contains("_owner")) continue;  // a user's own uploads under review are not public
        if (holds(video.get("title").text(), key) || holds(video.get("tags").text(), key)) found.push_back(flvid);
    }
    // Translates the request's sort word into the record's field. Another word, such as "all",
    // gives an empty field and leaves the catalogue's order.
    const char* field = sort == "times"       ? "times"
                        : sort == "save_time" ? "savetime"
                        : sort == "totaltime" ? "totaltime"
                                              : "";
    if (*field) {
        // Largest first. The stable sort keeps equal videos in catalogue order, so pages fetched
        // one by one fit together.
        std::stable_sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
            return numberOf(catalogue_.video(a)->get(field)) > numberOf(catalogue_.video(b)->get(field));
        });
    }
    return found;
}

Array SearchApi::seriesMatching(const std::string& keyword) const {
    const std::string key = folded(keyword);
    Array cards;
    // Counts matching series only, so a series may get its own site in one search and an outside
    // site in another, depending on what else matched.
    std::size_t position = 0;
    for (const std::string& operaId : catalogue_.seriesIds()) {
        if (holds(catalogue_.series(operaId)->get("title").text(), key))
            cards.emplace_back(seriesCard(operaId, position++));
    }
    // Films are the videos of channel 25. They follow the series and do not advance position.
    for (const std::string& flvid : catalogue_.channelVideos("25", "n")) {
        if (holds(catalogue_.video(flvid)->get("title").text(), key)) cards.emplace_back(filmCard(flvid));
    }
    return cards;
}

// Picks the episodes a card or source lists, by site, kind and whether the play is finished. It
// relies on "episodes" running from oldest to newest.
Array SearchApi::episodesFrom(const Dictionary& series, const std::string& site) const {
    std::vector<std::string> ids = Catalogue::ids(series.get("episodes"));
    const bool variety = series.get("cid").text() == "45";
    const bool finished = series.get("finished").text() == "y";
    std::vector<std::string> listed;
    if (site != ownSite_) {
        // Outside sites list the first episodes of a play, the newest of a show.
        if (variety) std::reverse(ids.begin(), ids.end());
        listed = pageOf(ids, 0, kOutsideEpisodes);
    } else if (variety || !finished) {
        // Newest first: up to six for a show and four for a running play, so a play at episode 10
        // lists 10, 9, 8, 7.
        std::reverse(ids.begin(), ids.end());
        listed = pageOf(ids, 0, variety ? kOwnEpisodes : 4);
    } else {
        // A finished play: its opening and its closing episodes.
        listed = pageOf(ids, 0, 2);
        // Adds the last two only when there are at least four: 10 episodes give 1, 2, 9, 10, while
        // 3 give just 1, 2. Without that test, three episodes would list the second twice and a
        // single one would wrap the unsigned subtraction.
        for (std::size_t i = ids.size() >= 4 ? ids.size() - 2 : ids.size(); i < ids.size(); ++i)
            listed.push_back(ids[i]);
    }
    return catalogue_.records(listed);
}

// The position decides the site, and the site decides the sources and episodes, so the three agree
// on one card.
Dictionary SearchApi::seriesCard(const std::string& operaId, std::size_t position) const {
    const Dictionary& series = *catalogue_.series(operaId);
    const std::string cid = series.get("cid").text();
    // Every other series plays on an outside site, with two more sites to choose from.
    const bool outside = position % 2 == 1;
    const std::string site = outside ? kOutsideSites[0] : ownSite_;
    Array sources;
    if (outside) {
        for (const std::string& other : kOutsideSites)
            sources.emplace_back(Dictionary{{"site", other}, {"id", operaId + "@" + other}});
    } else {
        sources.emplace_back(Dictionary{{"site", ownSite_}, {"id", operaId + "@" + ownSite_}});
        // A series on the own site still offers one outside source, so there is something to
        // switch to.
        sources.emplace_back(Dictionary{{"site", kOutsideSites[1]}, {"id", operaId + "@" + kOutsideSites[1]}});
    }
    std::vector<std::string> ids = Catalogue::ids(series.get("episodes"));
    std::int64_t times = 0;
    for (const std::string& id : ids) times += numberOf(catalogue_.video(id)->get("times"));
    // Takes the last episode as the newest, for the cover and "flvid". The series must have at
    // least one episode, since back() of an empty list is undefined.
    const Dictionary& newest = *catalogue_.video(ids.back());
    const Array& users = catalogue_.users();
    // The index wraps around the user list, and an empty list gives an empty name instead of a
    // division by zero.
    auto nickname = [&](std::size_t i) {
        return users.empty() ? std::string() : users[i % users.size()]["nickname"].text();
    };
    // Seeding from the id gives a series the same names and area in each search. Seed 10 with 8
    // users takes users 2 and 5 as actors and 1 as director, and area 10 % 3 = 1, "香港".
    const std::size_t seed = static_cast<std::size_t>(platform::integerValueOfText(operaId));

    Dictionary card;
    card.set("title", series.get("title"));
    card.set("cover", newest.get("mimg"));
    card.set("type", cardType(cid));
    card.set("site", site);
    card.set("opera_source", std::move(sources));
    card.set("opera_list", episodesFrom(series, site));
    card.set("actor", nickname(seed) + " " + nickname(seed + 3));
    card.set("director", nickname(seed + 7));
    card.set("area", kCardAreas[seed % kCardAreas.size()]);
    card.set("times", std::to_string(times));
    card.set("vtype", cid == "45" ? "3" : "2");
    card.set("opera_id", operaId);
    card.set("flvid", newest.get("flvid"));
    card.set("cid", cid);
    return card;
}

Dictionary SearchApi::filmCard(const std::string& flvid) const {
    Value film = catalogue_.record(flvid);
    // The record is used twice, as the base of the card and as its only episode. Fields not set
    // below, such as the title, stay as the record has them.
    Dictionary card = film.dictionary();
    Dictionary episode = film.dictionary();
    episode.set("index", "1");
    card.set("cover", film["mimg"]);
    card.set("type", "电影");
    card.set("site", ownSite_);
    card.set("opera_source", Array{Value(Dictionary{{"site", ownSite_}, {"id", flvid + "@" + ownSite_}})});
    card.set("opera_list", Array{Value(std::move(episode))});
    card.set("actor", film["nickname"]);
    card.set("director", film["nickname"]);
    card.set("area", kCardAreas[0]);
    return card;
}

Value SearchApi::tips(const ApiRequest& request) const {
    // Folded here for holds; the matching methods fold it again, which changes nothing.
    const std::string key = folded(request.text("keyword"));
    const std::int64_t limit = std::clamp<std::int64_t>(request.integer("num", 8), 0, kTipsLimit);
    std::vector<std::string> words;
    auto offer = [&](const std::string& word) {
        // Keeps the first offer of a word and drops repeats, so the order of the three loops below
        // is the order of the tips.
        if (holds(word, key) && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    };
    for (const Value& card : seriesMatching(key)) offer(card["title"].text());
    for (const Value& tag : catalogue_.tags()) offer(tag["tag_name"].text());
    // Video titles come last, the most played first.
    for (const std::string& flvid : videosMatching(key, "times")) offer(catalogue_.video(flvid)->get("title").text());
    Array data;
    for (const std::string& word : pageOf(words, 0, limit)) data.emplace_back(Dictionary{{"keyword", word}});
    // Counts the words sent, unlike the paged answers below, whose "num" is the full number of
    // matches.
    auto count = static_cast<std::int64_t>(data.size());
    return envelope::success(std::move(data), count);
}

Value SearchApi::videos(const ApiRequest& request) const {
    std::vector<std::string> all = videosMatching(request.text("keyword"), request.text("sort", "all"));
    // Only the ids on the page are turned into records.
    Array page = catalogue_.records(pageOf(all, request.integer("start", 0), request.integer("num", 30)));
    return envelope::success(std::move(page), static_cast<std::int64_t>(all.size()));
}

Value SearchApi::series(const ApiRequest& request) const {
    // The cards are built before paging because a card's site depends on its position among all
    // the matches; counted within a page, it could change with "start".
    Array all = seriesMatching(request.text("keyword"));
    Array page = pageOf(all, request.integer("start", 0), request.integer("num", 5));
    return envelope::success(std::move(page), static_cast<std::int64_t>(all.size()));
}

Value SearchApi::sourceEpisodes(const ApiRequest& request) const {
    const std::string id = request.text("id");
    // The part before "@" names a series or film, the part after it the site. Without an "@"
    // neither is looked up and the answer is kNotFound.
    const std::size_t at = id.find('@');
    const Dictionary* series = at == std::string::npos ? nullptr : catalogue_.series(id.substr(0, at));
    if (!series) {
        // An id that is no series is tried as a film, whose single episode is the same whatever
        // the site.
        const Value film = at == std::string::npos ? Value() : catalogue_.record(id.substr(0, at));
        if (film.isNil()) return envelope::failure(envelope::kNotFound, "没有找到该片源");
        Dictionary episode = film.dictionary();
        episode.set("index", "1");
        return envelope::success(Array{Value(std::move(episode))}, 1);
    }
    // A site other than the own one counts as outside, even an unknown one, and gets at most three
    // episodes.
    Array episodes = episodesFrom(*series, id.substr(at + 1));
    auto count = static_cast<std::int64_t>(episodes.size());
    return envelope::success(std::move(episodes), count);
}

}  // namespace server
