#include "app/transfer/DataManager.h"

#include "app/services/Tools.h"
#include "app/transfer/DownloadItem.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

namespace {
constexpr const char* kFinished = "已完成";
constexpr std::int64_t kWaitingForWifi = 5;

std::string textOf(const DownloadItem& item, std::string_view key) {
    return item.valueForKey(key).text();
}
}  // namespace

std::shared_ptr<DataManager> DataManager::sharedInstance() { return platform::sharedInstance<DataManager>(); }

bool DataManager::isVideoAlreadyDownload(const std::string& videoId) const {
    for (const auto& item : items_)
        if (textOf(*item, "flvid") == videoId) return textOf(*item, "status") == kFinished;
    return false;
}

bool DataManager::checkItem(const DownloadItem& item) const {
    std::string id = textOf(item, "flvid");
    if (id.empty()) {
        Tools::showToastInWindow("添加失败");
        return false;
    }
    if (isVideoAlreadyDownload(id)) {
        Tools::showToastInWindow("该视频已下载完成");
        return false;
    }
    for (const auto& queued : items_)
        if (textOf(*queued, "flvid") == id) {
            Tools::showToastInWindow("下载队列中已存在");
            return false;
        }
    return true;
}

void DataManager::insertDownloadItem(const std::shared_ptr<DownloadItem>& item, bool isWWAN) {
    if (!item || !checkItem(*item)) return;
    if (isWWAN) item->setValue("state", platform::Value(kWaitingForWifi));
    items_.push_back(item);
    Tools::showToastInWindow("已成功添加到缓存队列");
}

}  // namespace tavo
