/*
 * Plays sounds by id out of three maps kept in one static state: the sound, its latest channel and
 * its record. An id enters them on its first successful lookup, and later plays reuse the sound.
 * Pausing saves a position that the next play resumes from, while killing saves none. Fades are
 * volume tweens on the channel that is current when the fade begins.
 */
#include "dravik/media/Audio.h"
#include "dravik/base/Assets.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Runtime.h"
#include <algorithm>

namespace dravik::media {

using platform::audio::SoundChannel;

Audio::State& Audio::state() {
    static State s;
    return s;
}

void Audio::resetAll() {
    // Channels are stopped first, because clearing the maps drops the references needed to reach
    // them.
    for (auto& [id, ch] : state().channels)
        if (ch) ch->stop();
    state() = {};
}


namespace {

int32_t repeatCount(int32_t loop) { return loop == -1 ? Audio::kEndless : loop; }
} // namespace

std::shared_ptr<SoundChannel> Audio::startFromTop(const std::string& id, int32_t loop) {
    // The sound must already be stored under `id`; `play` sees to that before each call.
    auto ch = state().sounds[id]->play(0, loop);
    if (ch) {
        ch->addEventListener(SoundChannel::SOUND_COMPLETE, [id](platform::display::Event&) {
            // The record is looked up again at the end, since `resetAll` may have removed it while
            // the sound was playing.
            auto it = state().details.find(id);
            if (it != state().details.end()) it->second.isPlaying = false;
        });
    }
    return ch;
}

std::shared_ptr<platform::audio::Sound> Audio::play(const std::string& id, int32_t loop) {
    loop = repeatCount(loop);
    auto d = state().details.find(id);
    if (d == state().details.end()) {
        auto sound = base::Assets::getAudio(id);
        if (!sound) return nullptr;
        // Stored before the start, because `startFromTop` reads the sound from the map.
        state().sounds[id] = sound;
        state().channels[id] = startFromTop(id, loop);
        state().details[id] = Details{true, 0, loop};
        return sound;
    }
    auto sound = state().sounds[id];
    Details& rec = d->second;
    if (rec.position > 0) {
        // Resume: the rest of the sound once, then from the top with this call's repeat count.
        auto ch = sound->play(rec.position, 0);
        if (ch) {
            ch->addEventListener(SoundChannel::SOUND_COMPLETE, [id, loop](platform::display::Event&) {
                // No record means everything was reset meanwhile, so the sound must not start
                // again.
                auto it = state().details.find(id);
                if (it == state().details.end()) return;
                state().channels[id] = startFromTop(id, loop);
                it->second.isPlaying = true;
            });
        }
        state().channels[id] = ch;
    } else {
        state().channels[id] = startFromTop(id, loop);
    }
    rec.loops = loop;
    rec.isPlaying = true;
    return sound;
}

void Audio::pause(const std::string& id) {
    auto d = state().details.find(id);
    if (d == state().details.end()) return;
    d->second.isPlaying = false;
    // The stored channel can be null when a start gave none; the saved position then stays as it
    // was.
    if (auto& ch = state().channels[id]) {
        d->second.position = ch->position();
        ch->stop();
    }
}

void Audio::kill(const std::string& id) {
    if (id.empty()) {
        // Records and channels are kept, so each id can be played again without a new lookup.
        for (auto& [name, rec] : state().details) {
            rec.isPlaying = false;
            if (auto& ch = state().channels[name]) ch->stop();
        }
        return;
    }
    auto d = state().details.find(id);
    if (d == state().details.end()) return;
    d->second.isPlaying = false;
    if (auto& ch = state().channels[id]) ch->stop();
}

bool Audio::isPlaying(const std::string& id) {
    auto d = state().details.find(id);
    return d != state().details.end() && d->second.isPlaying;
}

void Audio::setVolume(double percentage) { platform::audio::SoundMixer::get().setVolume(percentage); }

double Audio::volume() { return platform::audio::SoundMixer::get().volume(); }

void Audio::tweenVolume(const std::string& id, double from, double to, double duration, bool killAtEnd) {
    auto it = state().channels.find(id);
    if (it == state().channels.end() || !it->second) return;
    // The tween holds this channel itself, so a later play of the same id does not redirect the
    // fade.
    auto ch = it->second;
    // A negative `from` means the fade sets no starting volume and leaves from the channel's
    // present one.
    if (from >= 0) ch->setVolume(from);
    auto tween = platform::animation::Tween::create(nullptr, duration > 0 ? duration : 0);
    tween->animateFn([ch] { return ch->volume(); }, [ch](double v) { ch->setVolume(v); }, to);
    platform::animation::Juggler::main().add(tween);
    if (!killAtEnd) return;
    // A change of screen stops every tween, this one too; the song must still stop at the
    // fade's end, or two songs would go on together. So the kill runs on the runtime's timer,
    // which a change of screen leaves alone.
    auto end = platform::core::Timer::create(std::max(duration, 0.0) * 1000.0, 1);
    end->onTimer = [id] { kill(id); };
    end->start();
}

void Audio::fadeOut(const std::string& id, double duration) { tweenVolume(id, -1, 0, duration, true); }

void Audio::fadeIn(const std::string& id, double duration, int32_t loop) {
    // Playing comes first because the fade needs a current channel; an unknown id ends here.
    if (!play(id, loop)) return;
    tweenVolume(id, 0, 1, duration, false);
}

void Audio::crossFade(const std::string& fromID, const std::string& toID, double duration, int32_t loop) {
    // The two ids fade side by side over the same duration, and only the outgoing one is killed at
    // the end.
    fadeOut(fromID, duration);
    fadeIn(toID, duration, loop);
}

void Audio::fade(const std::string& id, double volume, double duration) { tweenVolume(id, -1, volume, duration, false); }

void Audio::reset(const std::string& id) {
    auto d = state().details.find(id);
    if (d == state().details.end()) return;
    pause(id);
    d->second.isPlaying = false;
    // Must follow `pause`, which has just saved the channel's position; the next play then starts
    // from the top.
    d->second.position = 0;
}

std::shared_ptr<SoundChannel> Audio::getChannel(const std::string& id) {
    auto it = state().channels.find(id);
    return it == state().channels.end() ? nullptr : it->second;
}

const Audio::Details* Audio::getDetails(const std::string& id) {
    auto d = state().details.find(id);
    // Points into the map itself, so it follows later changes and must not be kept past
    // `resetAll`.
    return d == state().details.end() ? nullptr : &d->second;
}

} // namespace dravik::media
