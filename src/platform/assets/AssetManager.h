#pragma once
#include "platform/assets/PendingImage.h"
#include "platform/assets/TextureAtlas.h"
#include "platform/audio/Sound.h"
#include "platform/display/Texture.h"
#include "platform/xml/XMLNode.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::assets {

// Loads images, texture atlases, sounds, XML documents and raw bytes from files, folders and web
// addresses, and keeps them by name: the file name without its extension (for a web address, the
// last segment of its path without the extension). A later asset of a kind replaces an earlier
// one of the same name.
//
// What a file becomes, by its extension, else by its first bytes:
//   .png .jpg .jpeg (or PNG/JPEG data)   a texture
//   .wav .ogg (or RIFF-WAVE/Ogg data)    a sound
//   .xml .fnt (or text starting "<?xml") an XML document; one whose root is <TextureAtlas> becomes
//                                        an atlas over the texture its imagePath names (loaded in
//                                        the same load or an earlier one), and is not kept as XML
//   anything else                        raw bytes (the zipped layout bundle among them)
// Folders are queued with everything below them, in name order; hidden files are skipped.
//
// A PNG file with a sane header is kept as its bytes and decoded when it (or a region of an atlas
// over it) is first looked up, so what a screen does not show yet costs neither time nor memory;
// an atlas over such an image is read when one of its regions is first looked up.
//
// `loadQueue` takes everything queued so far; loads run alongside the frame loop (a few files per
// frame, in the Network phase), several at once if need be, each with its own queue. A file that
// cannot be read or decoded is left out with a warning (a web address: a debug line); the load
// goes on and still completes.
class AssetManager : public std::enable_shared_from_this<AssetManager> {
public:
    using Bytes = std::vector<uint8_t>;
    using BytesPtr = std::shared_ptr<const Bytes>;
    // Progress of one load: ratios below 1 as files finish, then exactly one 1 at the end, after
    // which everything the load brought can be looked up.
    using Progress = std::function<void(double ratio)>;

    static std::shared_ptr<AssetManager> create();

    // -- queue
    // A web address when it starts with "http://" or "https://", else a file or folder.
    void enqueue(const std::string& pathOrAddress);
    // A web address, fetched with a GET (libcurl, through the runtime's HTTP client).
    void enqueueAddress(const std::string& address);
    // A file, or a folder with every file below it. Returns false (and queues nothing) when there
    // is nothing at the path.
    bool enqueuePath(const std::string& path);
    size_t numQueued() const { return queue_.size(); }

    // -- load
    // Starts a load of everything queued (the queue is empty again at once). With nothing queued
    // the load reports 1 in the next frame.
    void loadQueue(Progress onProgress);
    // Loads running now, of all managers.
    static size_t runningLoads();
    // Stops every running load without further reports (test reset).
    static void cancelAll();

    // Files read (or transfers started) per frame by each load.
    int filesPerFrame() const { return filesPerFrame_; }
    void setFilesPerFrame(int n) { filesPerFrame_ = n > 0 ? n : 1; }

    // The pixel format text for uploads. Textures are kept as straight RGBA whatever it says; the
    // setting is kept for callers that ask.
    const std::string& textureFormat() const { return textureFormat_; }
    void setTextureFormat(const std::string& f) { textureFormat_ = f; }

    // -- lookups (null / empty when absent)
    // A texture, else a region of that name in one of the atlases (oldest atlas first).
    std::shared_ptr<display::Texture> getTexture(const std::string& name) const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(const std::string& name) const;
    std::shared_ptr<audio::Sound> getSound(const std::string& name) const;
    std::shared_ptr<xml::XMLNode> getXml(const std::string& name) const;
    BytesPtr getByteArray(const std::string& name) const;

    void addTexture(const std::string& name, std::shared_ptr<display::Texture> t);
    void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> a);
    void addSound(const std::string& name, std::shared_ptr<audio::Sound> s);
    void addXml(const std::string& name, std::shared_ptr<xml::XMLNode> x);
    void addByteArray(const std::string& name, BytesPtr b);

    // The asset name of a path or web address: the last segment without query, fragment and
    // extension ("res/a/button.png" -> "button", "https://h/p/photo.jpg?s=2" -> "photo").
    static std::string assetName(const std::string& pathOrAddress, bool isAddress);

    enum class Kind { Texture, Sound, XML, Bytes };
    // What bytes from a path or web address become (by extension, then by content).
    static Kind kindOf(const std::string& pathOrAddress, bool isAddress, const Bytes& bytes);

private:
    struct Item {
        std::string source;
        bool address = false;
        std::string name;
    };
    struct Load;
    friend struct Load;

    // Decodes and keeps one file's bytes; an atlas description's name goes to `atlasDescriptions`
    // (turned into an atlas at the end of the load). False when the bytes could not be decoded.
    bool store(const Item& item, const Bytes& bytes, std::vector<std::string>& atlasDescriptions);
    // Turns the atlas descriptions loaded by one load into atlases (waiting ones over images that
    // wait to be decoded).
    void makeAtlases(const std::vector<std::string>& names);
    // An atlas over an image not decoded yet, and the names of its regions.
    struct WaitingAtlas {
        std::shared_ptr<PendingImage> image;
        std::string imageName;
        std::shared_ptr<xml::XMLNode> description;
        std::set<std::string> names;
    };
    // Makes the waiting atlas of that entry; false when it cannot be made (it is dropped).
    bool makeWaiting(std::pair<std::string, std::shared_ptr<TextureAtlas>>& entry) const;

    std::vector<Item> queue_;
    int filesPerFrame_ = 4;
    std::string textureFormat_ = "bgra";
    // Looking up an image that waits decodes it: the lookups change these.
    mutable std::map<std::string, std::shared_ptr<display::Texture>> textures_;
    mutable std::map<std::string, std::shared_ptr<PendingImage>> pending_;
    mutable std::vector<std::pair<std::string, std::shared_ptr<TextureAtlas>>> atlases_; // null: waiting
    mutable std::map<std::string, WaitingAtlas> waiting_;
    std::map<std::string, std::shared_ptr<audio::Sound>> sounds_;
    std::map<std::string, std::shared_ptr<xml::XMLNode>> xmls_;
    std::map<std::string, BytesPtr> bytes_;
};

using AssetManagerPtr = std::shared_ptr<AssetManager>;

} // namespace platform::assets
