// A page of the user's published videos ("get_user_videos" "data") as the published list
// merges it into day sections: whatever the page holds, every section the table shows has
// videos, the days are unique and newest first, and each count matches its videos.

#include "app/uploads/VQUploadedTableView.h"
#include "platform/foundation/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    const auto parsed = platform::json::parse(std::string(textOf(data, size)));
    if (!parsed) return 0;
    static const auto list = [] {
        auto made = tavo::VQUploadedTableView::sharedUploadedTableView();
        made->layoutSubviewsWithFrame({0, 0, 320, 480});
        return made;
    }();
    list->parseProtocolResultTosectionDictionary(*parsed);  // page 1: the list starts afresh
    const auto& days = list->sectionDateList();
    const auto& sections = list->sectionList();
    require(days.size() == sections.size(), "a day without its section");
    for (std::size_t i = 0; i < sections.size(); ++i) {
        require(!sections[i]->videosOfSection().empty(), "an empty section shown");
        require(sections[i]->numberOfObjects() == sections[i]->videosOfSection().size(), "a count off its videos");
        if (i > 0) require(days[i - 1] > days[i], "days not unique and newest first");
    }
    require(list->videoTableView()->numberOfSections() == sections.size(), "the table counts other sections");
    return 0;
}
