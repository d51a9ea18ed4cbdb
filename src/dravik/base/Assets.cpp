/*
 * Keeps one lazily created asset store and runs loads on it: queue() turns names into paths or
 * addresses and enqueues them, load() starts the work, and its completion converts the layout
 * bundle before the caller's callback runs. The lookups read the same store by name. Single images
 * bypass it through a temporary manager of their own, and 3D models are read straight from disk,
 * so neither shows up in the lookups.
 */
#include "dravik/base/Assets.h"
#include "dravik/base/LoadingDisplay.h"
#include "dravik/tools/Quick.h"
#include "platform/native/Loader3D.h"
#include "dravik/base/Application.h"
#include "dravik/components/Component.h"
#include "dravik/device/System.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/LayoutBundle.h"
#include "platform/assets/ClipBundle.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace dravik::base {

using platform::assets::AssetManager;

namespace {

// Returns the slot itself by reference, so that ensureStore() can fill it and reset() can empty
// it. It is null until something needs a store.
std::shared_ptr<AssetManager>& theStore() {
    static std::shared_ptr<AssetManager> s;
    return s;
}

AssetManager& ensureStore() {
    auto& s = theStore();
    if (!s) s = AssetManager::create();
    return *s;
}

// The screens' and widgets' view of a clip bundle read from the zip.
class ClipLayoutBundle : public scene::LayoutBundle {
public:
    // Shares ownership of the clip bundle, so clips can be created for as long as a screen or
    // widget holds this layout bundle.
    explicit ClipLayoutBundle(std::shared_ptr<platform::assets::ClipBundle> b) : bundle_(std::move(b)) {}
    std::shared_ptr<platform::display::DisplayObject> createClip(const std::string& bundleName,
                                                                 const std::string& clipName) override {
        return bundle_->createClip(bundleName, clipName);
    }

private:
    std::shared_ptr<platform::assets::ClipBundle> bundle_;
};

// The folder a relative path is taken from.
std::filesystem::path resolve(const std::string& path) {
    // An absolute path, or any path while no application directory is set, stays as it is. With
    // the directory "/opt/game", "res/a" becomes "/opt/game/res/a".
    std::filesystem::path p(path);
    if (p.is_absolute() || Assets::state().applicationDirectory.empty()) return p;
    return std::filesystem::path(Assets::state().applicationDirectory) / p;
}

// Loads one image on its own and hands its texture on; nothing when it cannot be loaded.
void loadOneImage(const std::string& name, std::function<void(std::shared_ptr<platform::display::Texture>)> done) {
    auto mgr = AssetManager::create();
    // rfind with position 0 tests the prefix alone, so "http" further inside a file name does not
    // make it an address.
    const bool address = name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
    if (address)
        mgr->enqueueAddress(name);
    else if (!mgr->enqueuePath(name))
        return;
    const std::string assetName = AssetManager::assetName(name, address);
    // The completion holds the manager only through the load; the manager stays alive while loading.
    std::weak_ptr<AssetManager> weak = mgr;
    mgr->loadQueue([weak, assetName, done](double ratio) {
        if (ratio < 1) return;
        auto m = weak.lock();
        if (!m) return;
        if (auto t = m->getTexture(assetName)) done(t);
    });
}


} // namespace


Assets::State& Assets::state() {
    static State s;
    return s;
}

// Drops only this reference: a store that someone else still holds lives on, while the next
// queue(), load() or addTexture() creates a new one.
void Assets::reset() {
    theStore().reset();
    state() = {};
}

std::shared_ptr<AssetManager> Assets::store() { return theStore(); }

std::string Assets::pathify(const std::string& path) {
    using device::System;
    if ((System::isMobile() && !System::isEmulator()) || (System::isDesktop() && !Application::settings().debug)) return path;
    std::string dir = state().applicationDirectory.empty() ? std::filesystem::current_path().string() : state().applicationDirectory;
    // A directory containing a backslash is taken as a Windows path and not made absolute, because
    // a system that separates with "/" would see it as relative and put the working directory in
    // front.
    if (dir.find('\\') == std::string::npos && std::filesystem::path(dir).is_relative())
        dir = std::filesystem::absolute(dir).lexically_normal().string();
    std::replace(dir.begin(), dir.end(), '\\', '/');
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back(); // a native path has no closing "/"
    // Keeps the parent directory with its "/": "/opt/game/" has become "/opt/game", is cut to
    // "/opt/", and "res/a" gives "/opt/res/a". The closing "/" had to go first, or the cut would
    // have kept "game/".
    auto slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    return dir + path;
}

