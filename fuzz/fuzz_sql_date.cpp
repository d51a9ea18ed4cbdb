// The service's date text for any seven fields: a text of the fixed form, or one of its two errors.
#include "FuzzInput.h"
#include "architecture/Database.h"
#include <cstring>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int f[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::memcpy(f, data, std::min(size, sizeof f));
    // Fields left to the clock (0 or below for the date, below 0 for the time) are allowed: the
    // form of the text does not depend on what time it is.
    std::string text;
    try {
        text = architecture::Database::sqlDate(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    } catch (const std::exception& e) {
        const std::string why = e.what();
        FUZZ_CHECK(why == "dayOfMonth has not yet been idiot-proofed." || why.rfind("Field has too many digits: ", 0) == 0);
        return 0;
    }
    // yyyy-mm-dd hh:mm:ss.mmm
    FUZZ_CHECK(text.size() == 23);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 4 || i == 7) FUZZ_CHECK(c == '-');
        else if (i == 10) FUZZ_CHECK(c == ' ');
        else if (i == 13 || i == 16) FUZZ_CHECK(c == ':');
        else if (i == 19) FUZZ_CHECK(c == '.');
        else FUZZ_CHECK(c >= '0' && c <= '9');
    }
    return 0;
}
