// The stand-in service's fixture reader: any text is read, or refused with a reason.
#include "FuzzInput.h"
#include "standin/Service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::Service service;
    std::string error;
    const bool ok = service.loadFixtureText(std::string(reinterpret_cast<const char*>(data), size), &error);
    FUZZ_CHECK(ok == error.empty());
    return 0;
}
