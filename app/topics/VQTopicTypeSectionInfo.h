#pragma once
// The state of one sort tab of a topic's video list: its videos from the site, the user's
// own videos from the topic-video store, and its paging. Kept for the life of the data
// manager, so a tab keeps its list and page while another is shown. Main thread only.

#include <memory>
#include <vector>

#include "app/services/Video.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/Object.h"

namespace tavo {

class VQTopicTypeSectionInfo : public platform::Object {
    TAVO_OBJECT(VQTopicTypeSectionInfo, platform::Object)
public:
    std::vector<std::shared_ptr<Video>> videos;         // the site's, in answer order
    std::vector<VQTopicVideoManager::Row> localVideos;  // put here by the table
    int pageIndex = 1;                                  // the page last asked for
    int pageNumber = 30;                                // page size
    bool isHeaderLoading = false;                       // set and cleared by the table
    bool isFooterLoading = false;                       // set and cleared by the table
    bool hasNoNextPageData = false;                     // the last answer brought no videos
};

}  // namespace tavo
