/*
 * Serves the simulated service over HTTP on the loopback address and lets tests disturb its
 * replies. A request is logged, matched against the rules, carried out by the Service, and its
 * reply then goes out at once, late, when released, or not at all. Rules come from the methods
 * here or from the control route, which calls the same methods. The rules, hold queue, waiting
 * count, log and stopping flag are shared between worker threads and guarded by mutex_; released_
 * wakes the workers that wait. Call start before sending requests; stop wakes all waiters before
 * it joins the thread.
 */
#include "standin/Server.h"
#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <sys/socket.h>

namespace standin {

namespace {

const std::string kServicePrefix = "/Services/Vorlap.svc/";

// The value 0 to 15 of a hexadecimal digit in either case, or -1, which formDecode uses to spot a
// malformed escape.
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
            // "%4A" gives 4 * 16 + 10 = 74, the letter J. A percent sign without two hexadecimal
            // digits after it falls to the last branch and stays as it is.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its value: "?a=1&b&&c=x%26y" gives
// (a, 1), (b, empty) and (c, x&y). Order and repeated keys are kept for the log; toParams removes
// the repeats.
std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> out;
    auto q = target.find('?');
    if (q == std::string::npos) return out;
    std::string query = target.substr(q + 1);
    size_t pos = 0;
    // pos may equal the size after a trailing "&"; substr then gives an empty pair, which is
    // skipped, and the loop ends.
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

// Sets status 200 each time, so a caller that wants another status must set it after this call.
void sendReply(httplib::Response& res, const Reply& reply) {
    res.status = 200;
    res.set_content(reply.toXML(), "application/xml; charset=utf-8");
}

} // namespace

Server::Server(std::shared_ptr<Service> service) : service_(std::move(service)) {}

// A std::thread destroyed while still joinable ends the program, so the destructor goes through
// stop, which joins it.
Server::~Server() { stop(); }

std::string Server::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool Server::start(int port) {
    // An existing http_ means the server is running; stop resets it, after which start may be
    // called again.
    if (http_) return false;
    http_ = std::make_unique<httplib::Server>();
    // Held and delayed replies each keep a worker. Their number is bounded below the number of
    // workers, so the control, the log and the other requests always find one free.
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Only SO_REUSEADDR (a restart may bind while old connections linger): no SO_REUSEPORT, so a
    // second stand-in on a port in use fails to bind instead of sharing the port.
    http_->set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One request per connection: a worker waiting on an idle kept-alive connection would hold up
    // `stop` for the whole keep-alive time-out.
    http_->set_keep_alive_max_count(1);
    installRoutes();
    int bound = -1;
    if (port == 0) {
        bound = http_->bind_to_any_port("127.0.0.1");
    } else if (http_->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    // Both ways of binding leave a value of 0 or less on failure. Dropping http_ here lets the
    // caller try again with another port.
    if (bound <= 0) {
        http_.reset();
        return false;
    }
    port_ = bound;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An earlier stop left this true, which would make every hold and delay return at once.
        stopping_ = false;
    }
    // The socket already listens, so connections queue up until the loop below accepts them.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, ended] {
        http_->listen_after_bind();
        *ended = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until the loop runs, so that a true result means requests are served. The shared flag
    // ends the wait early if the loop has already returned, and the deadline bounds it at five
    // seconds.
    while (!http_->is_running() && !*ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!http_->is_running()) {
        stop();
        return false;
    }
    return true;
}

// The flag is set and the waiters woken before the HTTP server stops, because the join would
// otherwise wait on workers still blocked in a hold or delay. A second call finds no server and no
// joinable thread and does no harm.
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

// Finds the rule for one request and uses up one of its turns. A rule for the named operation
// comes before the "*" rule, and with neither a default Rule is returned.
Server::Rule Server::takeRule(const std::string& op) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& key : {op, std::string("*")}) {
        auto it = rules_.find(key);
        if (it == rules_.end()) continue;
        Rule r = it->second;
        const bool waits = r.action == Action::Hold || r.action == Action::Delay;
        if (waits && waiting_ >= kMaxWaiting) {
            // Past the bound the request is refused and the rule stays as it was.
            Rule refused;
            refused.refused = true;
            return refused;
        }
        // The place is taken under the same lock as the check above, so two requests cannot both
        // claim the last one. delayReply or endHold gives it back.
        if (waits) ++waiting_;
        // A rule with count 2 goes to 1, then to 0 and is erased; a negative count never goes down
        // and stays until replaced or removed. The copy r was taken first because the erase
        // destroys the entry.
        if (it->second.remaining > 0 && --it->second.remaining == 0) rules_.erase(it);
        return r;
    }
    return Rule{};
}

