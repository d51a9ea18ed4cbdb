// The stand-in's --state file reader: any text is read, or refused with a reason; what it read
// is written out again and reads back the same.
#include "FuzzInput.h"
#include "standin/Service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::Service service;
    std::string error;
    const bool ok = service.restorePlayers(std::string(reinterpret_cast<const char*>(data), size), &error);
    FUZZ_CHECK(ok == error.empty());
    if (!ok) return 0;
    const std::string saved = service.savedPlayers();
    standin::Service again;
    FUZZ_CHECK(again.restorePlayers(saved, &error));
    FUZZ_CHECK(again.savedPlayers() == saved);
    return 0;
}
