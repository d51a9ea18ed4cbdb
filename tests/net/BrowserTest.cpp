/*
 * Checks that Browser::load hands http and https links to the URL opener unchanged, and refuses
 * the other links tried with one log line apiece. The fixture installs an opener that records each
 * link in a vector, so both tests can compare what was opened with what was logged.
 */
#include "dravik/network/Browser.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/UrlOpener.h"
#include <gtest/gtest.h>

using dravik::network::Browser;
using platform::core::Log;
using platform::core::UrlOpener;

namespace {
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::capture(true);
        UrlOpener::setOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override { platform::core::Reset::all(); }
    std::vector<std::string> opened;
};
} // namespace

TEST_F(BrowserTest, OpensWebLinks) {
    const std::vector<std::string> links{"http://example.org/terms", "https://example.org/privacy?x=1",
                                         "HTTPS://Example.org/Ad"};
    for (const auto& l : links) Browser::load(l);
    EXPECT_EQ(opened, links);
    EXPECT_TRUE(Log::captured().empty());
}

TEST_F(BrowserTest, RefusesEveryOtherSchemeWithADebugLine) {
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "ftp://example.org/",
                             "zorp://settings",    "",                    "example.org",  "http:/one-slash",
                             " https://x.org/"};
    for (const char* l : refused) {
        // Clearing before each link ties the count of 1 to that link alone; lines of earlier links
        // would otherwise add up.
        Log::clearCaptured();
        Browser::load(l);
        EXPECT_EQ(Log::captured().size(), 1u) << l;
        EXPECT_TRUE(Log::capturedContains("only http and https links are opened")) << l;
    }
    EXPECT_TRUE(opened.empty());
}
