#pragma once
#include "dravik/scene/GpuScene.h"
#include <string>

namespace scenes {

// The first screen: opens the local store, applies the saved settings, draws the generated
// textures and loads the rest of the assets behind a turning spinner, then moves on to
// registration on the first launch, to sign-in afterwards, or to the leaderboards in the
// leaderboard edition.
class Loading : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr double MUSIC_DELAY = 0.1;
    static constexpr double MUSIC_FADE = 2;
    static constexpr double NEXT_SCREEN_DELAY = 0.25;
    // Files the load of the remaining assets reads in one frame.
    static constexpr int REST_FILES_PER_FRAME = 64;

    void init() override;
    void ready() override;

    // The name of the screen that follows, chosen in init().
    const std::string& nextScreen() const { return next_; }

private:
    // Opens the next screen through the screen table; stays here with a debug line when that
    // screen is not part of this build yet.
    void openNext();
    std::string next_;
};

} // namespace scenes
