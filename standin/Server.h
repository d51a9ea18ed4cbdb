#pragma once
#include "standin/Service.h"
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace standin {

// One request as the stand-in received it.
struct RequestRecord {
    std::string operation;  // "GetRoomInfo"; empty for paths outside the service
    std::string path;       // "/Services/Vorlap.svc/GetRoomInfo/"
    std::string target;     // the request target as sent, query included
    std::vector<std::pair<std::string, std::string>> params; // decoded, in the order sent
};

// The stand-in's HTTP face on 127.0.0.1: the service's paths
// ("/Services/Vorlap.svc/<Operation>/?<query>", and the few forms without "/" or "?"), the
// served images ("/__images/<name>.png"), a log of the requests (in memory, and as XML under
// "/__log"), and controls that hold, delay or drop replies ("/__control", or the calls below).
// Runs its own threads; start it in a test or from `zorp-standin`.
class Server {
public:
    enum class Action { Pass, Hold, Delay, Drop };

    // Replies held or delayed at one time; a request past the bound gets an error reply (HTTP
    // 503) at once and is not carried out. The workers serving requests outnumber it.
    static constexpr int kMaxWaiting = 32;
    static constexpr int kWorkers = 48;
    // The longest delay a control sets, in milliseconds.
    static constexpr int kMaxDelayMs = 600000;

    explicit Server(std::shared_ptr<Service> service);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1:`port` (0 picks a free port) and starts serving on a background thread.
    // Returns false when the port cannot be bound. Requests are accepted once this returns.
    bool start(int port = 0);
    // Stops serving; held replies are let go first. Safe to call twice.
    void stop();
    int port() const { return port_; }
    std::string baseURL() const;
    Service& service() { return *service_; }

    // Reply control per operation name ("*" for every operation). `count` limits the rule to
    // that many requests (-1: until cleared). The request itself is always carried out; only its
    // reply is held, delayed or dropped. Held replies send their headers at once, with
    // "X-Reply-Held", and their body after `release`; dropped ones end the
    // connection after the status line, so the client sees a failed transfer. At most
    // `kMaxWaiting` replies wait at a time.
    void hold(const std::string& op, int count = -1);
    void delay(const std::string& op, int ms, int count = -1);
    void drop(const std::string& op, int count = -1);
    // Lets held replies go (of `op`, or of every operation with ""), and removes the hold
    // rules of `op`. With `count` >= 0 only that many of the oldest held replies go and the rules
    // stay, so tests can order replies.
    void release(const std::string& op = "", int count = -1);
    // Removes every rule (held replies stay held until released).
    void clearRules();
    // Replies now waiting in a hold.
    std::size_t heldCount(const std::string& op = "") const;

    // The request log.
    std::vector<RequestRecord> requests() const;
    std::vector<RequestRecord> requests(const std::string& op) const;
    void clearRequests();

    // Applies a control request given as query parameters (the "/__control" endpoint):
    // action=hold|delay|drop|release|clear with op=NAME [ms=N] [count=N];
    // action=invite&userid=N[&category=C]; action=befriend&from=A&to=B;
    // action=notify&userid=N&message=TEXT[&target=T]. Returns a reply for the caller; a missing
    // or bad value (or a player id that names no player) gives an error row, and 400 in `status`.
    Reply control(const Params& params, int* status = nullptr);

private:
    struct Rule {
        Action action = Action::Pass;
        int ms = 0;
        int remaining = -1;
        bool refused = false; // the bound of waiting replies is reached
    };
    Rule takeRule(const std::string& op);
    // Waits out one delayed reply.
    void delayReply(int ms);
    // A held reply's place in the queue, and the wait for its release.
    uint64_t enqueueHold(const std::string& op);
    void awaitRelease(uint64_t ticket);
    void forgetHold(uint64_t ticket);
    void endHold(uint64_t ticket); // with the lock held
    void installRoutes();

    std::shared_ptr<Service> service_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Rule> rules_;
    uint64_t nextHoldTicket_ = 0;
    std::vector<std::pair<std::string, uint64_t>> holdQueue_; // waiting replies, oldest first
    std::vector<uint64_t> releasedTickets_;
    int waiting_ = 0; // replies now held or delayed
    bool stopping_ = false;
    std::vector<RequestRecord> log_;
};

} // namespace standin
