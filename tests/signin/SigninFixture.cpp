/*
 * Boots a display for the sign-in tests and then fills in what the screens need. start() notes the
 * screenshot folder, boots at the given size, binds six names to scene classes in ScreenTable, and
 * finally has registerWidgets() tell GpuScene which widget classes go with which scenes. Store and
 * Events are bound too, but get no widgets here.
 */
#include "SigninFixture.h"
#include "architecture/ScreenTable.h"
#include "components/BackButton.h"
#include "components/Background.h"
#include "components/Burger.h"
#include "components/CustomError.h"
#include "components/HalvexLogo.h"
#include "components/LoginInfo.h"
#include "components/ModeSelector.h"
#include "components/RankDialog.h"
#include "components/TransferDialog.h"
#include "components/Tutorial.h"
#include "components/VorlapLogo.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "scenes/ForgotPassword.h"
#include "scenes/Login.h"
#include "scenes/Menu.h"
#include "scenes/Register.h"
#include "scenes/UpwardCalls.h"

ZV_CLASS_DEF(signintest::Store, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(signintest::Events, "scenes", dravik::scene::GpuScene)

namespace signintest {

using dravik::scene::GpuScene;

namespace {
// The widgets the game's registry gives the sign-in screens, in its order, and the game's answers
// to the layers below.
void registerWidgets() {
    scenes::UpwardCalls::install();
    using dravik::base::ClassList;
    // These three scenes share most of their widgets. Menu is kept out because it has a list of
    // its own below, so a widget meant for all four must be added twice, as Background is.
    const ClassList screens{&scenes::Login::staticClass(), &scenes::Register::staticClass(),
                            &scenes::ForgotPassword::staticClass()};
    GpuScene::addComponent(components::Background::staticClass(), screens);
    GpuScene::addComponent(components::CustomError::staticClass(), screens);
    GpuScene::addComponent(dravik::components::SpinnerRing::staticClass(), screens);
    // Login alone gets this dialog; its place between SpinnerRing and VorlapLogo is part of the
    // registry's order.
    GpuScene::addComponent(components::TransferDialog::staticClass(), ClassList{&scenes::Login::staticClass()});
    GpuScene::addComponent(components::VorlapLogo::staticClass(), screens);
    GpuScene::addComponent(components::HalvexLogo::staticClass(), screens);
    GpuScene::addComponent(components::LoginInfo::staticClass(), screens);
    const ClassList menu{&scenes::Menu::staticClass()};
    GpuScene::addComponent(components::Background::staticClass(), menu);
    GpuScene::addComponent(components::CustomError::staticClass(), menu);
    GpuScene::addComponent(dravik::components::SpinnerRing::staticClass(), menu);
    GpuScene::addComponent(components::ModeSelector::staticClass(), menu);
    GpuScene::addComponent(components::Burger::staticClass(), menu);
    GpuScene::addComponent(components::Tutorial::staticClass(), menu);
    GpuScene::addComponent(components::RankDialog::staticClass(), menu);
    // Login and Menu are left out, so of the four scenes with widgets only Register and
    // ForgotPassword get this one.
    GpuScene::addComponent(components::BackButton::staticClass(),
                           ClassList{&scenes::Register::staticClass(), &scenes::ForgotPassword::staticClass()});
}
} // namespace

void SigninFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("signin").string();
    boot(w, h);

    using architecture::ScreenTable;
    ScreenTable::bind("Login", scenes::Login::staticClass());
    ScreenTable::bind("Register", scenes::Register::staticClass());
    ScreenTable::bind("ForgotPassword", scenes::ForgotPassword::staticClass());
    ScreenTable::bind("Menu", scenes::Menu::staticClass());
    // Both are bound so that a sign-in path leading to them finds a screen under that name.
    ScreenTable::bind("Store", Store::staticClass());
    ScreenTable::bind("Events", Events::staticClass());
    registerWidgets();
}

} // namespace signintest
