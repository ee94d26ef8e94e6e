#pragma once
// How the page under a player hears what its play list did. Every operation is optional:
// the empty defaults stand for "not implemented", so the list can call them all.

namespace tavo {

class PlayListManagerDelegate {
public:
    virtual ~PlayListManagerDelegate() = default;
    // The playing index moved (by a choice, by `next` or by the series index check).
    virtual void onPlayingVideoChanged() {}
    // An answer with data arrived (at once on the refresh of an offline list).
    virtual void onPlayListRequestSuccess() {}
    // A page request failed; the toast has been shown.
    virtual void onPlayListRequestFailed() {}
    // An answer without usable data, or with a total of 0.
    virtual void onPlayListRequestFailedForNoContent() {}
    // The list holds the whole server total.
    virtual void onPlayListAllDataFetched() {}
    // The server still counts items but the page brought none.
    virtual void onPlayListPageFinal() {}
};

}  // namespace tavo
