/*
 * Keeps running transfers alive in a list guarded by one lock. startTransfer adds a transfer, runs
 * it on its own queue and removes it when transferWithVideo returns.
 */
#include "app/transfer/TransferPool.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<TransferPool> TransferPool::sharedInstance() { return platform::sharedInstance<TransferPool>(); }

std::vector<TransferPool::Transfer> TransferPool::array() const {
    std::lock_guard lock(mutex_);
    return array_;
}

void TransferPool::addDataTransferToPool(Transfer transfer) {
    if (!transfer) return;
    std::lock_guard lock(mutex_);
    array_.push_back(std::move(transfer));
}

void TransferPool::removeDataTransferFromPool(const DataTransferTool* transfer) {
    std::lock_guard lock(mutex_);
    // Matches by address; a transfer not in the pool changes nothing.
    std::erase_if(array_, [&](const Transfer& held) { return held.get() == transfer; });
}

void TransferPool::startTransfer(Transfer transfer, DataTransferTool::Values values) {
    if (!transfer) return;
    // Added before the task is queued, so a quick transfer cannot be removed before it was added.
    addDataTransferToPool(transfer);
    // The queue's one task owns the queue: when the task ends, the thread goes with it.
    auto queue = platform::DispatchQueue::serial("upload.ftp");
    // The task holds the pool and the transfer strongly, so both last until the removal is done.
    queue->async([queue, pool = sharedFromThis<TransferPool>(), transfer, values = std::move(values)]() mutable {
        transfer->transferWithVideo(values);
        pool->removeDataTransferFromPool(transfer.get());
        queue.reset();
    });
}

}  // namespace tavo
