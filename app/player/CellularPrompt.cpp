/*
 * Decides whether to ask before playing over cellular, and shows the alert with its two answers.
 * The shared dialog flag goes up before the alert is presented and comes down in whichever answer
 * runs.
 */
#include "app/player/CellularPrompt.h"

#include "app/kit/ShellKeys.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/services/AlertPresenter.h"
#include "app/services/WWANManager.h"

namespace tavo {

bool CellularPrompt::isDue(int adType) {
    return adType != VQAdManager::kTypeTopicPlayer && WWANManager::sharedInstance()->isPlayerShouldShowDialog();
}

void CellularPrompt::show(std::function<void()> goOn, std::function<void()> leave) {
    auto flags = VQFullScreenActionManager::sharedInstance();
    flags->setIsWWANDialogShow(true);
    AlertPresenter::present(AlertPrompt{
        shell::kNoticeTitle,
        playback::kWWANPromptMessage,
        playback::kWWANPromptContinue,
        playback::kWWANPromptLeave,
        [flags, goOn = std::move(goOn)] {
            // Remembered before `goOn`, so a cycle that checks again from there already finds the
            // choice made.
            WWANManager::sharedInstance()->savePlayerState(false);
            flags->setIsWWANDialogShow(false);
            goOn();
        },
        [flags, leave = std::move(leave)] {
            // The reverse of going on: `leave` runs while the flag is still up.
            leave();
            flags->setIsWWANDialogShow(false);
        },
    });
}

}  // namespace tavo