void Server::delayReply(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only stopping cuts the delay short; a wake-up meant for held replies finds the predicate
    // false and the wait goes on.
    released_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    --waiting_;
}

// Tickets tell apart several held replies of the same operation, and appending keeps the queue
// oldest first, the order in which release lets them go.
uint64_t Server::enqueueHold(const std::string& op) {
    std::lock_guard<std::mutex> lock(mutex_);
    uint64_t ticket = nextHoldTicket_++;
    holdQueue_.emplace_back(op, ticket);
    return ticket;
}

void Server::awaitRelease(uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A release may come before this wait begins. Its ticket stays in releasedTickets_ until
    // endHold, so the predicate is true at once and the wake-up is not lost.
    released_.wait(lock, [&] {
        return stopping_ ||
               std::find(releasedTickets_.begin(), releasedTickets_.end(), ticket) != releasedTickets_.end();
    });
    endHold(ticket);
}

void Server::forgetHold(uint64_t ticket) {
    std::lock_guard<std::mutex> lock(mutex_);
    endHold(ticket);
}

// The caller must hold mutex_, which cannot be locked twice by one thread. The ticket may be in
// either list: release moves it to the released ones, while a stop or a departed client leaves it
// queued. It must run once per ticket, as each run lowers the waiting count.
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
    // Replaces whatever rule the operation had, also one of another kind; replies already held are
    // not affected.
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

// An empty op means all operations. A negative count lets go every matching reply and also removes
// the hold rules, so later requests pass; a positive count frees that many and leaves the rules in
// force.
void Server::release(const std::string& op, int count) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (count < 0) {
            if (op.empty()) {
                for (auto it = rules_.begin(); it != rules_.end();) {
                    it = it->second.action == Action::Hold ? rules_.erase(it) : std::next(it);
                }
            } else if (auto it = rules_.find(op); it != rules_.end() && it->second.action == Action::Hold) {
                rules_.erase(it);
            }
        }
        int left = count;
        // The oldest go first: with count 2 and op A, a queue of A, B, A, A loses its first and
        // third entries. A negative left never reaches 0, so the loop runs to the end.
        for (auto it = holdQueue_.begin(); it != holdQueue_.end() && left != 0;) {
            if (op.empty() || it->first == op) {
                releasedTickets_.push_back(it->second);
                it = holdQueue_.erase(it);
                if (left > 0) --left;
            } else {
                ++it;
            }
        }
    }
    // All waiters share one condition variable, so all are woken and each looks for its own
    // ticket.
    released_.notify_all();
}

void Server::clearRules() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only future requests are affected; replies already held wait on for a release.
    rules_.clear();
}

std::size_t Server::heldCount(const std::string& op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A reply leaves this count as soon as release picks it, which can be before its body has been
    // sent.
    return static_cast<std::size_t>(std::count_if(holdQueue_.begin(), holdQueue_.end(),
                                                  [&](const auto& h) { return op.empty() || h.first == op; }));
}

std::vector<RequestRecord> Server::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can walk it without the lock while new requests are being
    // logged.
    return log_;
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

