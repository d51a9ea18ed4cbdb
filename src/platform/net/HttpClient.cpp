#include "platform/net/HttpClient.h"
#include "platform/core/Runtime.h"
#include "platform/net/Loopback.h"
#include <cctype>
#include <curl/curl.h>
#include <algorithm>
#include <map>
#include <memory>

namespace platform::net {

struct HttpClient::Transfer {
    Handle handle = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {0};
    Completion done;
    bool loopback = false; // to a host on this machine
    bool held = false;     // its server said it holds the reply on purpose
    bool stalled = false;  // ... and that it has stalled it ("X-Reply-Held: stalled")
    // The game's clock when its last header line came (seconds). The idle time of a stalled
    // reply counts from there: bytes of its body that trickle in later come at a virtual time
    // that depends on the machine's speed, so they do not count.
    double lastActivity = 0;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    Handle nextHandle = 1;
    long connectTimeoutMs = kConnectTimeoutMs;
    long transferTimeoutMs = kTransferTimeoutMs;
    long idleTimeoutMs = kIdleTimeoutMs;
    std::map<Handle, std::unique_ptr<Transfer>> running;
    // Transfers that ended and wait for their completion to run in poll.
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> finished;
    bool settleEachPoll = false;
    // Loopback transfers of a settling run, started one at a time in the order they were asked
    // for, so that a local server sees them in that order whatever the machine's load.
    std::vector<std::unique_ptr<Transfer>> queued;
    // Transfers that could not be set up; their failure is reported in the next poll.
    std::vector<std::pair<Handle, Completion>> unstartable;
};

namespace {
const std::string& tooLargeText() {
    static const std::string text =
        "the reply is larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
    return text;
}

std::string idleText(long idleMs) {
    return "the transfer received nothing for " + std::to_string(idleMs) + " ms of the game's clock";
}

double clockNow() { return platform::core::Runtime::get().now(); }
} // namespace

// Keeps the body up to the bound; past it, taking nothing makes libcurl end the transfer.
size_t HttpClient::writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > kMaxBodyBytes - t->body.size()) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    // A held reply whose body comes has been let go: the rest is on its way, and settling waits
    // for it. A stalled one sends its first bytes and then falls silent: it stays held.
    if (!t->stalled) t->held = false;
    return n;
}

// The header a server sends, ahead of the body, on a reply it holds back on purpose.
size_t HttpClient::readHeader(char* data, size_t size, size_t count, void* transfer) {
    static const std::string held = "x-reply-held:";
    const size_t n = size * count;
    static_cast<Transfer*>(transfer)->lastActivity = clockNow();
    if (n >= held.size()) {
        std::string name(data, held.size());
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == held) {
            auto* t = static_cast<Transfer*>(transfer);
            t->held = true;
            t->stalled = std::string(data + held.size(), n - held.size()).find("stalled") != std::string::npos;
        }
    }
    return n;
}

HttpClient::State& HttpClient::state() {
    static State s;
    return s;
}

HttpClient& HttpClient::get() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : impl_(new Impl) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    state().constructed = true;
    platform::core::Runtime::get().addFrameWork(platform::core::Phase::Network,
                                                [](double) { HttpClient::get().poll(); });
}

HttpClient::~HttpClient() {
    abortAll();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    delete impl_;
    state().constructed = false;
}

HttpClient::Handle HttpClient::fetch(const std::string& url, const std::vector<Header>& headers,
                                   Completion done) {
    const Handle handle = impl_->nextHandle++;
    auto t = std::make_unique<Transfer>();
    t->handle = handle;
    t->done = std::move(done);
    t->loopback = isLoopbackUrl(url);
    t->easy = curl_easy_init();
    bool ok = t->easy != nullptr && impl_->multi != nullptr;
    if (ok) {
        for (const auto& [name, value] : headers) {
            std::string line = name + ": " + value;
            curl_slist* next = curl_slist_append(t->headers, line.c_str());
            if (!next) {
                ok = false;
                break;
            }
            t->headers = next;
        }
    }
    if (ok) {
        CURL* e = t->easy;
        ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes)) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, readHeader) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get()) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, impl_->connectTimeoutMs) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, impl_->transferTimeoutMs) == CURLE_OK &&
             // Below 1 byte/s for the idle time, in whole seconds (at least one).
             curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, impl_->idleTimeoutMs / 1000)) == CURLE_OK;
    }
    if (!ok) {
        impl_->unstartable.emplace_back(handle, std::move(t->done));
        return handle;
    }
    if (t->loopback && settling())
        impl_->queued.push_back(std::move(t));
    else
        start(std::move(t));
    return handle;
}

bool HttpClient::settling() const {
    return impl_->settleEachPoll && platform::core::Runtime::get().isVirtual();
}

