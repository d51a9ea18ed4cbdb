#include "standin/Server.h"
#include "standin/WorkerPool.h"
#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <sys/socket.h>

namespace standin {

namespace {

const std::string kServicePrefix = "/Services/Vorlap.svc/";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded decoding of one name or value.
std::string formDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> out;
    auto q = target.find('?');
    if (q == std::string::npos) return out;
    std::string query = target.substr(q + 1);
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        std::string pair = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (!pair.empty()) {
            auto eq = pair.find('=');
            if (eq == std::string::npos) {
                out.emplace_back(formDecode(pair), "");
            } else {
                out.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
            }
        }
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return out;
}

Params toParams(const std::vector<std::pair<std::string, std::string>>& list) {
    Params p;
    for (const auto& [k, v] : list) p.emplace(k, v); // the first of a repeated key wins
    return p;
}

// The values that are secrets (the device credential, typed passwords, access tokens, transfer
// codes) do not appear in the log that the stand-in serves.
bool isSecretKey(const std::string& key) {
    return key == "token" || key == "password" || key == "fbToken" || key == "code";
}

void sendReply(httplib::Response& res, const Reply& reply) {
    res.status = 200;
    res.set_content(reply.toXML(), "application/xml; charset=utf-8");
}

// The header that marks the empty body of a `status` control as meant.
const char* const kStatusHeader = "X-Reply-Status";

// The text that a garbled reply carries instead of its XML.
const char* const kGarbled = "Garbled reply <row ID=\"1\" \x01 & not XML";

// The error row of a reply the stand-in makes itself for a status of 400 or more.
std::string statusText(int status) {
    switch (status) {
    case 400: return "Bad request.";
    case 404: return "Not found.";
    case 503: return "Service unavailable.";
    default: return "HTTP status " + std::to_string(status) + ".";
    }
}

} // namespace

Server::Server(std::shared_ptr<Service> service) : service_(std::move(service)) {}

Server::~Server() { stop(); }

std::string Server::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool Server::start(int port) {
    if (http_) return false;
    http_ = std::make_unique<httplib::Server>();
    // Held and delayed replies each keep a worker. Their number is bounded below the number of
    // workers, so the control, the log and the other requests always find one free.
    http_->new_task_queue = [] { return new WorkerPool(kWorkers); };
    // Only SO_REUSEADDR (a restart may bind while old connections linger): no SO_REUSEPORT, so a
    // second stand-in on a port in use fails to bind instead of sharing the port.
    http_->set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One request per connection, and a connection that sends none is closed after a second:
    // no worker waits long on an idle client, and `stop` waits at most that long for them.
    http_->set_keep_alive_max_count(1);
    http_->set_keep_alive_timeout(idleSeconds_);
    http_->set_read_timeout(idleSeconds_, 0);
    // Every error reply the library makes (404 for an unknown path, 400 for a broken request)
    // gets an XML body; a handler's own body, and the empty one of a status control, stay.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty() || res.has_header(kStatusHeader)) return;
        res.set_content(Reply::error(statusText(res.status)).toXML(), "application/xml; charset=utf-8");
    });
    installRoutes();
    int bound = -1;
    if (port == 0) {
        bound = http_->bind_to_any_port("127.0.0.1");
    } else if (http_->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) {
        http_.reset();
        return false;
    }
    port_ = bound;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    // The socket already listens, so connections queue up until the loop below accepts them.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, ended] {
        http_->listen_after_bind();
        *ended = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http_->is_running() && !*ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!http_->is_running()) {
        stop();
        return false;
    }
    return true;
}

void Server::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
}

Server::Rule Server::takeRule(const std::string& op) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& key : {op, std::string("*")}) {
        auto it = rules_.find(key);
        if (it == rules_.end()) continue;
        Rule r = it->second;
        const bool waits = r.action == Action::Hold || r.action == Action::Delay || r.action == Action::Stall;
        if (waits && waiting_ >= kMaxWaiting) {
            // Past the bound the request is refused and the rule stays as it was.
            Rule refused;
            refused.refused = true;
            return refused;
        }
        if (waits) ++waiting_;
        if (it->second.remaining > 0 && --it->second.remaining == 0) rules_.erase(it);
        return r;
    }
    return Rule{};
}

void Server::delayReply(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    --waiting_;
}

uint64_t Server::enqueueHold(const std::string& op) {
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t ticket = nextHoldTicket_++;
    holdQueue_.emplace_back(op, ticket);
    return ticket;
}

void Server::awaitRelease(uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [&] {
        return stopping_ ||
               std::find(releasedTickets_.begin(), releasedTickets_.end(), ticket) != releasedTickets_.end();
    });
}

void Server::finishHold(uint64_t ticket) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        endHold(ticket);
    }
    released_.notify_all();
}

void Server::endHold(uint64_t ticket) {
    releasedTickets_.erase(std::remove(releasedTickets_.begin(), releasedTickets_.end(), ticket),
                           releasedTickets_.end());
    holdQueue_.erase(std::remove_if(holdQueue_.begin(), holdQueue_.end(),
                                    [&](const auto& h) { return h.second == ticket; }),
                     holdQueue_.end());
    --waiting_;
}

