/*
 * Runs each transfer on a serial queue chosen by remote file name and lists it until its run
 * returns. One mutex guards both the list and the queue map; it is not recursive, so startTransfer
 * calls the locking methods without holding it.
 */
#include "app/transfer/upload/TransferPool.h"

#include <algorithm>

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
    std::erase_if(array_, [&](const Transfer& held) { return held.get() == transfer; });
}

std::shared_ptr<platform::DispatchQueue> TransferPool::queueOfFile(const std::string& fileName) {
    std::lock_guard lock(mutex_);
    // Sweeping expired entries here keeps the map from growing with each new file name.
    std::erase_if(queues_, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<platform::DispatchQueue>& known = queues_[fileName];
    // The lock makes the caller an owner, so a queue found alive stays alive until the new task is
    // added.
    if (auto queue = known.lock()) return queue;
    auto queue = platform::DispatchQueue::serial("upload.ftp");
    known = queue;
    return queue;
}

void TransferPool::startTransfer(Transfer transfer, DataTransferTool::Values values) {
    if (!transfer) return;
    // Listed before it is queued, so the task's removal cannot come first.
    addDataTransferToPool(transfer);
    // The queue's tasks own the queue: when the last task ends, the thread goes with it.
    auto queue = queueOfFile(values.fileName);
    queue->async([queue, pool = sharedFromThis<TransferPool>(), transfer, values = std::move(values)]() mutable {
        transfer->transferWithVideo(values);
        pool->removeDataTransferFromPool(transfer.get());
        queue.reset();
    });
}

}  // namespace tavo
