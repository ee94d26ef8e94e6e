/*
 * Joins WWANManager, which keeps the answer, to AlertPresenter, which shows the question; ask does
 * not consult isDue, so the caller checks it first.
 */
#include "app/transfer/upload/CellularUploadQuestion.h"

#include "app/services/AlertPresenter.h"
#include "app/services/WWANManager.h"
#include "app/transfer/upload/UploadKeys.h"

namespace tavo {

bool CellularUploadQuestion::isDue() { return WWANManager::sharedInstance()->isUploadShouldShowDialog(); }

void CellularUploadQuestion::ask(std::function<void()> goOn, std::function<void()> later) {
    AlertPresenter::present(AlertPrompt{upload::kCellularTitle, "", upload::kCellularGoOn, upload::kCellularLater,
                                        [goOn = std::move(goOn)] {
                                            // Stored before goOn runs, so an isDue check made
                                            // inside it already sees the yes.
                                            WWANManager::sharedInstance()->saveUploadState(false);
                                            if (goOn) goOn();
                                        },
                                        std::move(later)});
}

}  // namespace tavo
