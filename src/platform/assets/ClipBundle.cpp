/*
 * Reads a zip archive of animation clips into memory and builds movie clips from it. fromZip opens
 * the archive, parses its XML manifest and walks libraries, clips and frames, getting the images
 * through readEntry. An error on the way abandons the whole bundle, so the caller never gets a
 * partly filled one. The archive is closed when fromZip returns; clip, createClip and the name
 * lists work from libraries_ alone.
 */
#include "platform/assets/ClipBundle.h"
#include "platform/display/MovieClip.h"
#include "platform/xml/XMLNode.h"
#include <zip.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace platform::assets {

namespace {

struct Archive {
    // Closed by the destructor on each way out of fromZip, failures included. zip_discard writes
    // nothing and also releases the source the archive took over.
    zip_t* za = nullptr;
    ~Archive() {
        if (za) zip_discard(za);
    }
};

// One entry's bytes; nullopt with `why` set when it cannot be read.
std::optional<std::vector<uint8_t>> readEntry(zip_t* za, const std::string& name, std::string& why) {
    zip_int64_t index = zip_name_locate(za, name.c_str(), 0);
    if (index < 0) {
        why = "no entry \"" + name + "\"";
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known up front: it is held against the limit before memory is allocated,
    // and later against the number of bytes read.
    if (zip_stat_index(za, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        why = "entry \"" + name + "\" cannot be read";
        return std::nullopt;
    }
    if (st.size > ClipBundle::kMaxEntryBytes) {
        why = "entry \"" + name + "\" is too large";
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (!f) {
        why = "entry \"" + name + "\" cannot be opened";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size_t(st.size));
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), bytes.size());
    zip_fclose(f);
    if (got < 0 || zip_uint64_t(got) != st.size) {
        why = "entry \"" + name + "\" is damaged";
        return std::nullopt;
    }
    return bytes;
}

// Missing and malformed differ: no attribute gives the fallback, while text that is not wholly a
// finite number gives nullopt, so the caller can refuse it. "12.5" passes; "12fps", an empty value
// and "nan" do not.
std::optional<double> realAttr(const xml::XMLNode& e, const char* name, double fallback) {
    auto v = e.attribute(name);
    if (!v) return fallback;
    const char* s = v->c_str();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(s, &end);
    if (end == s || *end || errno == ERANGE || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int> intAttr(const xml::XMLNode& e, const char* name, int fallback) {
    auto v = e.attribute(name);
    if (!v) return fallback;
    const char* s = v->c_str();
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(s, &end, 10);
    // A long may be wider than an int, so the range is tested before the cast: "3000000000" is
    // refused, not wrapped.
    if (end == s || *end || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return int(n);
}

} // namespace

std::shared_ptr<ClipBundle> ClipBundle::fromZip(const std::vector<uint8_t>& zipBytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<ClipBundle> {
        if (error) *error = why;
        return nullptr;
    };
    if (zipBytes.empty()) return fail("no data");

    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 leaves the buffer with the caller. libzip reads from zipBytes without a copy, which
    // works because the archive is closed before this function returns.
    zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &ze);
    if (!src) {
        zip_error_fini(&ze);
        return fail("not a zip archive");
    }
    Archive archive;
    archive.za = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!archive.za) {
        // A failed open leaves the source to be freed here; after a successful one the archive
        // owns it. The message is copied before zip_error_fini releases it.
        zip_source_free(src);
        std::string why = std::string("not a zip archive: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail(why);
    }
    zip_error_fini(&ze);

    std::string why;
    auto manifestBytes = readEntry(archive.za, kManifest, why);
    if (!manifestBytes) return fail(why);
    auto manifest = xml::XMLNode::parse(std::string(manifestBytes->begin(), manifestBytes->end()));
    if (!manifest || manifest->name() != "bundle") return fail("the manifest is not a <bundle> document");

    auto bundle = std::make_shared<ClipBundle>();
    // Textures by entry name, shared by all clips and libraries of the bundle, so an image used in
    // ten frames is read and decoded once.
    std::map<std::string, std::shared_ptr<display::Texture>> images;
    for (auto& lib : manifest->children("library")) {
        auto libName = lib->attribute("name");
        if (!libName || libName->empty()) return fail("a library without a name");
        // A library name that occurs twice adds to the same entry, where a later clip replaces an
        // earlier one of its name.
        auto& clips = bundle->libraries_[*libName];
        for (auto& c : lib->children("clip")) {
            auto clipName = c->attribute("name");
            if (!clipName || clipName->empty()) return fail("a clip without a name in library \"" + *libName + "\"");
            Clip clip;
            auto fps = realAttr(*c, "fps", 24);
            if (!fps || *fps <= 0) return fail("clip \"" + *clipName + "\": unreadable fps");
            clip.fps = *fps;
            auto loop = c->attribute("loop");
            clip.loop = !(loop && (*loop == "false" || *loop == "0"));
            for (auto& f : c->children("frame")) {
                auto image = f->attribute("image");
                if (!image || image->empty()) return fail("clip \"" + *clipName + "\": a frame without an image");
                auto duration = intAttr(*f, "duration", 1);
                // createClip repeats the texture this many times, so a duration of 0 would lose
                // the frame.
                if (!duration || *duration < 1) return fail("clip \"" + *clipName + "\": unreadable frame duration");
                auto it = images.find(*image);
                if (it == images.end()) {
                    auto bytes = readEntry(archive.za, *image, why);
                    if (!bytes) return fail("clip \"" + *clipName + "\": " + why);
                    auto tex = display::Texture::fromMemory(*bytes);
                    if (!tex) return fail("clip \"" + *clipName + "\": \"" + *image + "\" is not a readable image");
                    it = images.emplace(*image, tex).first;
                }
                clip.frames.push_back({it->second, *duration});
            }
            if (clip.frames.empty()) return fail("clip \"" + *clipName + "\" has no frames");
            clips[*clipName] = std::move(clip);
        }
    }
    return bundle;
}

// The result points into libraries_, so it must not outlive the bundle.
const ClipBundle::Clip* ClipBundle::clip(const std::string& library, const std::string& name) const {
    auto lib = libraries_.find(library);
    if (lib == libraries_.end()) return nullptr;
    auto c = lib->second.find(name);
    return c == lib->second.end() ? nullptr : &c->second;
}

std::shared_ptr<display::DisplayObject> ClipBundle::createClip(const std::string& library,
                                                               const std::string& name) const {
    const Clip* c = clip(library, name);
    if (!c) return nullptr;
    // A frame held for n ticks is n frames of the movie clip.
    std::vector<std::shared_ptr<display::Texture>> frames;
    // Frames A and B with durations 1 and 3 become A, B, B, B; at 24 fps B takes 3/24 = 0.125
    // seconds. Only pointers are repeated, not images.
    for (auto& f : c->frames) frames.insert(frames.end(), size_t(f.duration), f.texture);
    auto clip = display::MovieClip::create(std::move(frames), c->fps);
    clip->setLoop(c->loop);
    clip->setName(name);
    return clip;
}

std::vector<std::string> ClipBundle::libraries() const {
    std::vector<std::string> v;
    for (auto& [n, l] : libraries_) v.push_back(n);
    return v;
}

// An unknown library gives an empty list, just like one without clips.
std::vector<std::string> ClipBundle::clipNames(const std::string& library) const {
    std::vector<std::string> v;
    auto lib = libraries_.find(library);
    if (lib != libraries_.end())
        for (auto& [n, c] : lib->second) v.push_back(n);
    return v;
}

} // namespace platform::assets
