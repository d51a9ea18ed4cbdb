// The framework's process-wide state, put back to its start by stage (see platform/core/Reset.h).
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/base/GpuContextController.h"
#include "dravik/components/Component.h"
#include "dravik/components/DisplayListComponent.h"
#include "dravik/tools/Hints.h"
#include "dravik/device/System.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/loadingbar/CubeLoadJump.h"
#include "dravik/loadingbar/CubeLoadRot.h"
#include "dravik/loadingbar/CubeLoadScale.h"
#include "dravik/media/Audio.h"
#include "dravik/network/HTTP.h"
#include "dravik/scene/DisplayListScene.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/text/ProfanityFilter.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "dravik/utilities/SnapWindow.h"
#include "dravik/utilities/extensions/Facebook.h"
#include "dravik/utilities/extensions/PushNotification.h"
#include "platform/core/Reset.h"

namespace {

using platform::core::Reset;
using namespace dravik;

// The scene machine first: it lets go of the screens; then the registries and customizations.
const bool screens = Reset::add(Reset::Stage::Screens, [] {
    scene::SceneController::reset();
    scene::GpuScene::resetShared();
    scene::DisplayListScene::resetShared();
    components::Component::resetShared();
    components::DisplayListComponent::resetShared();
});

// What holds display objects and frame work first, then the shell, then plain tables.
const bool framework = Reset::add(Reset::Stage::Framework, [] {
    tools::Quick::reset();
    tools::Hints::reset();
    media::Audio::resetAll();
    loadingbar::CubeLoadJump::reset();
    loadingbar::CubeLoadRot::reset();
    loadingbar::CubeLoadScale::reset();
    base::GpuContextController::reset();
    base::Application::resetSettings();
    base::Application::resetDisplayList();
    fullscreen::FullScreenExtension::reset();
    utilities::SnapWindow::reset();
    base::Assets::reset();
    network::HTTP::reset();
    utilities::Save::reset();
    utilities::extensions::Facebook::reset();
    utilities::extensions::PushNotification::reset();
    text::ProfanityFilter::reset();
    tools::Make::reset();
    device::System::clearOverride();
});

} // namespace
