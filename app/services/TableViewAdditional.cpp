/*
 * Attaches one PagingState record to each list view and offers static getters and setters for its
 * fields. All of them share the storage behind states(), keyed by the view. Getters look a record
 * up through read, while setters and additionalRelease write through at().
 */
#include "app/services/TableViewAdditional.h"

#include "app/services/AssociatedStorage.h"

namespace tavo {
namespace {
struct PagingState {
    bool headerRefreshLoading = false;
    bool footerRefreshLoading = false;
    std::int32_t pageIndex = 0;
    std::int32_t dataTotalCount = 0;
    std::int32_t pageNumber = 0;
    std::int32_t tableViewTabType = 0;
    platform::Value needsAlwaysReloadView;
};

// The storage is a local static, so it is built on first use and then shared by every accessor.
AssociatedStorage<PagingState>& states() {
    static AssociatedStorage<PagingState> storage;
    return storage;
}

// Takes a pointer to member, so one lookup serves every field type. A list without a record yields
// Field{}: false, 0 or an empty Value.
template <typename Field>
Field read(const platform::View& list, Field PagingState::*field) {
    const PagingState* state = states().find(list);
    return state ? state->*field : Field{};
}
}  // namespace

bool TableViewAdditional::isHeaderRefreshLoading(const View& list) {
    return read(list, &PagingState::headerRefreshLoading);
}
void TableViewAdditional::setHeaderRefreshLoading(const View& list, bool loading) {
    states().at(list).headerRefreshLoading = loading;
}
bool TableViewAdditional::isFooterRefreshLoading(const View& list) {
    return read(list, &PagingState::footerRefreshLoading);
}
void TableViewAdditional::setFooterRefreshLoading(const View& list, bool loading) {
    states().at(list).footerRefreshLoading = loading;
}
std::int32_t TableViewAdditional::pageIndex(const View& list) { return read(list, &PagingState::pageIndex); }
void TableViewAdditional::setPageIndex(const View& list, std::int32_t index) { states().at(list).pageIndex = index; }
std::int32_t TableViewAdditional::dataTotalCount(const View& list) { return read(list, &PagingState::dataTotalCount); }
void TableViewAdditional::setDataTotalCount(const View& list, std::int32_t count) {
    states().at(list).dataTotalCount = count;
}
std::int32_t TableViewAdditional::pageNumber(const View& list) { return read(list, &PagingState::pageNumber); }
void TableViewAdditional::setPageNumber(const View& list, std::int32_t number) {
    states().at(list).pageNumber = number;
}
std::int32_t TableViewAdditional::tableViewTabType(const View& list) {
    return read(list, &PagingState::tableViewTabType);
}
void TableViewAdditional::setTableViewTabType(const View& list, std::int32_t type) {
    states().at(list).tableViewTabType = type;
}
platform::Value TableViewAdditional::needsAlwaysReloadView(const View& list) {
    return read(list, &PagingState::needsAlwaysReloadView);
}
void TableViewAdditional::setNeedsAlwaysReloadView(const View& list, platform::Value object) {
    // A nil argument is stored as the null marker, so the getter afterwards returns that marker
    // rather than the empty Value of a list never set.
    states().at(list).needsAlwaysReloadView = object.isNil() ? platform::Value::null() : std::move(object);
}

void TableViewAdditional::additionalRelease(const View& list) {
    PagingState& state = states().at(list);
    // The new record is complete before it is assigned, so reading the old state inside it works.
    // Fields not named here fall back to their defaults; a new field that must survive a release
    // has to be added.
    state =
        PagingState{.tableViewTabType = state.tableViewTabType, .needsAlwaysReloadView = state.needsAlwaysReloadView};
}

}  // namespace tavo