// Checks the parameters, then calls the matching method or the Service. status is written only on
// a refusal and may be null, so the caller sets its own default.
Reply Server::control(const Params& p, int* status) {
    auto get = [&](const char* k) -> std::string {
        auto it = p.find(k);
        return it == p.end() ? "" : it->second;
    };
    // A whole number, digits only (a leading "-" for none), in int range; nothing otherwise.
    auto number = [&](const char* k) -> std::optional<int> {
        const std::string v = get(k);
        const size_t digits = v.size() - (v.rfind('-', 0) == 0 ? 1 : 0);
        // Nine digits at most keep the value below the int limit of 2147483647, so stoi cannot
        // overflow. For "-12" the check covers the two digits from index 1; a lone "-" has none
        // and gives nothing.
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
    const bool rule = action == "hold" || action == "delay" || action == "drop";
    if (rule && op.empty()) return refuse("The " + action + " control needs op=NAME.");
    // An unreadable count becomes 0 here and is refused just like a real 0 or a negative one.
    if (hasCount && (rule || action == "release") && number("count").value_or(0) < 1) {
        return refuse("count must be a whole number of 1 or more.");
    }
    // Without a count the value is -1, which means no limit for a rule and everything for a
    // release.
    const int count = hasCount ? number("count").value_or(-1) : -1;
    // The player ids of the actions that act as another player would.
    const char* idKeys = action == "invite" || action == "notify" ? "userid" : action == "befriend" ? "from" : nullptr;
    // Once this loop has passed, the ids needed by invite, befriend and notify are known to be
    // numbers, so the branches below may dereference them. Null keys stand for ids the action does
    // not need.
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
    } else if (action == "release") {
        release(op, count);
    } else if (action == "clear") {
        clearRules();
    } else if (action == "invite") {
        // A missing category counts as 0, but one that is present and unreadable is refused rather
        // than replaced.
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
        // Set after sendReply, which has just put 200 there.
        res.status = status;
    });
    http_->Get("/__log", [this](const httplib::Request&, httplib::Response& res) {
        Reply r;
        for (const auto& rec : requests()) {
            std::string query;
            for (const auto& [k, v] : rec.params) {
                if (!query.empty()) query += '&';
                // The value "null" is shown as it is even under a secret key; other values of such
                // keys, also empty ones, become three asterisks.
                query += k + "=" + (isSecretKey(k) && v != "null" ? std::string("***") : v);
            }
            r.row({{"Operation", rec.operation}, {"Path", rec.path}, {"Query", query}});
        }
        sendReply(res, r);
    });
    // The pattern admits letters, digits and underscores before ".png", so a name with a slash
    // does not match this route.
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
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Logged before the rule is looked up, so refused, held and dropped requests appear
            // too.
            log_.push_back(rec);
        }
        Rule rule = takeRule(rec.operation);
        if (rule.refused) {
            // Refused before it is carried out, so the game state stays as it was.
            sendReply(res, Reply::error("The stand-in already holds or delays " + std::to_string(kMaxWaiting) +
                                        " replies; release some (/__control?action=release) first."));
            res.status = 503;
            return;
        }
        // The operation is carried out before any hold, delay or drop, so the game state changes
        // even when the client gets its reply late or never.
        Reply reply = service_->handle(rec.operation, toParams(rec.params), baseURL());
        if (rule.action == Action::Hold) {
            // The status line and headers go out at once, saying the reply is held; the body
            // follows when it is let go. A client on virtual time thus knows not to wait for it.
            const uint64_t ticket = enqueueHold(rec.operation);
            auto body = std::make_shared<std::string>(reply.toXML());
            res.status = 200;
            res.set_header("X-Reply-Held", "until released");
            // The body and this flag are shared because both callbacks run after the handler has
            // returned. The flag makes sure the waiting place is given back by one of them, not by
            // both.
            auto awaited = std::make_shared<bool>(false);
            res.set_content_provider(
                body->size(), "application/xml; charset=utf-8",
                [this, ticket, body, awaited](size_t offset, size_t, httplib::DataSink& sink) {
                    if (!*awaited) {
                        awaitRelease(ticket);
                        *awaited = true;
                    }
                    sink.write(body->data() + offset, body->size() - offset);
                    return true;
                },
                // A client gone before the body was asked for gives its place up.
                [this, ticket, awaited](bool) {
                    if (!*awaited) forgetHold(ticket);
                });
            return;
        }
        if (rule.action == Action::Delay) {
            // Blocks this worker for the delay and then falls through to the ordinary reply below.
            delayReply(rule.ms);
        } else if (rule.action == Action::Drop) {
            // The status line and headers go out, then the connection ends before the body.
            res.status = 200;
            // The headers promise 64 bytes, but the provider writes none and returns false, which
            // ends the connection, so the client sees a body cut short.
            res.set_content_provider(
                64, "application/xml; charset=utf-8",
                [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        sendReply(res, reply);
    });
}

} // namespace standin