void Assets::queue(const std::string& folderName, const std::string& textureFormat) {
    const bool address = folderName.find("http") != std::string::npos;
    auto& s = ensureStore();
    const std::string target = address ? folderName : pathify(folderName);
    if (Application::settings().debug) platform::core::Log::debugLine("\nLoading: " + target);
    if (!textureFormat.empty()) s.setTextureFormat(textureFormat);
    if (address)
        s.enqueueAddress(target);
    else
        s.enqueuePath(resolve(target).string());
}

void Assets::load(std::function<void()> callback, std::function<void(double)> progressCallback,
                  const std::string& loadingGraphic) {
    std::shared_ptr<LoadingDisplay> graphic = LoadingDisplay::show(loadingGraphic);
    ensureStore(); // a load before any queue loads nothing and completes
    auto store = theStore();
    // The completion gets a weak handle, since a callback held by the store and owning that store
    // would keep it alive in a cycle.
    std::weak_ptr<AssetManager> weakStore = store;
    store->loadQueue([callback, progressCallback, graphic, weakStore](double ratio) {
        // Rounding can reach 100 early: a ratio of 0.996 gives 100 while the load is still
        // running. Completion is therefore decided by the ratio, not by this number.
        state().percentLoaded = int32_t(std::lround(ratio * 100.0));
        if (ratio < 1) {
            if (progressCallback) progressCallback(ratio);
            if (graphic) graphic->progress(ratio, state().percentLoaded);
            return;
        }
        if (graphic) graphic->remove();
        auto s = weakStore.lock();
        // Runs after each completed load. If the store is gone or has no such asset, the callback
        // is still called, without a conversion.
        if (s && s->getByteArray("_Layouts")) {
            convertLayouts(
                "_Layouts",
                [callback](std::shared_ptr<scene::LayoutBundle> bundle) {
                    // Both bases receive the same bundle before the callback runs, so screens
                    // opened from it already find their layouts.
                    scene::GpuScene::shared().layoutBundle = bundle;
                    components::Component::shared().layoutBundle = bundle;
                    if (callback) callback();
                },
                // A bundle that cannot be read must not stall loading: the load completes
                // without it (the previous bundle stays) and the failure goes to the debug log.
                [callback] {
                    platform::core::Log::debugLine("Layouts: \"_Layouts\" could not be converted; loading goes on without them.");
                    if (callback) callback();
                });
        } else if (callback) {
            callback();
        }
    });
}

// The lookups read the slot directly instead of calling ensureStore(), so asking for an asset
// never creates a store.
std::shared_ptr<platform::display::Texture> Assets::getTexture(const std::string& name) {
    auto& s = theStore();
    return s ? s->getTexture(name) : nullptr;
}

std::shared_ptr<platform::audio::Sound> Assets::getAudio(const std::string& id) {
    auto& s = theStore();
    return s ? s->getSound(id) : nullptr;
}

std::shared_ptr<platform::xml::XMLNode> Assets::getXML(const std::string& name) {
    auto& s = theStore();
    return s ? s->getXml(name) : nullptr;
}

void Assets::addTexture(const std::string& name, std::shared_ptr<platform::display::Texture> texture) {
    // Creates the store when needed, so textures made at run time can be registered before
    // anything is queued.
    ensureStore().addTexture(name, std::move(texture));
}

void Assets::convertLayouts(const std::string& folder, std::function<void(std::shared_ptr<scene::LayoutBundle>)> success,
                            std::function<void()> failure) {
    auto& s = theStore();
    auto bytes = s ? s->getByteArray(folder) : nullptr;
    std::shared_ptr<platform::assets::ClipBundle> clips;
    if (bytes) clips = platform::assets::ClipBundle::fromZip(*bytes);
    // A missing store, a missing asset and an unreadable zip all end here as a null bundle. One of
    // the two callbacks, if set, runs before this function returns.
    if (!clips) {
        if (failure) failure();
        return;
    }
    if (success) success(std::make_shared<ClipLayoutBundle>(clips));
}

void Assets::loadAsset(const std::string& name,
                       std::function<void(std::shared_ptr<platform::display::DisplayObject>)> callback) {
    loadOneImage(name, [callback](std::shared_ptr<platform::display::Texture> t) {
        if (callback) callback(platform::display::Image::create(t));
    });
}

void Assets::loadBitmapData(const std::string& name,
                            std::function<void(std::shared_ptr<platform::display::TextureData>)> callback) {
    loadOneImage(name, [callback](std::shared_ptr<platform::display::Texture> t) {
        if (callback) callback(t->data());
    });
}

void Assets::load3D(const std::string& path, std::function<void(platform::native::Object3DPtr)> callback) {
    // The path is worked out at the time of the call, so a later change of the application
    // directory does not affect a pending load.
    std::string file = resolve(pathify(path)).string();
    // The model is read in the next frame, as a loaded resource would arrive.
    tools::Quick::call(0, [file, callback] {
        if (auto tree = platform::native::Loader3D::load(file))
            if (callback) callback(tree);
    });
}

} // namespace dravik::base
