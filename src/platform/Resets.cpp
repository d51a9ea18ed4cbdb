// The platform's process-wide state, put back to its start by stage (see platform/core/Reset.h).
#include "platform/animation/Juggler.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/core/UrlOpener.h"
#include "platform/extensions/Invocation.h"
#include "platform/extensions/PushExtension.h"
#include "platform/extensions/SocialExtension.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/net/HttpClient.h"
#include "platform/render/MaskRenderer.h"
#include "platform/render/Window.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"

namespace {

using platform::core::Reset;
using namespace platform;

// The services; the main juggler last, and only if it was made (platform/native has its own list).
const bool services = Reset::add(Reset::Stage::Services, [] {
    ui::TextInput::resetShared();
    ui::ScrollContainer::resetShared();
    ui::FocusManager::reset();
    assets::AssetManager::cancelAll();
    net::HttpClient::reset();
    audio::SoundMixer::reset();
    render::MaskRenderer::reset();
    extensions::Invocation::reset();
    extensions::SocialExtension::reset();
    extensions::PushExtension::reset();
    storage::DataDirectory::reset();
    core::UrlOpener::reset();
    animation::Juggler::resetMain();
});

// The runtime singletons: input, the window, the clock, and the log last.
const bool runtime = Reset::add(Reset::Stage::Runtime, [] {
    input::TouchProcessor::get().reset();
    input::NativeStage::reset();
    render::Window::get().close();
    core::Runtime::reset();
    core::Log::reset();
});

} // namespace
