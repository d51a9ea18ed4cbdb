// The date text of event creation and the service's address setting.
#include "service/ServiceTestSupport.h"
#include "tools/Encrypt.h"
#include <gtest/gtest.h>
#include <regex>

using namespace servicetest;

namespace {

// Here expected serves two purposes, and fails tells which: the formatted date, or the exact
// message of the DateError.
struct DateCase {
    int year, month, day, hour, minute, second, ms;
    const char* expected; // the text, or the error's text
    bool fails;
};

// In the carry row 1500 ms leaves 500 and adds a second, 62 s leaves 2 and adds a minute, 62
// minutes leave 2 and add an hour, and 26 hours leave 2 and add a day, giving the 11th at
// 02:02:02.500. Months carry into years, so month 25 is January two years on. A day past the end
// of its month throws, even when a single millisecond pushed it there. Years are padded to four
// digits, and a fifth digit is an error.
TEST(SqlDateTest, FieldsCarryPadAndFail) {
    const std::vector<DateCase> cases = {
        {2016, 5, 20, 14, 3, 7, 45, "2016-05-20 14:03:07.045", false},
        {2016, 12, 31, 23, 59, 59, 999, "2016-12-31 23:59:59.999", false},
        {2016, 1, 31, 23, 59, 59, 1000, "dayOfMonth has not yet been idiot-proofed.", true},
        {2016, 13, 5, 0, 0, 0, 0, "2017-01-05 00:00:00.000", false},      // month 13 is January of next year
        {2016, 25, 5, 0, 0, 0, 0, "2018-01-05 00:00:00.000", false},
        {2016, 3, 10, 25, 61, 61, 1500, "2016-03-11 02:02:02.500", false}, // everything carries upward
        {2016, 3, 31, 24, 0, 0, 0, "dayOfMonth has not yet been idiot-proofed.", true}, // days never carry into months
        {2016, 3, 32, 0, 0, 0, 0, "dayOfMonth has not yet been idiot-proofed.", true},
        {10000, 1, 1, 0, 0, 0, 0, "Field has too many digits: 10000", true},
        {999, 1, 1, 0, 0, 0, 0, "0999-01-01 00:00:00.000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.fails) {
            try {
                Database::sqlDate(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms);
                // Reached only when nothing was thrown. An exception of another type is not caught
                // here and fails the test as well.
                ADD_FAILURE() << "no error";
            } catch (const Database::DateError& e) {
                EXPECT_STREQ(e.what(), c.expected);
            }
        } else {
            EXPECT_EQ(Database::sqlDate(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms), c.expected);
        }
    }
}

TEST(SqlDateTest, MissingFieldsTakeNow) {
    const std::regex form(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})");
    // The whole text must match, so extra characters before or after the date fail too.
    EXPECT_TRUE(std::regex_match(Database::sqlDate(), form));
    // Given fields stay; year, month and day count as missing at 0, the others only below 0.
    std::string s = Database::sqlDate(0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(std::regex_match(s, form));
    // Position 11 is just after the ten date characters and the space. Zeros here are real times,
    // not missing fields.
    EXPECT_EQ(s.substr(11), "00:00:00.000");
    // Only the date is compared, because the time fields were left out and come from the clock.
    EXPECT_EQ(Database::sqlDate(2020, 2, 3).substr(0, 10), "2020-02-03");
}

// For refused input the address field is ignored, and the shipped default is expected instead.
struct AddressCase {
    const char* given;
    bool accepted;
    const char* address; // the address afterwards
};

// A bare host gets https, the scheme is matched in any letter case and a trailing slash is
// dropped. Paths, user names, queries, spaces and ports above 65535 are refused. Loopback is
// judged on a complete, valid numeric address, so a host name that merely begins like one does not
// qualify for plain http.
TEST(ServiceAddressTest, HttpsForRealHostsPlainHttpOnlyOnLoopback) {
    const std::string shipped = "https://" + Database::DEFAULT_SERVICE_HOST;
    const std::vector<AddressCase> cases = {
        {"services.example.net", true, "https://services.example.net"},
        {"services.example.net:8443", true, "https://services.example.net:8443"},
        {"https://services.example.net/", true, "https://services.example.net"},
        {"HTTPS://services.example.net", true, "https://services.example.net"},
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080"},
        {"http://localhost:8080/", true, "http://localhost:8080"},
        {"http://[::1]:8080", true, "http://[::1]:8080"},
        {"http://services.example.net", false, ""},   // no plain http to a real host
        {"http://127.0.0.2:8080", true, "http://127.0.0.2:8080"}, // all of 127.0.0.0/8 is loopback
        {"http://127.255.255.254", true, "http://127.255.255.254"},
        {"http://128.0.0.1:8080", false, ""},
        {"http://127.0.0.256:8080", false, ""},
        {"http://127.1:8080", false, ""},
        {"http://127.0.0.1.example.net", false, ""},
        {"ftp://services.example.net", false, ""},
        {"https://services.example.net/Services/Vorlap.svc/", false, ""},
        {"https://user@services.example.net", false, ""},
        {"https://services.example.net?x=1", false, ""},
        {"services example net", false, ""},
        {"https://services.example.net:99999", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Every case starts from the shipped address. Without this, a refused case would show the
        // address accepted before it.
        platform::core::Reset::all();
        EXPECT_EQ(Database::setServiceAddress(c.given), c.accepted);
        EXPECT_EQ(Database::serviceAddress(), c.accepted ? std::string(c.address) : shipped);
    }
    platform::core::Reset::all();
    // The service path is appended to whatever address is set, here the default again after the
    // reset.
    EXPECT_EQ(Database::SERVER_URL(), shipped + "/Services/Vorlap.svc/");
}

TEST(EncryptTest, TheCredentialPassesUnchanged) {
    EXPECT_EQ(tools::Encrypt::password("abc 123"), "abc 123");
    // An absent value must stay absent and not turn into an empty text.
    EXPECT_TRUE(tools::Encrypt::password(Value()).isAbsent());
}

} // namespace