void Server::hold(const std::string& op, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = Rule{Action::Hold, 0, count};
}

void Server::delay(const std::string& op, int ms, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = Rule{Action::Delay, std::max(ms, 0), count};
}

void Server::drop(const std::string& op, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = Rule{Action::Drop, 0, count};
}

void Server::garble(const std::string& op, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = Rule{Action::Garble, 0, count};
}

void Server::status(const std::string& op, int code, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = Rule{Action::Status, code, count};
}

void Server::stall(const std::string& op, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = Rule{Action::Stall, 0, count};
}

void Server::release(const std::string& op, int count) {
    std::vector<uint64_t> mine;
    std::unique_lock<std::mutex> lock(mutex_);
    auto waits = [](const Rule& r) { return r.action == Action::Hold || r.action == Action::Stall; };
    if (count < 0) {
        if (op.empty()) {
            for (auto it = rules_.begin(); it != rules_.end();) {
                it = waits(it->second) ? rules_.erase(it) : std::next(it);
            }
        } else if (auto it = rules_.find(op); it != rules_.end() && waits(it->second)) {
            rules_.erase(it);
        }
    }
    int left = count;
    for (auto it = holdQueue_.begin(); it != holdQueue_.end() && left != 0;) {
        if (op.empty() || it->first == op) {
            releasedTickets_.push_back(it->second);
            mine.push_back(it->second);
            it = holdQueue_.erase(it);
            if (left > 0) --left;
        } else {
            ++it;
        }
    }
    released_.notify_all();
    // Returns once the released bodies have been written to their connections (or the clients
    // have gone), so a client that looks after this call finds them arriving, however slowly
    // the server's threads are scheduled. A body too large for the connection's buffers ends
    // the wait at the bound instead of blocking a client that reads on the calling thread.
    released_.wait_for(lock, kReleaseWriteBound, [&] {
        return stopping_ || std::none_of(mine.begin(), mine.end(), [&](uint64_t t) {
                   return std::find(releasedTickets_.begin(), releasedTickets_.end(), t) != releasedTickets_.end();
               });
    });
}

void Server::clearRules() {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.clear();
}

std::size_t Server::heldCount(const std::string& op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(holdQueue_.begin(), holdQueue_.end(),
                                                  [&](const auto& h) { return op.empty() || h.first == op; }));
}

std::vector<RequestRecord> Server::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {log_.begin(), log_.end()};
}

void Server::record(const RequestRecord& rec) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back(rec);
    while (log_.size() > kMaxLogRows) log_.pop_front();
}

std::vector<RequestRecord> Server::requests(const std::string& op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<RequestRecord> out;
    for (const auto& r : log_) {
        if (r.operation == op) out.push_back(r);
    }
    return out;
}

void Server::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

Reply Server::control(const Params& p, int* status) {
    auto get = [&](const char* k) -> std::string {
        auto it = p.find(k);
        return it == p.end() ? "" : it->second;
    };
    // A whole number, digits only (a leading "-" for none), in int range; nothing otherwise.
    auto number = [&](const char* k) -> std::optional<int> {
        const std::string v = get(k);
        const size_t digits = v.size() - (v.rfind('-', 0) == 0 ? 1 : 0);
        if (digits == 0 || digits > 9 || v.find_first_not_of("0123456789", v.size() - digits) != std::string::npos) {
            return std::nullopt;
        }
        return std::stoi(v);
    };
    // A missing or bad value is refused with HTTP 400 and an error row naming it.
    auto refuse = [&](const std::string& why) {
        if (status) *status = 400;
        return Reply::error(why);
    };
    const bool hasCount = p.count("count") > 0;
    const std::string action = get("action");
    const std::string op = get("op");
    if (action.empty()) return refuse("The control needs an action.");
    const bool rule = action == "hold" || action == "delay" || action == "drop" || action == "garble" ||
                      action == "stall" || action == "status";
    if (rule && op.empty()) return refuse("The " + action + " control needs op=NAME.");
    if (hasCount && (rule || action == "release") && number("count").value_or(0) < 1) {
        return refuse("count must be a whole number of 1 or more.");
    }
    const int count = hasCount ? number("count").value_or(-1) : -1;
    // The player ids of the actions that act as another player would.
    const char* idKeys = action == "invite" || action == "notify" ? "userid" : action == "befriend" ? "from" : nullptr;
    for (const char* key : {idKeys, action == "befriend" ? "to" : nullptr}) {
        if (key && !number(key)) return refuse(std::string(key) + " must be a player's id.");
    }
    Reply ok;
    ok.row({{"Result", "ok"}});
    if (action == "hold") {
        hold(op, count);
    } else if (action == "delay") {
        const auto ms = number("ms");
        if (!ms || *ms < 0 || *ms > kMaxDelayMs) return refuse("ms must be a whole number of 0 to " + std::to_string(kMaxDelayMs) + ".");
        delay(op, *ms, count);
    } else if (action == "drop") {
        drop(op, count);
    } else if (action == "garble") {
        garble(op, count);
    } else if (action == "stall") {
        stall(op, count);
    } else if (action == "status") {
        const auto code = number("code");
        if (!code || *code < 100 || *code > 599) return refuse("code must be a whole number from 100 to 599.");
        this->status(op, *code, count);
    } else if (action == "release") {
        release(op, count);
    } else if (action == "clear") {
        clearRules();
    } else if (action == "invite") {
        if (p.count("category") && !number("category")) return refuse("category must be a whole number.");
        int id = service_->inviteFromBot(*number("userid"), number("category").value_or(0));
        if (!id) return refuse("No such player.");
        Reply r;
        r.row({{"InviteID", std::to_string(id)}});
        return r;
    } else if (action == "befriend") {
        if (!service_->befriend(*number("from"), *number("to"))) return refuse("No such player.");
    } else if (action == "notify") {
        if (get("message").empty()) return refuse("The notify control needs message=TEXT.");
        if (!service_->notify(*number("userid"), get("message"), get("target"))) return refuse("No such player.");
    } else {
        return Reply::error("Unknown control.");
    }
    return ok;
}

