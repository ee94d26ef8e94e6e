#pragma once
// How a stand-in server is started: where it listens and where its data folder lies.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";  // loopback unless asked otherwise
    int port = 0;                    // 0: the system picks a free port
    // When `port` is taken: true listens on a free port instead, false fails.
    bool anyPortWhenTaken = false;
    std::filesystem::path dataFolder = defaultDataFolder();
    // Accounts and users' lists; empty: the data folder's state/, kept from run to run.
    std::filesystem::path stateFolder;
    // The state folder belongs to this server alone and goes with it.
    bool stateIsScratch = false;
    // Videos that get real media files (the others play one of these).
    int mediaSetCount = 4;
    // Seconds from an upload's save to its publication by the stand-in's review; nothing
    // keeps uploads processing until a test publishes them. The configuration's
    // "standIn.review" (seconds, or "pending") unless set.
    std::optional<double> reviewDelay = configuredReview();

    // ${XDG_CACHE_HOME:-$HOME/.cache}/tavo/server-data: shared by runs and scripts.
    static std::filesystem::path defaultDataFolder();
    // The port of the client's configured server address ("server", 8765 unless set), so
    // that the addresses the server writes into its answers (pictures above all) stay the
    // same from one run to the next and the client's caches keep hitting.
    static int defaultPort();
    // The review of "standIn.review" (5 s when it does not read).
    static std::optional<double> configuredReview();
    // A review as written: seconds (0 or more) or "pending"; false for anything else.
    static bool readReview(std::string_view text, std::optional<double>& delay);
    // Options of an in-process server for tests: a free loopback port and the data folder
    // of this build's generator below ${XDG_CACHE_HOME:-$HOME/.cache}/tavo/server-test-data
    // (TestDataFolders), which every test binary shares, so the media is made once per
    // machine and generator and never mixes with a person's own runs.
    // Its state is a scratch folder of its own: an account name a test makes up is never
    // one that an earlier run (under a reused process number) left behind. Uploads stay
    // processing until the test publishes them.
    static ServerOptions forTests();
};

}  // namespace server
