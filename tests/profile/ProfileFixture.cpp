/*
 * Sets up and clears away what the profile tests share, and signs players in. start boots the
 * surface before it registers components and binds screens by name, and a test has to sign in
 * after that. Most tests then answer requests through the scripted service; signInAtStandin drops
 * it and waits for a real reply.
 */
#include "ProfileFixture.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "components/BackButton.h"
#include "components/Components.h"
#include "scenes/UpwardCalls.h"
#include "controls/ProfilePhoto.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/xml/XMLNode.h"
#include "scenes/Screens.h"

ZV_CLASS_DEF(profiletest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(profiletest::Login, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(profiletest::Store, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(profiletest::Leaderboards, "scenes", dravik::scene::GpuScene)

namespace profiletest {

using architecture::game::User;
using dravik::scene::SceneController;

// Has to be set before the screen opens, because init reads it once to create the photo.
architecture::game::UserPtr Leaderboards::shown;

void Leaderboards::init() {
    // shared_from_this needs an object that a shared pointer already owns, so this belongs in init
    // and would fail in the constructor.
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // The leaderboard test taps at an offset from this same 320, 600; moving the photo means
    // moving that tap.
    controls::ProfilePhoto::create(self, shown, 320, 600, controls::ProfilePhoto::LARGE);
}

void ProfileFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("profile").string();
    boot(w, h);
    components::Components::init();
    scenes::UpwardCalls::install();
    scenes::Screens::bindAll();
    using architecture::ScreenTable;
    // The plain neighbours get the names of game screens, so opening one by name lands on a simple
    // page that needs no data.
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("Login", Login::staticClass());
    ScreenTable::bind("Store", Store::staticClass());
    ScreenTable::bind("Leaderboards", Leaderboards::staticClass());
}

void ProfileFixture::TearDown() {
    scripted.reset();
    // A static outlives the test, so the player is released here and does not reach the next one.
    Leaderboards::shown.reset();
    ScreenFixture::TearDown();
}

architecture::game::UserPtr ProfileFixture::signIn(const std::string& row) {
    // The last argument is what makes this user the current one; player leaves it out and so
    // creates a user without signing anyone in.
    return User::create(platform::xml::XMLNode::parse("<root><row " + row + "/></root>"), nullptr, true);
}

architecture::game::UserPtr ProfileFixture::player(const std::string& row) {
    return User::create(platform::xml::XMLNode::parse("<root><row " + row + "/></root>"));
}

bool ProfileFixture::signInAtStandin(const std::string& username, const std::string& credential) {
    using dravik::utilities::Save;
    // With the scripted service gone, the login below is no longer answered by the test, hence the
    // wait at the end.
    scripted.reset();
    Save::data("username", username);
    // The credential is stored per name, under "password" followed by the username.
    Save::data("password" + username, credential);
    bool done = false;
    architecture::Database::login(platform::core::Value(username), platform::core::Value(credential),
                                  [&done](platform::xml::XMLNodePtr reply) {
                                      // Only the end of User::create counts as done, not the
                                      // arrival of the reply, since the check below reads the user
                                      // that it creates.
                                      User::create(reply, [&done] { done = true; }, true);
                                  },
                                  [&done] { done = true; });
    // done is also set when the login fails, so it only ends the wait. Success is judged by a
    // current user with an id other than 0.
    return testsupport::pumpUntil([&] { return done; }) && User::state().current && User::state().current->id != 0;
}

void ProfileFixture::backTap() {
    auto s = SceneController::state().currentScene;
    auto back = s ? s->getComponent<components::BackButton>() : nullptr;
    // A fatal check leaves only this helper; the calling test runs on and fails at its own next
    // expectation.
    ASSERT_TRUE(back && back->button);
    tapOn(back->button);
}

} // namespace profiletest
