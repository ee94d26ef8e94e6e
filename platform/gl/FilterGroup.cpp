/*
 * Makes a chain of stages look like a single one by forwarding calls. Input calls are repeated to
 * each initial stage, while target calls go to the terminal stage, so frames travel through the
 * connections made between the members rather than through the group. The member lists are guarded
 * by one mutex, which is released before a member is called.
 */
#include "platform/gl/FilterGroup.h"

namespace platform {

// Adding a stage only keeps it alive and indexable; it is neither connected to the others nor made
// initial or terminal.
void FilterGroup::addFilter(Stage stage) {
    std::lock_guard lock(mutex_);
    filters_.push_back(std::move(stage));
}

FilterGroup::Stage FilterGroup::filterAtIndex(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return index < filters_.size() ? filters_[index] : nullptr;
}

std::size_t FilterGroup::filterCount() const {
    std::lock_guard lock(mutex_);
    return filters_.size();
}

void FilterGroup::setInitialFilters(std::vector<std::shared_ptr<ImageInput>> filters) {
    std::lock_guard lock(mutex_);
    initial_ = std::move(filters);
}

// Targets already attached stay with the previous terminal stage, so set this before adding
// targets to the group.
void FilterGroup::setTerminalFilter(Stage filter) {
    std::lock_guard lock(mutex_);
    terminal_ = std::move(filter);
}

FilterGroup::Stage FilterGroup::terminalFilter() const {
    std::lock_guard lock(mutex_);
    return terminal_;
}

// Returns a copy so that callers loop without the mutex. Members may draw whole chains, and a call
// back into the group would deadlock on a held non-recursive mutex.
std::vector<std::shared_ptr<ImageInput>> FilterGroup::initialCopy() const {
    std::lock_guard lock(mutex_);
    return initial_;
}

void FilterGroup::addTarget(const std::shared_ptr<ImageInput>& target, int textureIndex) {
    // Without a terminal stage the target is dropped, not remembered for later.
    if (auto terminal = terminalFilter()) terminal->addTarget(target, textureIndex);
}

void FilterGroup::removeTarget(const std::shared_ptr<ImageInput>& target) {
    if (auto terminal = terminalFilter()) terminal->removeTarget(target);
}

void FilterGroup::removeAllTargets() {
    if (auto terminal = terminalFilter()) terminal->removeAllTargets();
}

std::vector<std::shared_ptr<ImageInput>> FilterGroup::targets() const {
    auto terminal = terminalFilter();
    return terminal ? terminal->targets() : std::vector<std::shared_ptr<ImageInput>>{};
}

void FilterGroup::setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int textureIndex) {
    // The initial stages share one framebuffer; each that is a Filter takes its own lock on it.
    for (const auto& filter : initialCopy()) filter->setInputFramebuffer(framebuffer, textureIndex);
}

void FilterGroup::setInputSize(GLSize size, int textureIndex) {
    for (const auto& filter : initialCopy()) filter->setInputSize(size, textureIndex);
}

void FilterGroup::setInputRotation(ImageRotation rotation, int textureIndex) {
    for (const auto& filter : initialCopy()) filter->setInputRotation(rotation, textureIndex);
}

void FilterGroup::newFrameReadyAtTime(FrameTime time, int textureIndex) {
    for (const auto& filter : initialCopy()) filter->newFrameReadyAtTime(time, textureIndex);
}

int FilterGroup::nextAvailableTextureIndex() const {
    auto initial = initialCopy();
    // The first initial stage answers for the group, though the chosen index is then passed to
    // them all.
    return initial.empty() ? 0 : initial.front()->nextAvailableTextureIndex();
}

void FilterGroup::didConnectAtTextureIndex(int textureIndex) {
    for (const auto& filter : initialCopy()) filter->didConnectAtTextureIndex(textureIndex);
}

void FilterGroup::endProcessing() {
    for (const auto& filter : initialCopy()) filter->endProcessing();
}

bool FilterGroup::wantsMonochromeInput() const {
    auto initial = initialCopy();
    // An empty group must answer no here, since the loop below would otherwise fall through to
    // yes.
    if (initial.empty()) return false;
    // One stage that needs colour is enough to refuse, because the same frame reaches them all.
    for (const auto& filter : initial)
        if (!filter->wantsMonochromeInput()) return false;
    return true;
}

void FilterGroup::setCurrentlyReceivingMonochromeInput(bool monochrome) {
    for (const auto& filter : initialCopy()) filter->setCurrentlyReceivingMonochromeInput(monochrome);
}

}  // namespace platform