void Server::installRoutes() {
    http_->Get("/__control", [this](const httplib::Request& req, httplib::Response& res) {
        int status = 200;
        const Reply reply = control(toParams(parseQuery(req.target)), &status);
        sendReply(res, reply);
        res.status = status;
    });
    http_->Get("/__log", [this](const httplib::Request&, httplib::Response& res) {
        Reply r;
        for (const auto& rec : requests()) {
            std::string query;
            for (const auto& [k, v] : rec.params) {
                if (!query.empty()) query += '&';
                query += k + "=" + (isSecretKey(k) && v != "null" ? std::string("***") : v);
            }
            r.row({{"Operation", rec.operation}, {"Path", rec.path}, {"Query", query}});
        }
        sendReply(res, r);
    });
    http_->Get(R"(/__images/([A-Za-z0-9_]+\.png))", [this](const httplib::Request& req, httplib::Response& res) {
        auto png = service_->image(req.matches[1].str());
        if (!png) {
            res.status = 404;
            return;
        }
        res.set_content(*png, "image/png");
    });
    http_->Get(R"(/Services/Vorlap\.svc/([A-Za-z]+)/?)", [this](const httplib::Request& req, httplib::Response& res) {
        RequestRecord rec;
        rec.operation = req.matches[1].str();
        rec.path = req.path;
        rec.target = req.target;
        rec.params = parseQuery(req.target);
        record(rec);
        serve(rec, takeRule(rec.operation), res);
    });
}

void Server::serve(const RequestRecord& rec, const Rule& rule, httplib::Response& res) {
    if (rule.refused) {
        // Refused before it is carried out, so the game state stays as it was.
        sendReply(res, Reply::error("The stand-in already holds or delays " + std::to_string(kMaxWaiting) +
                                    " replies; release some (/__control?action=release) first."));
        res.status = 503;
        return;
    }
    Reply reply = service_->handle(rec.operation, toParams(rec.params), baseURL());
    switch (rule.action) {
    case Action::Hold:
    case Action::Stall: serveWaiting(rec.operation, reply.toXML(), rule.action == Action::Stall, res); return;
    case Action::Delay: delayReply(rule.ms); break;
    case Action::Drop:
        // The status line and headers go out, then the connection ends before the body.
        res.status = 200;
        res.set_content_provider(64, "application/xml; charset=utf-8",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    case Action::Garble:
        res.status = 200;
        res.set_content(kGarbled, "application/xml; charset=utf-8");
        return;
    case Action::Status:
        res.status = rule.ms;
        res.set_header(kStatusHeader, "control");
        return;
    case Action::Pass: break;
    }
    sendReply(res, reply);
}

void Server::serveWaiting(const std::string& op, const std::string& text, bool stalled, httplib::Response& res) {
    // The status line and headers go out at once, saying the reply is held; the body (of a
    // stalled reply: the rest of it) follows when it is let go. A client on virtual time thus
    // knows not to wait for it.
    const uint64_t ticket = enqueueHold(op);
    auto body = std::make_shared<std::string>(text);
    const size_t before = stalled ? std::min(kStallBytes, body->size()) : 0;
    res.status = 200;
    res.set_header("X-Reply-Held", stalled ? "stalled" : "until released");
    auto finished = std::make_shared<bool>(false);
    res.set_content_provider(
        body->size(), "application/xml; charset=utf-8",
        [this, ticket, body, finished, before](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset < before) {
                sink.write(body->data() + offset, before - offset);
                return true;
            }
            if (!*finished) awaitRelease(ticket);
            sink.write(body->data() + offset, body->size() - offset);
            // Written (or the client has gone): the hold is over.
            if (!*finished) finishHold(ticket);
            *finished = true;
            return true;
        },
        // A client gone before the body was asked for gives its place up.
        [this, ticket, finished](bool) {
            if (!*finished) finishHold(ticket);
            *finished = true;
        });
}

} // namespace standin
