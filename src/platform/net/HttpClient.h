#pragma once
#include <memory>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

// What one finished transfer gives back.
struct HttpResponse {
    // The transfer did not complete (no connection, TLS failure, time-out, broken reply...).
    bool failed = false;
    // The transport's text for the failure ("" when it did not fail).
    std::string error;
    // The HTTP status line's code (0 when no reply arrived).
    long status = 0;
    // The reply body as it arrived.
    std::string body;
};

// HTTP(S) GET transfers on one libcurl multi handle, driven from the Network phase of the runtime
// frame loop: no threads, no blocking. Certificates are verified; each transfer has a connect
// time-out, an idle time-out and an overall time-out, and running past any is reported as a
// failed transfer.
class HttpClient {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    using Handle = uint64_t;
    using Header = std::pair<std::string, std::string>;
    using Completion = std::function<void(Handle, const HttpResponse&)>;

    // A connection must be made within 10 s, a transfer that receives nothing for 15 s fails
    // (below 1 byte/s over 15 s), and a whole transfer must end within 120 s.
    static constexpr long kConnectTimeoutMs = 10000;
    static constexpr long kIdleTimeoutMs = 15000;
    static constexpr long kTransferTimeoutMs = 120000;
    // A reply body larger than this is a failed transfer: the service's largest replies are a
    // few kilobytes, and a bound keeps a broken or hostile server from filling the memory.
    static constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

    static HttpClient& get();

    // Starts a GET of `url` (query included) with the given request headers. Returns at once;
    // `done` runs exactly once, in a later frame, when the transfer ends. Returns 0 (and runs
    // `done` with a failure in the next frame) when the transfer cannot even be set up.
    Handle fetch(const std::string& url, const std::vector<Header>& headers, Completion done);

    // Transfers started and not yet handed to their completion.
    std::size_t pending() const;

    // Moves every transfer on and hands finished ones to their completions. Runs each frame.
    void poll();

    // Waits up to `milliseconds` for network activity on the running transfers (returns at once
    // when there are none). For loops that pump frames until a reply arrives.
    void wait(int milliseconds);

    // Waits until no transfer to a loopback host is still on its way: each has ended (its
    // completion then runs in the next poll) or its server has said, with the header
    // "X-Reply-Held" ahead of the body, that it holds the reply back on purpose (a held or a
    // stalled reply; a held one whose body starts to come has been let go: then it waits for the
    // rest). Bounded by the transfers' time-outs. Used on the virtual clock, so that how fast a
    // local server answers never changes what happens at which virtual time.
    void settleLoopback();
    // With the virtual clock, every poll settles first (headless runs; off after reset), and
    // loopback transfers are sent one at a time, in the order they were asked for. A loopback
    // reply its server says it has stalled ("X-Reply-Held: stalled") that has not ended by the
    // idle time-out of the game's clock after its headers then fails, so a stall ends at the
    // same virtual time on any machine. (A reply held until released stays held: its test lets
    // it go.)
    void setSettleLoopback(bool on);

    // Changes the time-outs of transfers started from now on (tests); reset restores the defaults.
    // The idle time-out is also the one counted on the game's clock for stalled replies.
    void setTimeouts(long connectMs, long transferMs, long idleMs = kIdleTimeoutMs);

    // Drops every transfer without calling its completion (test reset).
    void abortAll();

    // application/x-www-form-urlencoded form of one name or value: letters, digits and "*-._"
    // stay, a space becomes "+", every other byte becomes %XX.
    static std::string formEncode(const std::string& text);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Transfer;
    struct Impl;
    // What the class knows outside its one instance: whether that instance exists, so a reset
    // before the first request (or after the instance is gone at exit) makes none. A reset leaves
    // it as it is: it follows the instance's life, not a run.
    struct State {
        bool constructed = false;
    };
    static State& state();
    HttpClient();
    ~HttpClient();
    // Moves the running transfers on and sets the ended ones aside for their completions.
    void collect();
    // Whether polls settle loopback transfers (switched on, on the virtual clock).
    bool settling() const;
    // Hands a set-up transfer to libcurl; one it refuses fails in the next poll.
    void start(std::unique_ptr<Transfer> t);
    // Starts every queued transfer at once (when settling has been switched off).
    void startQueued();
    // Fails the stalled loopback transfers that have not ended by the idle time-out of the
    // game's clock after their headers (when settling).
    void expireStalled();
    // libcurl's header callback: notes a reply held back on purpose.
    static size_t readHeader(char* data, size_t size, size_t count, void* transfer);
    static size_t writeBody(char* data, size_t size, size_t count, void* user);
    Impl* impl_;
};

} // namespace platform::net
