#pragma once
// Every FTP transfer that is running or waiting its turn: the pool holds each one from its
// start until its thread has left it, so a transfer still working (or winding down after a
// cancel) never outlives its object, and a finished one leaves the pool. Transfers to one
// remote file run one after the other on that file's own thread, so two connections of
// this process never write one file at once (a cancelled transfer ends within a second).
// Transfers to other files never wait for it, so a long upload never holds a shared
// background queue. The lists are read on the
// main thread and changed from the transfers' threads, under one lock.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/transfer/upload/DataTransferTool.h"
#include "platform/foundation/DispatchQueue.h"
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
    // Adds the transfer and runs it with `values` once every earlier transfer to the same
    // remote file has ended; it leaves the pool when it ends, reported or cancelled.
    void startTransfer(Transfer transfer, DataTransferTool::Values values);

private:
    // The serial queue of a remote file, made when no transfer to it is running or waiting.
    std::shared_ptr<platform::DispatchQueue> queueOfFile(const std::string& fileName);

    mutable std::mutex mutex_;  // the main thread adds and reads, the transfers' threads remove
    std::vector<Transfer> array_;
    // Held by the tasks on them: a queue goes when its last transfer has ended.
    std::map<std::string, std::weak_ptr<platform::DispatchQueue>> queues_;
};

}  // namespace tavo
