/*
 * Gives the play tests one fixture that runs the game's model with a scripted service and recorded
 * widgets in place of the real ones. Set-up clears the global state and rebuilds it step by step,
 * ending with a signed-in player; tear-down clears it again. A test calls the model, answers its
 * requests through svc(), moves time with advance or frames, and reads the outcome from boxes,
 * rankDialogs and the current screen. The widget callbacks hold a pointer to the fixture and so
 * must not run after it is gone.
 */
#pragma once
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "architecture/game/ServiceModel.h"
#include "dravik/base/Application.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataDirectory.h"
#include "platform/xml/XMLNode.h"
#include "model/ModelTestSupport.h"
#include "support/ServiceTestKit.h"
#include "support/StubWidgets.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace playmodel {

using XMLPtr = std::shared_ptr<platform::xml::XMLNode>;

// Screens standing in for the game's own, bound in the fixed table of screens.
#define PLAYMODEL_SCREEN(Name)                   \
    class Name : public dravik::scene::GpuScene { \
        ZV_CLASS_DECL()                          \
    };
// The names matter as text too: currentScreen() returns the class name, and tests compare it with
// strings such as "PregameSplash".
PLAYMODEL_SCREEN(Menu)
PLAYMODEL_SCREEN(PregameSplash)
PLAYMODEL_SCREEN(Challenges)
PLAYMODEL_SCREEN(Store)
PLAYMODEL_SCREEN(Settings)
#undef PLAYMODEL_SCREEN

// Reply texts, as the model's tests write them.
using modeltest::reply;
using modeltest::row;
using modeltest::xml;

// What the widgets were asked to do.
struct Shown {
    // The target is empty when the box offers nothing to view.
    std::string text, target;
    // Both stay empty for a text shown in the latest box, so a test can press buttons only on
    // boxes that came through showInCurrentScreen.
    architecture::game::Widgets::Action onClose, onView;
};

// A fresh state on virtual time: an engine of the design size for the scene machine, a local
// store in a temporary folder, the signed-in player 7 ("zorp") with a stored credential, the
// fake screens bound, debug lines captured and the message box and rank dialog recorded.
class PlayModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before everything else, so that nothing left by an earlier test in the same
        // process mixes with the state built below.
        platform::core::Reset::all();
        platform::core::Runtime::get().setVirtual(true);
        platform::core::Log::capture(true);
        platform::core::Log::clearCaptured();
        scripted = std::make_unique<testsupport::ScriptedService>();
        dravik::base::Application::settings().fullScreenNoStretch = true;
        dravik::base::Application::settings().engineStage = dravik::fullscreen::FullScreenExtension::createEngine(1080, 1920);
        // The folder is chosen before the store is opened, so that the store works in the
        // temporary folder.
        platform::storage::DataDirectory::set(data.str());
        dravik::utilities::Save::init("HalvexVorlap", true);
        using architecture::ScreenTable;
        ScreenTable::bind("Menu", Menu::staticClass());
        ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
        ScreenTable::bind("Challenges", Challenges::staticClass());
        ScreenTable::bind("Store", Store::staticClass());
        ScreenTable::bind("Settings", Settings::staticClass());
        architecture::installModel(std::make_shared<architecture::game::ServiceModel>());
        // Needs the store opened above, because signing in also saves the credential.
        signIn(7, "zorp", "cred-7");
        using Action = architecture::game::Widgets::Action;
        widgets = testsupport::StubWidgets::install();
        widgets->on.showInCurrentScreen = [this](const std::string& text, const std::string& target, Action onClose,
                                                 Action onView) {
            // Returning false tells the model that the screen took no box; nothing is recorded
            // then, and the notification tests expect the entry to stay queued.
            if (!screenHasBox) return false;
            boxes.push_back({text, target, std::move(onClose), std::move(onView)});
            return true;
        };
        widgets->on.showInLatestBox = [this](const std::string& text) { boxes.push_back({text, "", {}, {}}); };
        widgets->on.showRankDialog = [this] { ++rankDialogs; };
    }
    void TearDown() override {
        // A derived fixture may have dropped the service already; resetting an empty pointer does
        // nothing.
        scripted.reset();
        platform::core::Log::capture(false);
        platform::core::Reset::all();
    }

    // Makes `id` the signed-in player with `credential` stored for `name`.
    static void signIn(int id, const std::string& name, const std::string& credential) {
        architecture::game::User::create(
            xml(row({{"ID", std::to_string(id)}, {"Username", name}, {"Password", credential}})), nullptr, true);
    }
    // Runs two frames after asking for the transition, so that callers find the new screen in
    // place.
    static void go(const dravik::base::ClassInfo& screen) {
        dravik::scene::SceneController::transition(screen);
        frames(2);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
    }
    static void advance(double seconds) { platform::core::Runtime::get().advance(seconds); }
    static std::string currentScreen() {
        // Without a current scene the result is an empty string, so a comparison fails instead of
        // reading through a null pointer.
        auto s = dravik::scene::SceneController::state().currentScene;
        return s ? s->className() : "";
    }
    // A current room whose seats are `ids`, with their users fetched.
    architecture::game::RoomPtr seatRoom(const std::vector<int>& ids) {
        std::vector<std::string> seats;
        // The rematch tests later expect this 55 as the roomid of their requests.
        for (int id : ids) seats.push_back(row({{"UserID", std::to_string(id)}, {"QuestionSetID", "55"}}));
        bool done = false;
        auto room = architecture::game::Room::create(xml(reply(seats)), [&] { done = true; });
        EXPECT_TRUE(svc().answer("GetQuestionSetByID", "<root/>"));
        for (size_t i = 0; i < ids.size(); ++i) {
            // Takes whichever user request is pending and echoes its own userid, so the order in
            // which the room asks for its users does not matter.
            const Sent* asked = svc().pending("GetUserData");
            EXPECT_TRUE(asked);
            // EXPECT_TRUE does not end the function, and a fatal assertion cannot be used in one
            // that returns a value, so the null case leaves the loop here.
            if (!asked) break;
            svc().answer("GetUserData", reply({row({{"ID", asked->param("userid").value_or("0")}})}));
        }
        EXPECT_TRUE(done);
        // Forgets the requests made while seating, so that a test can compare the whole list of
        // what it sent itself.
        svc().clear();
        return room;
    }

    using Sent = testsupport::Sent;
    testsupport::TempDir data;
    std::unique_ptr<testsupport::ScriptedService> scripted;
    // Valid only while scripted is set, that is, from the base set-up until the service is
    // dropped.
    testsupport::ScriptedService& svc() { return *scripted; }
    std::shared_ptr<testsupport::StubWidgets> widgets;
    // Boxes in the order they were shown; closing one does not remove it.
    std::vector<Shown> boxes;
    bool screenHasBox = true;
    int rankDialogs = 0;
};

} // namespace playmodel
