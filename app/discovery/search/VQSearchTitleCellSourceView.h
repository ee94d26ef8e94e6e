#pragma once
// The picker of a series card's source sites: one 29-point row per site, by its display
// name; a tap closes the picker and tells the card which source was chosen.

#include <memory>

#include "app/discovery/search/VQSearchTitleCellSourceViewDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace tavo {

class VQSearchTitleCellSourceView : public platform::View,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate {
    TAVO_OBJECT(VQSearchTitleCellSourceView, platform::View)
public:
    static constexpr double kRowHeight = 29;
    static constexpr std::size_t kMaxVisibleRows = 6;  // more scroll
    static constexpr double kWidth = 200;
    static constexpr const char* kCellIdentifier = "sourceCell";

    static std::shared_ptr<VQSearchTitleCellSourceView> fromInterface();
    ~VQSearchTitleCellSourceView() override;

    void initUI();
    // Kept for callers to come; nothing in the app calls it yet.
    // A row's button: the same as a tap on the row whose number is the sender's tag.
    void didClickCell(platform::Button& sender);
    // Height for `sources` rows and one more, at most six rows.
    static double heightFor(std::size_t sources);

    void setSourceArray(platform::Array sources) { sourceArray_ = std::move(sources); }
    const platform::Array& sourceArray() const { return sourceArray_; }
    void setDelegate(std::weak_ptr<VQSearchTitleCellSourceViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::TableView>& sourceTV() const { return sourceTV_; }

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

private:
    void choose(std::size_t row);

    std::shared_ptr<platform::TableView> sourceTV_;                // owned by the tree
    platform::Array sourceArray_;                                  // {"site", "id"} dictionaries
    std::weak_ptr<VQSearchTitleCellSourceViewDelegate> delegate_;  // the card
};

}  // namespace tavo
