/*
 * Queues files, folders and web addresses, loads them a few per frame and answers lookups by name.
 * loadQueue hands the queue to a Load, whose step runs in the Network phase: it reads files itself
 * and passes addresses to fetch, and both routes end in store, which picks a kind and keeps the
 * result. When nothing is left, finish turns the atlas descriptions gathered on the way into
 * atlases and reports 1. Some images and atlases still wait undecoded then; getTexture and
 * getTextureAtlas make them on demand, so even these const lookups change the maps.
 */
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace platform::assets {

namespace {

// The last segment of a path or address (for an address without query and fragment).
std::string lastSegment(const std::string& s, bool isAddress) {
    std::string p = s;
    if (isAddress) {
        auto q = p.find_first_of("?#");
        if (q != std::string::npos) p.erase(q);
    }
    auto slash = p.find_last_of(isAddress ? "/" : "/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string lowerExtension(const std::string& segment) {
    auto dot = segment.rfind('.');
    if (dot == std::string::npos || dot == 0) return "";
    std::string e = segment.substr(dot + 1);
    for (auto& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// The length is checked first, so data shorter than the magic gives false instead of a read past
// its end.
bool startsWith(const AssetManager::Bytes& b, const char* magic, size_t at = 0) {
    size_t n = std::strlen(magic);
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

// A whole file in one read of its size (then on to its end, should it have grown meanwhile).
std::optional<AssetManager::Bytes> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The stream opens at its end, so this position is the size. If the file has become shorter by
    // the time it is read, the result is nullopt rather than a part of it.
    const auto size = in.tellg();
    in.seekg(0);
    AssetManager::Bytes bytes(size > 0 ? size_t(size) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return std::nullopt;
    for (char c; in.get(c);) bytes.push_back(uint8_t(c));
    return bytes;
}

// Only the path relative to the root counts, so a root inside a hidden folder still works: below
// "/home/.cache/res", "a/b.png" is visible, while ".git/b.png" and "a/.b.png" are hidden.
bool isHiddenBelow(const fs::path& root, const fs::path& file) {
    for (auto& part : fs::relative(file, root))
        if (!part.empty() && part.native()[0] == '.' && part != "." && part != "..") return true;
    return false;
}

} // namespace

// One running load: its own items, read a few per frame in the Network phase.
struct AssetManager::Load : std::enable_shared_from_this<AssetManager::Load> {
    std::shared_ptr<AssetManager> owner;
    std::vector<Item> items;
    size_t next = 0;
    size_t done = 0;
    int pending = 0; // web transfers started and not finished
    std::vector<std::string> atlases;
    Progress onProgress;
    int work = 0;
    bool finished = false;

    // Holds the strong reference that keeps a load alive between frames; its frame work has only a
    // weak one.
    static std::vector<std::shared_ptr<Load>>& running() {
        static std::vector<std::shared_ptr<Load>> v;
        return v;
    }

    void step();
    void fetch(const Item& item);
    // Stays silent for the last item, because finish reports 1 once the atlases are made. Four
    // items give 0.25, 0.5 and 0.75 here.
    void progress() {
        if (done < items.size() && onProgress) {
            auto cb = onProgress;
            cb(double(done) / double(items.size()));
        }
    }
    // Erasing from running() can drop the last reference to this load, so callers hold their own
    // across the call: finish through `self`, cancelAll through its copy of the list.
    void stop() {
        finished = true;
        core::Runtime::get().removeFrameWork(work);
        auto& v = running();
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& l) { return l.get() == this; }), v.end());
    }
    void finish() {
        auto self = shared_from_this();
        // The load leaves the running list first, so runningLoads no longer counts it inside the
        // callback. Atlases come before the report, so the callback can look them up. Moving the
        // callback out keeps 1 from being reported twice.
        stop();
        owner->makeAtlases(atlases);
        if (onProgress) {
            auto cb = std::move(onProgress);
            onProgress = nullptr;
            cb(1.0);
        }
    }
};

void AssetManager::Load::step() {
    auto self = shared_from_this();
    int budget = owner->filesPerFrame_;
    // `finished` is tested on each round because a progress callback may call cancelAll. Files and
    // transfers share one budget.
    while (!finished && budget > 0 && next < items.size()) {
        Item item = items[next++];
        --budget;
        if (item.address) {
            fetch(item);
            continue;
        }
        if (auto bytes = readFile(item.source))
            owner->store(item, *bytes, atlases);
        else
            core::Log::warn("Asset not loaded (cannot read): " + item.source);
        ++done;
        progress();
    }
    // Holds at once for an empty load, whose first step thus reports 1. A response does not finish
    // the load itself; the next step does.
    if (!finished && next == items.size() && pending == 0) finish();
}

void AssetManager::Load::fetch(const Item& item) {
    ++pending;
    // The callback's copy of `self` keeps the load, and through it the manager, alive for the
    // response, even after cancelAll took the load off the list.
    auto self = shared_from_this();
    net::HttpClient::get().fetch(item.source, {}, [self, item](net::HttpClient::Handle, const net::HttpResponse& r) {
        if (self->finished) return;
        --self->pending;
        if (r.failed || r.status < 200 || r.status >= 300) {
            core::Log::debugLine("Asset not loaded: " + item.source + " (" +
                                 (r.failed ? r.error : "status " + std::to_string(r.status)) + ")");
        } else {
            Bytes bytes(r.body.begin(), r.body.end());
            self->owner->store(item, bytes, self->atlases);
        }
        ++self->done;
        self->progress();
    });
}

std::shared_ptr<AssetManager> AssetManager::create() { return std::shared_ptr<AssetManager>(new AssetManager()); }

void AssetManager::enqueue(const std::string& s) {
    if (s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0)
        enqueueAddress(s);
    else
        enqueuePath(s);
}

void AssetManager::enqueueAddress(const std::string& address) {
    queue_.push_back({address, true, assetName(address, true)});
}

bool AssetManager::enqueuePath(const std::string& path) {
    std::error_code ec;
    fs::path root(path);
    auto st = fs::status(root, ec);
    if (!ec && fs::is_regular_file(st)) {
        queue_.push_back({root.string(), false, assetName(root.string(), false)});
        return true;
    }
    if (ec || !fs::is_directory(st)) {
        core::Log::warn("Nothing to load at " + path);
        return false;
    }
    std::vector<fs::path> files;
    // An error while walking ends the loop but not the call: files found up to then are queued. A
    // folder without visible files returns true and queues nothing.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && !isHiddenBelow(root, it->path())) files.push_back(it->path());
    }
    // Directory order is unspecified, and sorting settles which asset wins a name clash: "a/x.png"
    // and "b/x.png" are both "x", and the second, stored later, replaces the first.
    std::sort(files.begin(), files.end());
    for (auto& f : files) queue_.push_back({f.string(), false, assetName(f.string(), false)});
    return true;
}

void AssetManager::loadQueue(Progress onProgress) {
    auto load = std::make_shared<Load>();
    load->owner = shared_from_this();
    load->items = std::move(queue_);
    queue_.clear();
    load->onProgress = std::move(onProgress);
    std::weak_ptr<Load> weak = load;
    load->work = core::Runtime::get().addFrameWork(core::Phase::Network, [weak](double) {
        if (auto l = weak.lock()) l->step();
    });
    Load::running().push_back(load);
}

size_t AssetManager::runningLoads() { return Load::running().size(); }

void AssetManager::cancelAll() {
    // A copy is walked because stop erases from the original list.
    auto v = Load::running();
    for (auto& l : v) l->stop();
}

std::string AssetManager::assetName(const std::string& s, bool isAddress) {
    std::string seg = lastSegment(s, isAddress);
    auto dot = seg.rfind('.');
    if (dot != std::string::npos && dot > 0) seg.erase(dot);
    return seg;
}

// A known extension decides without a look at the bytes, so broken data in "a.png" is still a
// Texture and fails in store. An unknown one, as in "a.dat", goes on to the content tests.
AssetManager::Kind AssetManager::kindOf(const std::string& s, bool isAddress, const Bytes& b) {
    const std::string ext = lowerExtension(lastSegment(s, isAddress));
    if (ext == "png" || ext == "jpg" || ext == "jpeg") return Kind::Texture;
    if (ext == "wav" || ext == "ogg") return Kind::Sound;
    if (ext == "xml" || ext == "fnt") return Kind::XML;
    if (startsWith(b, "\x89PNG") || startsWith(b, "\xFF\xD8\xFF")) return Kind::Texture;
    if ((startsWith(b, "RIFF") && startsWith(b, "WAVE", 8)) || startsWith(b, "OggS")) return Kind::Sound;
    if (startsWith(b, "<?xml") || startsWith(b, "\xEF\xBB\xBF<?xml")) return Kind::XML;
    return Kind::Bytes;
}

// Nothing is replaced until the new bytes are accepted, so a failed file leaves an earlier asset
// of its name in place.
bool AssetManager::store(const Item& item, const Bytes& bytes, std::vector<std::string>& atlasDescriptions) {
    auto failed = [&](const char* why) {
        std::string line = std::string("Asset not loaded (") + why + "): " + item.source;
        if (item.address)
            core::Log::debugLine(line);
        else
            core::Log::warn(line);
        return false;
    };
    switch (kindOf(item.source, item.address, bytes)) {
    case Kind::Texture: {
        // Only local files may wait; a web image, or one that PendingImage::of declines, is
        // decoded below. An older decoded texture must go, because getTexture looks in textures_
        // first and would keep returning it.
        if (!item.address) {
            if (auto pending = PendingImage::of(bytes, item.source)) {
                textures_.erase(item.name);
                pending_[item.name] = std::move(pending);
                return true;
            }
        }
        auto t = display::Texture::fromMemory(bytes);
        if (!t) return failed("not a readable image");
        addTexture(item.name, t);
        return true;
    }
    case Kind::Sound: {
        auto s = audio::Sound::fromMemory(bytes);
        if (!s) return failed("not a readable sound");
        addSound(item.name, s);
        return true;
    }
    case Kind::XML: {
        size_t skip = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
        auto x = xml::XMLNode::parse(std::string(bytes.begin() + long(skip), bytes.end()));
        if (!x) return failed("not well-formed XML");
        addXml(item.name, x);
        if (TextureAtlas::isAtlas(*x)) atlasDescriptions.push_back(item.name);
        return true;
    }
    case Kind::Bytes:
        addByteArray(item.name, std::make_shared<const Bytes>(bytes));
        return true;
    }
    return false;
}

void AssetManager::makeAtlases(const std::vector<std::string>& names) {
    for (auto& name : names) {
        auto x = getXml(name);
        if (!x || !TextureAtlas::isAtlas(*x)) continue; // replaced meanwhile
        auto path = TextureAtlas::imagePath(*x);
        // An imagePath of "ui/sheet.png" looks for the asset "sheet"; a description without one
        // uses its own name.
        const std::string image = path ? assetName(*path, false) : name;
        if (auto p = pending_.find(image); p != pending_.end()) {
            // The waiting atlas has its own pointer to the image, so it can still be made after
            // getTexture has taken that image out of pending_. The region names let a lookup tell
            // whether this atlas matters without decoding it.
            WaitingAtlas w{p->second, image, x, {}};
            for (auto& sub : x->children("SubTexture"))
                if (auto n = sub->attribute("name")) w.names.insert(*n);
            // Its place among the atlases is kept (empty) until it is made.
            auto place = std::find_if(atlases_.begin(), atlases_.end(), [&](const auto& e) { return e.first == name; });
            if (place == atlases_.end())
                atlases_.emplace_back(name, nullptr);
            else
                place->second = nullptr;
            waiting_[name] = std::move(w);
            xmls_.erase(name);
            continue;
        }
        auto tex = getTexture(image);
        if (!tex) {
            core::Log::warn("Texture atlas \"" + name + "\": its image \"" + image + "\" is not loaded");
            continue;
        }
        addTextureAtlas(name, TextureAtlas::create(tex, *x));
        xmls_.erase(name);
    }
}

bool AssetManager::makeWaiting(std::pair<std::string, std::shared_ptr<TextureAtlas>>& entry) const {
    auto w = waiting_.find(entry.first);
    if (w == waiting_.end()) return false;
    // The record goes before the decode, so there is one attempt. After a failure the entry stays
    // null without a record, and later lookups pass over it.
    const WaitingAtlas waiting = std::move(w->second);
    waiting_.erase(w);
    auto tex = waiting.image->texture();
    if (!tex) {
        core::Log::warn("Texture atlas \"" + entry.first + "\": its image \"" + waiting.imageName + "\" is not loaded");
        return false;
    }
    entry.second = TextureAtlas::create(tex, *waiting.description);
    return entry.second != nullptr;
}

std::shared_ptr<display::Texture> AssetManager::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    if (auto p = pending_.find(name); p != pending_.end()) {
        // The image leaves pending_ whether or not it decodes, so a failed decode is not repeated;
        // the search then goes on in the atlases.
        const auto image = p->second;
        pending_.erase(p);
        if (auto t = image->texture()) return textures_[name] = t;
    }
    for (auto& entry : atlases_) {
        if (!entry.second) {
            // A waiting atlas is made only when it lists the wanted name. makeWaiting fills this
            // entry in place and adds none, so the loop over atlases_ stays valid.
            auto w = waiting_.find(entry.first);
            if (w == waiting_.end() || !w->second.names.count(name) || !makeWaiting(entry)) continue;
        }
        if (auto t = entry.second->getTexture(name)) return t;
    }
    return nullptr;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(const std::string& name) const {
    for (auto& entry : atlases_)
        if (entry.first == name) return entry.second || makeWaiting(entry) ? entry.second : nullptr;
    return nullptr;
}

std::shared_ptr<audio::Sound> AssetManager::getSound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

std::shared_ptr<xml::XMLNode> AssetManager::getXml(const std::string& name) const {
    auto it = xmls_.find(name);
    return it == xmls_.end() ? nullptr : it->second;
}

AssetManager::BytesPtr AssetManager::getByteArray(const std::string& name) const {
    auto it = bytes_.find(name);
    return it == bytes_.end() ? nullptr : it->second;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<display::Texture> t) {
    if (!t) return;
    // makeAtlases looks in pending_ before it asks for a texture, so an image left waiting here
    // would be used instead of the new one.
    pending_.erase(name);
    textures_[name] = std::move(t);
}

void AssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> a) {
    if (!a) return;
    waiting_.erase(name);
    for (auto& [n, atlas] : atlases_)
        if (n == name) {
            // Replacing in the old position keeps the order in which getTexture searches the
            // atlases.
            atlas = std::move(a);
            return;
        }
    atlases_.emplace_back(name, std::move(a));
}

void AssetManager::addSound(const std::string& name, std::shared_ptr<audio::Sound> s) {
    if (s) sounds_[name] = std::move(s);
}

void AssetManager::addXml(const std::string& name, std::shared_ptr<xml::XMLNode> x) {
    if (x) xmls_[name] = std::move(x);
}

void AssetManager::addByteArray(const std::string& name, BytesPtr b) {
    if (b) bytes_[name] = std::move(b);
}

} // namespace platform::assets