void HttpClient::start(std::unique_ptr<Transfer> t) {
    if (curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        impl_->unstartable.emplace_back(t->handle, std::move(t->done));
        return;
    }
    const Handle handle = t->handle;
    t->lastActivity = clockNow();
    impl_->running.emplace(handle, std::move(t));
}

void HttpClient::startQueued() {
    std::vector<std::unique_ptr<Transfer>> queued;
    queued.swap(impl_->queued);
    for (auto& t : queued) start(std::move(t));
}

std::size_t HttpClient::pending() const {
    return impl_->queued.size() + impl_->running.size() + impl_->unstartable.size() + impl_->finished.size();
}

void HttpClient::collect() {
    if (impl_->running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        const CURLcode result = msg->data.result;
        curl_multi_remove_handle(impl_->multi, msg->easy_handle);
        if (!raw) continue;
        auto it = impl_->running.find(raw->handle);
        if (it == impl_->running.end()) continue;
        HttpResponse r;
        r.failed = result != CURLE_OK;
        if (r.failed) r.error = raw->errorText[0] ? raw->errorText : curl_easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT && raw->errorText[0] == 0) r.error = "the transfer timed out";
        if (raw->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            r.failed = true;
            r.error = tooLargeText();
            raw->body.clear();
        }
        curl_easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(raw->body);
        impl_->finished.emplace_back(std::move(it->second), std::move(r));
        impl_->running.erase(it);
    }
}

void HttpClient::expireStalled() {
    const double now = clockNow();
    for (auto it = impl_->running.begin(); it != impl_->running.end();) {
        Transfer& t = *it->second;
        if (!t.loopback || !t.stalled || (now - t.lastActivity) * 1000.0 < impl_->idleTimeoutMs) {
            ++it;
            continue;
        }
        curl_multi_remove_handle(impl_->multi, t.easy);
        HttpResponse r;
        r.failed = true;
        r.error = idleText(impl_->idleTimeoutMs);
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        impl_->finished.emplace_back(std::move(it->second), std::move(r));
        it = impl_->running.erase(it);
    }
}

void HttpClient::poll() {
    if (settling())
        settleLoopback();
    else
        startQueued();
    collect();
    if (settling()) expireStalled();
    std::vector<std::pair<Handle, Completion>> failedSetup;
    failedSetup.swap(impl_->unstartable);
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> finished;
    finished.swap(impl_->finished);
    // Replies that ended together are handed on in the order they were asked for, not in the
    // order the network happened to finish them.
    std::stable_sort(finished.begin(), finished.end(),
                     [](const auto& a, const auto& b) { return a.first->handle < b.first->handle; });

    // Completions run last: they may start new transfers.
    for (auto& [handle, done] : failedSetup) {
        HttpResponse r;
        r.failed = true;
        r.error = "the transfer could not be set up";
        if (done) done(handle, r);
    }
    for (auto& [t, r] : finished)
        if (t->done) t->done(t->handle, r);
}

void HttpClient::settleLoopback() {
    auto onItsWay = [this] {
        for (const auto& [handle, t] : impl_->running)
            if (t->loopback && !t->held) return true;
        return false;
    };
    // Queued transfers start one by one, each once the one before has ended or is held. Each
    // transfer ends by itself at the latest at its time-out, so this loop ends too.
    std::size_t next = 0;
    for (collect();; collect()) {
        if (onItsWay()) {
            curl_multi_poll(impl_->multi, nullptr, 0, 100, nullptr);
        } else if (next < impl_->queued.size()) {
            start(std::move(impl_->queued[next++]));
        } else {
            break;
        }
    }
    impl_->queued.clear();
}

void HttpClient::setSettleLoopback(bool on) { impl_->settleEachPoll = on; }

void HttpClient::wait(int milliseconds) {
    if (impl_->running.empty() || milliseconds <= 0) return;
    curl_multi_poll(impl_->multi, nullptr, 0, milliseconds, nullptr);
}

void HttpClient::setTimeouts(long connectMs, long transferMs, long idleMs) {
    impl_->connectTimeoutMs = connectMs;
    impl_->transferTimeoutMs = transferMs;
    impl_->idleTimeoutMs = idleMs;
}

void HttpClient::abortAll() {
    for (auto& [handle, t] : impl_->running)
        if (impl_->multi && t->easy) curl_multi_remove_handle(impl_->multi, t->easy);
    impl_->running.clear();
    impl_->queued.clear();
    impl_->unstartable.clear();
    impl_->finished.clear();
}

std::string HttpClient::formEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
            c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}


void HttpClient::reset() {
    if (!state().constructed) return;
    HttpClient::get().abortAll();
    HttpClient::get().setTimeouts(HttpClient::kConnectTimeoutMs, HttpClient::kTransferTimeoutMs);
    HttpClient::get().setSettleLoopback(false);
}
} // namespace platform::net
