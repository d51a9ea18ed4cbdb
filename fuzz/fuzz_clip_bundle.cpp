// The layout bundle reader. An input that begins with "PK" goes to it as the archive itself; any
// other is split into parts, packed as an archive (the first part as the manifest, the others as
// images "0.png", "1.png" and so on), so that the manifest's reading is reached too.
#include "FuzzInput.h"
#include "platform/assets/ClipBundle.h"
#include <zlib.h>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip archive of uncompressed entries.
std::vector<uint8_t> storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<uint8_t> out, central;
    for (const auto& entry : entries) {
        const std::string& name = entry.first;
        const std::string& bytes = entry.second;
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        const uint32_t n = static_cast<uint32_t>(bytes.size());
        auto header = [&](std::vector<uint8_t>& to, bool inCentral) {
            put32(to, inCentral ? 0x02014b50 : 0x04034b50);
            if (inCentral) put16(to, 20);
            put16(to, 20);
            put16(to, 0); // flags
            put16(to, 0); // stored
            put16(to, 0);
            put16(to, 0); // time, date
            put32(to, crc);
            put32(to, n);
            put32(to, n);
            put16(to, static_cast<uint32_t>(name.size()));
            put16(to, 0); // extra
            if (inCentral) {
                put16(to, 0); // comment
                put16(to, 0); // disk
                put16(to, 0); // internal attributes
                put32(to, 0); // external attributes
                put32(to, offset);
            }
            to.insert(to.end(), name.begin(), name.end());
        };
        header(out, false);
        out.insert(out.end(), bytes.begin(), bytes.end());
        header(central, true);
    }
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> archive;
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
        archive.assign(data, data + size);
    } else {
        auto pieces = fuzz::parts(data, size);
        std::vector<std::pair<std::string, std::string>> entries;
        entries.emplace_back(platform::assets::ClipBundle::kManifest, pieces[0]);
        for (size_t i = 1; i < pieces.size(); ++i) entries.emplace_back(std::to_string(i - 1) + ".png", pieces[i]);
        archive = storedZip(entries);
    }
    std::string error;
    auto bundle = platform::assets::ClipBundle::fromZip(archive, &error);
    FUZZ_CHECK(bundle || !error.empty());
    if (!bundle) return 0;
    for (const auto& library : bundle->libraries()) {
        for (const auto& name : bundle->clipNames(library)) {
            const auto* clip = bundle->clip(library, name);
            FUZZ_CHECK(clip && !clip->frames.empty() && clip->fps > 0);
            for (const auto& frame : clip->frames) FUZZ_CHECK(frame.texture && frame.duration >= 1);
            FUZZ_CHECK(bundle->createClip(library, name));
        }
    }
    return 0;
}
