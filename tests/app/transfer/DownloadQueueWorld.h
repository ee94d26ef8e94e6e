#pragma once
// A fresh download queue for each test: the test's own home and download database (the
// application delegate's store, not launched), the shared stand-in server as the site,
// toasts caught, and helpers to add rows, wait for their state and read their files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/records/DownloadItem.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Tools.h"
#include "app/shell/VQAppDelegate.h"
#include "app/transfer/DataManager.h"
#include "app/transfer/VbFetchedResultsController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "server/ServerOptions.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {

// A video of the stand-in catalogue with real media.
inline constexpr const char* kCatalogueVideo = "100001";

class DownloadQueueTest : public StandInServerTest {
protected:
    using Row = DataManager::Row;

    void SetUp() override {
        StandInServerTest::SetUp();
        server_->site().playInfo().clearAnswers();
        // Short enough for a stalled transfer to give up within the test.
        platform::Config::shared().set("timeouts.download", 1);
        application_ = platform::make<VQAppDelegate>();
        platform::Application::shared().setDelegate(application_);
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        if (auto queue = DataManager::sharedInstance()) queue->stopAllForExit();
        platform::RunLoop::main().reset();
        platform::testing::resetWorld();
        application_.reset();
        platform::Application::shared().resetForTesting();
        server_->faults().clear();
        server_->site().playInfo().clearAnswers();
        StandInServerTest::TearDown();
    }

    static std::shared_ptr<DataManager> queue() { return DataManager::sharedInstance(); }
    static std::vector<Row> rows() { return queue()->fetchedResultsController()->fetchedObjects(); }
    static Row rowOf(const std::string& flvid) {
        for (const Row& row : rows())
            if (row->text("flvid") == flvid) return row;
        return nullptr;
    }
    static std::int64_t stateOf(const std::string& flvid) {
        Row row = rowOf(flvid);
        return row ? row->integer("state") : -1;
    }

    static std::shared_ptr<DownloadItem> record(const std::string& flvid, const std::string& title = "视频") {
        auto item = platform::make<DownloadItem>();
        item->setFlvid(flvid);
        item->setTitle(title);
        item->setCid("1");
        item->setTextid("t" + flvid);
        item->setPic("http://127.0.0.1/pic.jpg");
        item->setProgress(0);
        item->setSize(0);
        item->setState(DownloadItem::kWaiting);
        item->setType(DownloadItem::kOwnType);
        item->setDate(platform::Date::now());
        item->setStatus(kDownloadUnfinishedStatus);
        item->setDefinition(DownloadItem::kInitialDefinition);
        return item;
    }
    // A row in the given state, stored without the queue's rules or a scheduler run.
    static Row storedRow(const std::string& flvid, std::int32_t state, double size = 0,
                         const std::string& definition = "wvga") {
        auto item = record(flvid);
        item->setState(state);
        item->setSize(size);
        item->setDefinition(definition);
        if (state == DownloadItem::kFinished) item->setStatus(kDownloadFinishedStatus);
        queue()->insertDataForUpdate(*item);
        return rowOf(flvid);
    }

    // Runs the loop (real time: loopback transfers) until the row's state is one of `states`.
    bool waitForState(const std::string& flvid, std::initializer_list<std::int64_t> states, double seconds = 30) {
        return platform::RunLoop::main().runUntil(
            [&] {
                std::int64_t state = stateOf(flvid);
                return std::find(states.begin(), states.end(), state) != states.end();
            },
            seconds);
    }

    // The home of a client process the test starts (the crash and full-disk tests).
    std::filesystem::path childHome() const { return home_ / "child"; }
    std::filesystem::path childDocuments() const { return childHome() / "Documents"; }

    static std::string finishedFile(const std::string& flvid) { return *DownloadItem::finishedPathForId(flvid); }
    static std::string partialFile(const std::string& flvid) { return *DownloadItem::partialPathForId(flvid); }
    static std::string contentOf(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // The server's file of a quality for a video, as its play information names it.
    std::filesystem::path serverFile(const std::string& flvid, const std::string& tag) const {
        auto answer = server_->site().playInfo().answer(flvid, "");
        for (const auto& file : answer.get("info")["rfiles"].array()) {
            if (file["type"].stringValue() != tag) continue;
            std::string url = file["url"].stringValue();
            std::string relative = url.substr(url.find("/media/") + 7);
            relative = relative.substr(0, relative.find('?'));
            return server::ServerOptions::forTests().dataFolder / "media" / relative;
        }
        return {};
    }

    std::shared_ptr<VQAppDelegate> application_;
    std::vector<std::string> toasts;
};

}  // namespace tavo::testing
