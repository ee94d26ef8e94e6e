#pragma once
// What the embedded player asks of its page. The first three are the player's calls to
// the page; the other three are optional (empty by default): the tool bar follows the
// player's readiness and the page opens an ad's web page.

namespace tavo {

class PlayerContainerDelegate {
public:
    virtual ~PlayerContainerDelegate() = default;
    virtual void onClickBackBtn() = 0;
    virtual void onClickFullScreenBtn() = 0;
    virtual void onPlayFinish() = 0;
    virtual void gotoAdWebView() {}
    virtual void downloadButtonCanClick() {}
    virtual void downloadButtonCannotClick() {}
};

}  // namespace tavo
