#pragma once
// The day header of the upload lists: the day's date and, for the three most recent
// days, "今天", "昨天" or "前天". The published list counts days from the server's time,
// so a phone with a wrong clock still names them right; the unpublished list, whose
// records are this device's, from the device clock.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class VQDateTableSectionView : public platform::View {
    TAVO_OBJECT(VQDateTableSectionView, platform::View)
public:
    static constexpr const char* kDayFormat = "yyyy-MM-dd";

    explicit VQDateTableSectionView(const platform::Rect& frame) : View(frame) {}
    // A new header with its two labels.
    static std::shared_ptr<VQDateTableSectionView> sectionViewWithFrame(const platform::Rect& frame);
    // The header's own views (white, the two labels) on a header of `frame`.
    void initWithFrame(const platform::Rect& frame);
    static double getDefaultHeight() { return 32; }

    // `serverTime` is seconds since 1970 as text; it counts only for the published list.
    void changeSectionDate(platform::Date date, const std::optional<std::string>& serverTime, bool isUploaedView);
    // `dates` are the list's "yyyy-MM-dd" texts in section order.
    void changeHeaderSectionDate(const std::vector<std::string>& dates, std::size_t section);

    // The rules themselves, for both operations above.
    static std::string descriptionOfDate(platform::Date date, const std::optional<std::string>& serverTime,
                                         bool isUploaedView);
    // The year is written only on the first day of each year met in the list.
    static std::vector<std::string> displayDates(const std::vector<std::string>& dates);

    const std::shared_ptr<platform::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<platform::Label>& dateDescriptionLabel() const { return dateDescriptionLabel_; }

private:
    std::shared_ptr<platform::Label> dateLabel_;             // owned through the tree
    std::shared_ptr<platform::Label> dateDescriptionLabel_;  // owned through the tree
};

}  // namespace tavo
