/*
 * Forwards the player's events to the page through weak links. Each method locks its link into a
 * local pointer first, which keeps the page alive for the length of the call and skips the call
 * when it is gone.
 */
#include "app/playback/PlayerPageLinks.h"

#include "platform/ui/ViewController.h"

namespace tavo {

void PlayerPageLinks::back() const {
    if (auto page = listener()) page->onClickBackBtn();
}

void PlayerPageLinks::fullScreen() const {
    if (auto page = listener()) page->onClickFullScreenBtn();
}

void PlayerPageLinks::finished() const {
    if (auto page = listener()) page->onPlayFinish();
}

void PlayerPageLinks::openAd() const {
    if (auto page = toolBarOwner()) page->gotoAdWebView();
}

void PlayerPageLinks::pinControllerViewToTop() const {
    auto page = controller();
    // Asked before view(), so a page without a loaded view is left alone.
    if (!page || !page->isViewLoaded()) return;
    platform::Rect f = page->view()->frame();
    page->view()->setFrame({f.x(), 0, f.width(), f.height()});
}

void PlayerPageLinks::setDownloadEnabled(bool enabled) const {
    auto page = toolBarOwner();
    if (!page) return;
    if (enabled)
        page->downloadButtonCanClick();
    else
        page->downloadButtonCannotClick();
}

}  // namespace tavo
