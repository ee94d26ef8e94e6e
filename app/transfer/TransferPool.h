#pragma once
// Every FTP transfer that is running: the pool holds each one from its start until its
// thread has left it, so a transfer still working (or winding down after a cancel) never
// outlives its object, and a finished one leaves the pool. Each transfer runs on a thread
// of its own, so a long upload never holds a shared background queue. The list is read on
// the main thread and changed from the transfers' threads, under one lock.

#include <memory>
#include <mutex>
#include <vector>

#include "app/transfer/DataTransferTool.h"
#include "platform/foundation/Object.h"

namespace tavo {

class TransferPool : public platform::Object {
    TAVO_OBJECT(TransferPool, platform::Object)
public:
    using Transfer = std::shared_ptr<DataTransferTool>;

    static std::shared_ptr<TransferPool> sharedInstance();

    std::vector<Transfer> array() const;  // a copy
    void addDataTransferToPool(Transfer transfer);
    void removeDataTransferFromPool(const DataTransferTool* transfer);
    // Adds the transfer and runs it with `values` on its own thread; it leaves the pool
    // when it ends, reported or cancelled.
    void startTransfer(Transfer transfer, DataTransferTool::Values values);

private:
    mutable std::mutex mutex_;  // the main thread adds and reads, the transfers' threads remove
    std::vector<Transfer> array_;
};

}  // namespace tavo
