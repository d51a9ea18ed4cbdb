/*
 * Hands a link to the platform's opener and keeps no state.
 */
#include "dravik/network/Browser.h"
#include "platform/core/UrlOpener.h"

namespace dravik::network {

void Browser::load(const std::string& url) { platform::core::UrlOpener::open(url); }

} // namespace dravik::network
