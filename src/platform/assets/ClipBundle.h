#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::assets {

// A bundle of named frame clips, read from a zip archive.
//
// The archive holds one manifest, "manifest.xml" at its root, and the frames' images (PNG or
// JPEG) at any paths inside it:
//
//   <bundle>
//     <library name="_Layouts">                  clips are grouped in named libraries
//       <clip name="Menu" fps="24" loop="true">   fps: ticks per second (> 0, default 24);
//                                                 loop: "false" stops on the last frame (default true)
//         <frame image="menu/0.png"/>             image: the path of an entry of the archive
//         <frame image="menu/1.png" duration="3"/>   duration: ticks the frame is held (>= 1, default 1)
//       </clip>
//     </library>
//   </bundle>
//
// Every library and clip needs a name, and every clip at least one frame; an image used by
// several frames is decoded once. A later library or clip of the same name replaces an earlier
// one. Anything else wrong (no manifest, manifest not well-formed or without <bundle>, a frame
// whose image is missing from the archive or cannot be decoded, an unreadable number, an entry
// larger than 64 MiB) makes the whole bundle unreadable.
class ClipBundle {
public:
    struct Frame {
        std::shared_ptr<display::Texture> texture;
        int duration = 1;
    };
    struct Clip {
        double fps = 24;
        bool loop = true;
        std::vector<Frame> frames;
    };

    static constexpr const char* kManifest = "manifest.xml";
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;

    // Null when the bytes are not a readable bundle; `error` then says why.
    static std::shared_ptr<ClipBundle> fromZip(const std::vector<uint8_t>& zipBytes, std::string* error = nullptr);

    // The clip's description, or null.
    const Clip* clip(const std::string& library, const std::string& name) const;
    // A new movie clip of that clip (each call makes its own; a frame held for n ticks is n
    // frames of it), named after the clip, or null. Like every movie clip it moves on only while
    // something advances it.
    std::shared_ptr<display::DisplayObject> createClip(const std::string& library, const std::string& name) const;

    std::vector<std::string> libraries() const;
    std::vector<std::string> clipNames(const std::string& library) const;

private:
    std::map<std::string, std::map<std::string, Clip>> libraries_;
};

using ClipBundlePtr = std::shared_ptr<ClipBundle>;

} // namespace platform::assets
