#pragma once
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace dravik::media {

// The static sound player. Sounds are named by their asset name (Assets::getAudio). Each id keeps
// its sound, the channel of its latest play and a small record; only the latest channel of an id
// is reached by pause, kill and the fades, while earlier plays go on to their end.
//
// A repeat count is the number of extra plays after the first (0 plays once); -1 means endless
// (2147483647).
class Audio {
public:
    struct Details {
        bool isPlaying = false;
        double position = 0; // milliseconds: where `pause` stopped; 0 until then, cleared by `reset`
        int32_t loops = 0;   // repeat count of the latest play
    };

    // Starts the id (from the position a pause saved, if any); null when no loaded sound has that name.
    static std::shared_ptr<platform::audio::Sound> play(const std::string& id, int32_t loop = 0);
    // Stops the id and remembers where it was.
    static void pause(const std::string& id);
    // Stops the id's latest channel; the empty text stops every id.
    static void kill(const std::string& id = "");
    static bool isPlaying(const std::string& id);
    // The global volume, 0..1.
    static void setVolume(double percentage);
    static double volume();

    // Volume fades over `duration` seconds, as tweens of the main juggler (a change of screen
    // stops them where they are).
    static void fadeIn(const std::string& id, double duration = 0.5, int32_t loop = 0);
    static void fadeOut(const std::string& id, double duration = 0.5);
    static void crossFade(const std::string& fromID, const std::string& toID, double duration = 0.5,
                          int32_t loop = 0);
    static void fade(const std::string& id, double volume, double duration = 0.5);

    // `pause`, then forgets the saved position.
    static void reset(const std::string& id);
    // The id's latest channel, or null.
    static std::shared_ptr<platform::audio::SoundChannel> getChannel(const std::string& id);
    // The id's record, or null for an id never played.
    static const Details* getDetails(const std::string& id);

    static constexpr int32_t kEndless = 2147483647;

    // Stops every channel and forgets every sound (tests).
    static void resetAll();

private:
    struct State {
        std::map<std::string, std::shared_ptr<platform::audio::Sound>> sounds;
        std::map<std::string, std::shared_ptr<platform::audio::SoundChannel>> channels;
        std::map<std::string, Details> details;
    };
    static State& state();
    // Starts a channel at 0 whose end clears the id's isPlaying.
    static std::shared_ptr<platform::audio::SoundChannel> startFromTop(const std::string& id, int32_t loop);
    static void tweenVolume(const std::string& id, double from, double to, double duration, bool killAtEnd);
};

} // namespace dravik::media
