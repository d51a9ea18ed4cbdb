#pragma once
// The real screens of a match on the widget tests' stage: the fixture's fake screens stand in for
// the neighbours that are not under test.
#include "MatchFixture.h"
#include "components/Components.h"
#include "scenes/UpwardCalls.h"
#include "dravik/base/Application.h"
#include "dravik/components/SpinnerRing.h"
#include "scenes/Game.h"

namespace roadtest {

class RoadFixture : public widgettest::MatchFixture {
protected:
    // The game's own registry in place of the widget tests' registrations.
    void SetUp() override {
        WidgetFixture::SetUp();
        components::Components::init();
        scenes::UpwardCalls::install();
        architecture::game::Achievement::setID(7);
        architecture::ScreenTable::bind("Game", scenes::Game::staticClass());
        signIn();
    }
    // A loaded room of ten questions in `mode`, and the game screen opened over it.
    std::shared_ptr<scenes::Game> play(const std::string& mode,
                                       const std::vector<std::pair<int, std::string>>& seats = {{7, ""}}) {
        makeRoom(mode, tenQuestions(), seats);
        scripted->clear();
        return std::dynamic_pointer_cast<scenes::Game>(go(scenes::Game::staticClass()));
    }
    static std::string current() {
        auto s = dravik::scene::SceneController::state().currentScene;
        return s ? s->className() : "";
    }
    static bool stageTouchable() { return dravik::base::Application::settings().engineStage->touchable(); }
};

} // namespace roadtest
