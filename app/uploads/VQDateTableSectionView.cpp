/*
 * Draws a day header from two labels, one for the date and one for a relative day name. The
 * wording comes from two static functions that need no view: descriptionOfDate compares the day
 * with a reference time, and displayDates shortens the whole list of dates. The labels are made in
 * initWithFrame, so a header has to come from sectionViewWithFrame, or have initWithFrame called,
 * before either change method is used.
 */
#include "app/uploads/VQDateTableSectionView.h"

#include <set>
#include <stdexcept>

#include "app/uploads/UploadsTexts.h"
#include "platform/graphics/Font.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kDay = 86400;
const Color kDateColour = Color::rgb255(252, 178, 178);
}  // namespace

std::shared_ptr<VQDateTableSectionView> VQDateTableSectionView::sectionViewWithFrame(const Rect& frame) {
    auto header = make<VQDateTableSectionView>(frame);
    header->initWithFrame(frame);
    return header;
}

void VQDateTableSectionView::initWithFrame(const Rect& frame) {
    setBackgroundColor(Color::whiteColor());
    // At a frame width of 320 the date label runs from 15 to 290 and reaches over this one, which
    // starts at 275. The clear backgrounds set below let both texts show.
    dateDescriptionLabel_ = make<Label>(Rect{275, 5, 30, 30});
    dateDescriptionLabel_->setFont(Font::named("Helvetica-Bold", 15));
    dateLabel_ = make<Label>(Rect{15, 4, frame.width() - 45, 30});
    dateLabel_->setFont(Font::named("Helvetica", 18));
    for (const auto& label : {dateDescriptionLabel_, dateLabel_}) {
        label->setTextAlignment(TextAlignment::Left);
        label->setTextColor(kDateColour);
        label->setBackgroundColor(Color::clear());
        addSubview(label);
    }
}

void VQDateTableSectionView::changeSectionDate(Date date, const std::optional<std::string>& serverTime,
                                               bool isUploaedView) {
    dateDescriptionLabel_->setText(descriptionOfDate(date, serverTime, isUploaedView));
}

// The full list is needed for one header, since whether a year is written depends on the days
// before it. A section past the end gets an empty text.
void VQDateTableSectionView::changeHeaderSectionDate(const std::vector<std::string>& dates, std::size_t section) {
    const auto shown = displayDates(dates);
    dateLabel_->setText(section < shown.size() ? shown[section] : std::string());
}

std::string VQDateTableSectionView::descriptionOfDate(Date date, const std::optional<std::string>& serverTime,
                                                      bool isUploaedView) {
    // No server time reads as 0: the reference day is then 1970-01-01, and no recent day
    // gets a name rather than one from the device's clock.
    double today = Date::now().timeIntervalSince1970;
    if (isUploaedView) {
        // stoll throws when the text does not begin with a number and when the number is out of
        // range; either way the reference becomes 0, as with no server time.
        try {
            today = serverTime ? static_cast<double>(std::stoll(*serverTime)) : 0;
        } catch (const std::exception&) {
            today = 0;
        }
    }
    // Calendar days are compared as text, not as elapsed seconds: with a reference of 00:10, a
    // date 20 minutes earlier falls on the previous day and is named kYesterday.
    const std::string day = formatDate(date, kDayFormat);
    const std::pair<double, const char*> names[] = {{today, uploads::kToday},
                                                    {today - kDay, uploads::kYesterday},
                                                    {today - 2 * kDay, uploads::kDayBeforeYesterday}};
    for (const auto& [seconds, name] : names)
        if (formatDate(Date::fromSeconds(seconds), kDayFormat) == day) return name;
    return "";
}

std::vector<std::string> VQDateTableSectionView::displayDates(const std::vector<std::string>& dates) {
    if (dates.size() <= 1) return dates;
    std::vector<std::string> shown;
    std::set<std::string> years;
    for (const std::string& date : dates) {
        const std::string year = date.substr(0, 4);
        // insert(...).second is true only the first time a year is met. "2014-01-02",
        // "2014-01-01", "2013-12-31" become "2014-01-02", "01-01", "2013-12-31". Texts under six
        // characters stay whole, because substr(5) would leave nothing of them or throw.
        if (years.insert(year).second || date.size() < 6)
            shown.push_back(date);
        else
            shown.push_back(date.substr(5));
    }
    return shown;
}

}  // namespace tavo
