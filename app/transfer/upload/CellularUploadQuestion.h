#pragma once
// The question asked before an upload the user starts on the cellular network: due until
// the user says yes, which holds for the rest of the day. Main thread.

#include <functional>

namespace tavo {

class CellularUploadQuestion {
public:
    // Yes when the question is due now (the user has not said yes today).
    static bool isDue();
    // Asks; the yes is kept and runs `goOn`, the "later" runs `later`.
    static void ask(std::function<void()> goOn, std::function<void()> later = nullptr);
};

}  // namespace tavo
