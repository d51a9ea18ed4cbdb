/*
 * Registers the device for push messages and hands the application the text carried by a
 * notification or link that opened it. Two paths run side by side: the channel made by init sends
 * its reports to onReport, which only logs them, while invocations go through onInvoke, which
 * picks out the text, and hand, which passes it to the onNotification setting. State holds the
 * channel and the invocation listener's handle across repeated calls of init.
 */
#include "dravik/utilities/extensions/PushNotification.h"
#include "platform/core/Log.h"
#include "platform/extensions/Invocation.h"
#include "platform/extensions/PushExtension.h"
#include <cstring>
#include <memory>

namespace dravik::utilities::extensions {

using platform::core::Log;
using platform::extensions::Invocation;
using platform::extensions::PushChannel;
using platform::extensions::PushExtension;
using platform::extensions::PushReport;

namespace {
struct State {
    std::shared_ptr<PushChannel> instance;
    // 0 means that no listener has been added yet.
    int invocationHandle = 0;
};
State& state() {
    static State s;
    return s;
}

void onReport(const PushReport& report) {
    switch (report.kind) {
    case PushReport::Kind::Registered:
        Log::debugLine("PushNotification onRegistered: " + report.value);
        break;
    case PushReport::Kind::Unregistered:
        Log::debugLine("PushNotification onUnregistered: " + report.value);
        break;
    case PushReport::Kind::Error:
        Log::debugLine("PushNotification onError: " + report.value);
        break;
    case PushReport::Kind::Message:
        Log::debugLine("PushNotification onMessage: " + report.value);
        break;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Reads "%XY" at i; -1 when there is none.
int escapeAt(const std::string& s, size_t i) {
    // Two characters must follow the percent sign, so "%4" at the end of the text is malformed.
    // For "%C3" the result is 12 * 16 + 3 = 195.
    if (i + 2 >= s.size() || s[i] != '%') return -1;
    int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return -1;
    return hi * 16 + lo;
}
// Undoes the escape sequences of a URI as a whole: a sequence that stands for a character with a
// meaning in URI syntax (; / ? : @ & = + $ , #) stays as it is. A malformed sequence, or bytes
// that do not form UTF-8, give nothing.
std::optional<std::string> decodeURI(const std::string& text) {
    static const char* kReserved = ";/?:@&=+$,#";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        int b = escapeAt(text, i);
        if (b < 0) return std::nullopt;
        if (b < 0x80) {
            // strchr also matches the terminating zero of the list, so b is tested for 0 first;
            // "%00" becomes a zero byte. "%20" turns into a space, while "%2F" stays as three
            // characters.
            if (b != 0 && std::strchr(kReserved, b)) out.append(text, i, 3);
            else out += static_cast<char>(b);
            i += 3;
            continue;
        }
        // The lead byte of a UTF-8 sequence: its continuation bytes must be escaped too.
        int extra;
        // The smallest code point that needs this many bytes. It rejects longer spellings of
        // shorter characters: "%C0%AF" gives 0x2F, which is below 0x80.
        unsigned minimum;
        if ((b & 0xE0) == 0xC0) { extra = 1; minimum = 0x80; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; minimum = 0x800; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; minimum = 0x10000; }
        else return std::nullopt;
        // For "%E2%82%AC" the mask is 0x0F and leaves 2; the next bytes make it 0x82 and then
        // 0x20AC. The three decoded bytes are appended, and i moves on by nine characters.
        unsigned cp = static_cast<unsigned>(b) & (0x3Fu >> extra);
        std::string bytes(1, static_cast<char>(b));
        size_t j = i + 3;
        for (int k = 0; k < extra; ++k, j += 3) {
            int c = escapeAt(text, j);
            if (c < 0 || (c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (static_cast<unsigned>(c) & 0x3F);
            bytes += static_cast<char>(c);
        }
        // Besides overlong forms, this refuses values past the end of Unicode and the surrogate
        // range, which UTF-8 may not encode.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out += bytes;
        i = j;
    }
    return out;
}

void hand(const std::string& text) {
    auto handler = PushNotification::settings().onNotification; // copy: the handler may replace itself
    if (handler) handler(text);
}

void onInvoke(const Invocation::Arguments& arguments) {
    // Only the first argument is looked at, and an invocation without arguments isn't logged
    // either.
    if (arguments.empty()) return;
    Log::debugLine("The app has been run by clicking on the notification");
    const auto& first = arguments.front();
    if (first.is_object()) {
        // A notification payload; one without "aps" hands nothing.
        if (!first.contains("aps")) return;
        std::string info;
        auto it = first.find("gcm.notification.info");
        // A value that isn't a string is handed over as its JSON text, so the number 5 gives "info
        // = 5". With the key missing or null, the handler still gets "info = " with nothing after
        // it.
        if (it != first.end() && !it->is_null()) info = it->is_string() ? it->get<std::string>() : it->dump();
        hand("info = " + info);
    } else if (first.is_string()) {
        // A link that opened the application: what follows the scheme's "://".
        const auto& link = first.get_ref<const std::string&>();
        auto at = link.find("://");
        if (at == std::string::npos) return;
        auto decoded = decodeURI(link.substr(at + 3));
        if (decoded) hand(*decoded);
    }
}
} // namespace

PushNotification::Settings& PushNotification::settings() {
    static Settings s;
    return s;
}

void PushNotification::reset() {
    state() = State{};
    settings() = {};
}

void PushNotification::init(const std::optional<std::string>& androidSenderID,
                            const std::optional<std::string>& iosSenderID) {
    auto extension = PushExtension::current();
    // The sandbox choice is made before the channel is created, and only on iOS; elsewhere the
    // extension's setting is left alone. An empty isDebug function counts as not debugging.
    if (settings().isIOS && settings().isIOS()) extension->setSandbox(settings().isDebug && settings().isDebug());

    auto& s = state();
    // A second start replaces the registration; the old channel reports no more.
    if (s.instance) s.instance->onReport = nullptr;
    s.instance = extension->create(androidSenderID, iosSenderID);
    // Without a channel, started() is false and this call adds no invocation listener.
    if (!s.instance) return;
    // The report handler is set before registering, so a result reported during registerDevice is
    // logged too.
    s.instance->onReport = onReport;
    s.instance->registerDevice();

    // The listener is added once and kept when init runs again; a second one would hand the same
    // notification over twice.
    if (s.invocationHandle == 0) s.invocationHandle = Invocation::addListener(onInvoke);
}

bool PushNotification::isSandbox() { return PushExtension::current()->sandbox(); }
// On iOS the next init overwrites this value with the debug check's result.
void PushNotification::setIsSandbox(bool on) { PushExtension::current()->setSandbox(on); }
int PushNotification::iosBadge() { return PushExtension::current()->badge(); }
void PushNotification::setIosBadge(int value) { PushExtension::current()->setBadge(value); }
void PushNotification::cancel(int id) { PushExtension::current()->cancel(id); }
bool PushNotification::started() { return state().instance != nullptr; }

} // namespace dravik::utilities::extensions
