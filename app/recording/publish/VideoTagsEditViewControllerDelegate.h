#pragma once
// Where the tag editor hands the chosen tags (texts in grid order) when the user finishes.

#include <string>
#include <vector>

namespace tavo {

class VideoTagsEditViewController;

class VideoTagsEditViewControllerDelegate {
public:
    virtual ~VideoTagsEditViewControllerDelegate() = default;
    virtual void didFinishedEdit(VideoTagsEditViewController& editor, const std::vector<std::string>& tags) {}
};

}  // namespace tavo
