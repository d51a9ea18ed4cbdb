#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// An HTTP server on 127.0.0.1 (a free port) in a background thread, for the length of one test.
class LoopbackServer {
public:
    struct Seen {
        std::string method, path, target, contentType;
        httplib::Params params;
    };

    explicit LoopbackServer(const std::function<void(httplib::Server&, LoopbackServer&)>& routes) {
        routes(server_, *this);
        // One request per connection, so stopping never waits for an idle kept-alive one.
        server_.set_keep_alive_max_count(1);
        // Recorded before the handler runs, so a test that has its reply also sees the request.
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(m_);
            seen_.push_back({req.method, req.path, req.target, req.get_header_value("Content-type"), req.params});
            return httplib::Server::HandlerResponse::Unhandled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server whose accept loop is running: wait for it (bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        openGate();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Handlers that call waitForGate() hold their reply until the test opens the gate
    // (at most 10 s, so a failing test cannot hang).
    void waitForGate() {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen_; });
    }
    void openGate() {
        {
            std::lock_guard<std::mutex> lock(m_);
            gateOpen_ = true;
        }
        cv_.notify_all();
    }

    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(m_);
        return seen_;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool gateOpen_ = false;
    std::vector<Seen> seen_;
};

} // namespace nettest
