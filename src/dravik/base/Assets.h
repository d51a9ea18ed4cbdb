#pragma once
#include "platform/assets/AssetManager.h"
#include "platform/audio/Sound.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/native/Object3D.h"
#include "platform/xml/XMLNode.h"
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace dravik::scene {
class LayoutBundle;
}

namespace dravik::base {

// The one process-wide registry of loaded assets: textures (and atlas regions), sounds, XML
// documents and raw bytes, each found by name (the file name without its extension; for a web
// address the last segment of its path without the extension). Code queues folders, files or
// web addresses and then starts a load; loads may overlap, each taking what was queued before it.
// After every load the zipped layout bundle "_Layouts", when the registry holds one, is turned
// into the layout bundle of the screens and widgets.
class Assets {
public:
    struct State {
        // Progress of the running load in percent.
        int32_t percentLoaded = 0;
        // Colours of the spinner graphics and of their percentage text; NaN (unset) draws black.
        double spinnerColor = std::numeric_limits<double>::quiet_NaN();
        double spinnerTextColor = std::numeric_limits<double>::quiet_NaN();
        // The application directory: relative paths are resolved against it. Empty means the
        // working directory. The game's folders ("res/...") lie in it.
        std::string applicationDirectory;
    };
    static State& state();


    // Adds a folder (with everything below it), a file or a web address (any text containing
    // "http") to the queue. A non-empty `textureFormat` becomes the store's texture format for this
    // and every later load.
    static void queue(const std::string& folderName, const std::string& textureFormat = "");

    // Loads everything queued, showing the named loading graphic (a `Loading` name) on the native
    // stage meanwhile, converts the layout bundle, then calls `callback()`.
    // `progressCallback` gets the ratios below 1.
    static void load(std::function<void()> callback = nullptr, std::function<void(double)> progressCallback = nullptr,
                     const std::string& loadingGraphic = "");

    // Null when the registry has no such asset (also before the first `queue`).
    static std::shared_ptr<platform::display::Texture> getTexture(const std::string& name);
    static std::shared_ptr<platform::audio::Sound> getAudio(const std::string& id);
    static std::shared_ptr<platform::xml::XMLNode> getXML(const std::string& name);
    // Registers a texture made at run time, replacing any texture of that name.
    static void addTexture(const std::string& name, std::shared_ptr<platform::display::Texture> texture);

    // Turns the byte-array asset `folder` (a zipped clip bundle) into a layout bundle and calls
    // `success(bundle)`; an absent asset or a bundle that cannot be read calls `failure()`.
    static void convertLayouts(const std::string& folder,
                               std::function<void(std::shared_ptr<scene::LayoutBundle>)> success = nullptr,
                               std::function<void()> failure = nullptr);

    // The path to resolve against the application directory: `path` itself on a phone that is not
    // an emulator and on a desktop without debug; otherwise the application directory with "/"
    // separators, cut after its last "/", followed by `path` (the path taken beside the
    // application directory).
    static std::string pathify(const std::string& path);

    // Loads one image (a path or web address, used unchanged) on its own and calls `callback`
    // with an image of it; nothing is called when it cannot be loaded.
    static void loadAsset(const std::string& name,
                          std::function<void(std::shared_ptr<platform::display::DisplayObject>)> callback);
    // The same, with the image's pixels.
    static void loadBitmapData(const std::string& name,
                               std::function<void(std::shared_ptr<platform::display::TextureData>)> callback);
    // Loads a 3D model from `pathify(path)` with the 3D layer's loader and calls `callback` with
    // its tree of nodes in a later frame; nothing is called when it cannot be read.
    static void load3D(const std::string& path, std::function<void(platform::native::Object3DPtr)> callback);

    // The asset store; null before the first `queue`.
    static std::shared_ptr<platform::assets::AssetManager> store();
    // Forgets the store and the settings (tests).
    static void reset();

};

} // namespace dravik::base
