#include "server/StandInServer.h"

#include <httplib.h>

#include <atomic>

#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "server/RequestPipeline.h"
#include "server/exchange/RequestSignature.h"
#include "server/Site.h"
#include "server/catalogue/DataFolder.h"

namespace server {
namespace {

// Enough workers that deliberately slow answers (delays, throttled files) do not starve
// the client's other requests.
constexpr std::size_t kWorkerThreads = 64;

}  // namespace

StandInServer::StandInServer(ServerOptions options) : options_(std::move(options)) {}

StandInServer::~StandInServer() {
    stop();
    if (options_.stateIsScratch) {
        std::error_code ignored;
        std::filesystem::remove_all(options_.stateFolder, ignored);
    }
}

std::string StandInServer::demoAccount() { return platform::Config::shared().text("standIn.demoAccount", "demo"); }

std::string StandInServer::demoPassword() { return platform::Config::shared().text("standIn.demoPassword"); }

std::string StandInServer::downPath() { return platform::Config::shared().text("standIn.downPath", "/stand-in/down"); }

std::string StandInServer::upPath() { return platform::Config::shared().text("standIn.upPath", "/stand-in/up"); }

std::filesystem::path StandInServer::stateFolder() const {
    return DataFolder(options_.dataFolder, options_.stateFolder).state();
}

std::string StandInServer::baseUrl() const { return "http://" + options_.host + ":" + std::to_string(port_); }

platform::Result<void> StandInServer::start() {
    auto failed = [](StartError code, std::string message) {
        platform::logError("server", message);
        return platform::Error{"server", code, std::move(message)};
    };
    if (running()) return {};
    if (!RequestSignature::isWellFormedSalt(platform::Config::shared().text("salts.api")))
        return failed(kBadSalt, "salts.api must be 11 printable ASCII characters, as the client's");
    DataFolder folder(options_.dataFolder, options_.stateFolder);
    if (!folder.prepare(options_.mediaSetCount, demoAccount()))
        return failed(kNoDataFolder, "cannot prepare the data folder " + options_.dataFolder.string());
    auto catalogue = Catalogue::load(folder.catalogue());
    if (!catalogue) return failed(kNoCatalogue, "cannot read the catalogue in " + folder.catalogue().string());
    site_ = std::make_unique<Site>(folder, std::move(*catalogue), counters_, stopping_);
    site_->uploadApi().setReviewDelay(options_.reviewDelay);
    if (std::string password = demoPassword(); !password.empty()) {
        site_->accounts().ensure(demoAccount(), password, "演示用户");
    }

    stopping_.reset();
    http_ = std::make_unique<httplib::Server>();
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    http_->set_keep_alive_timeout(2);  // bounds how long stop() waits for idle connections
    // As a real web server does (the library's own default closes a connection after its fifth
    // request, so every few plays would pay for a new connection).
    http_->set_keep_alive_max_count(100);
    // An answer's head and body go out in two writes: without this, on a kept-alive
    // connection the body waits for the client's delayed acknowledgement of the head (40 ms).
    http_->set_tcp_nodelay(true);
    // Address reuse only: a port another server listens on is taken, never shared (the
    // library's default would let two servers listen on one port).
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    auto pipeline = std::make_shared<RequestPipeline>(faults_, log_, stopping_);
    site_->mount([this, pipeline](const std::string& method, const std::string& pattern, RouteHandler handler) {
        auto wrapped = pipeline->wrap(std::move(handler));
        auto keep = [pipeline, wrapped](const httplib::Request& request, httplib::Response& response) {
            wrapped(request, response);
        };
        if (method == "POST") {
            http_->Post(pattern, keep);
        } else {
            http_->Get(pattern, keep);
        }
    });
    // The switch a scripted run turns to take the site away and bring it back; it answers
    // outside the pipeline, so it still answers while the site does not.
    http_->Post(downPath(), [this](const httplib::Request&, httplib::Response& response) {
        faults_.setDown(true);
        response.set_content("down", "text/plain");
    });
    http_->Post(upPath(), [this](const httplib::Request&, httplib::Response& response) {
        faults_.setDown(false);
        response.set_content("up", "text/plain");
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // A 416 stays empty: cpp-httplib would cut a page to the range asked for and give it
        // a second Content-Range, hiding the file's size that the first one tells.
        if (response.body.empty() && response.status != 416) {
            response.set_content("<html><body>" + std::to_string(response.status) + "</body></html>", "text/html");
        }
    });

    port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                               : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0 && options_.port != 0 && options_.anyPortWhenTaken) port_ = http_->bind_to_any_port(options_.host);
    if (port_ <= 0) {
        http_.reset();
        port_ = 0;
        return failed(kPortTaken, "cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    listener_ = std::thread([this, ended] {
        http_->listen_after_bind();
        *ended = true;
    });
    while (!http_->is_running() && !*ended) std::this_thread::yield();
    if (*ended) {
        stop();
        return failed(kAcceptLoopEnded, "the accept loop ended at once");
    }
    return {};
}

void StandInServer::stop() {
    if (!listener_.joinable()) return;
    stopping_.raise();
    http_->stop();
    listener_.join();
    http_.reset();
}

}  // namespace server
