#include "dravik/media/Audio.h"
#include "dravik/base/Assets.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include <algorithm>

namespace dravik::media {

using platform::audio::SoundChannel;

std::map<std::string, std::shared_ptr<platform::audio::Sound>> Audio::sounds;
std::map<std::string, std::shared_ptr<SoundChannel>> Audio::channels;
std::map<std::string, Audio::Details> Audio::details;

struct AudioReset {
    static void reset() {
        for (auto& [id, ch] : Audio::channels)
            if (ch) ch->stop();
        Audio::channels.clear();
        Audio::details.clear();
        Audio::sounds.clear();
    }
};

namespace {
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Framework, [] { AudioReset::reset(); });

int32_t repeatCount(int32_t loop) { return loop == -1 ? Audio::kEndless : loop; }
} // namespace

std::shared_ptr<SoundChannel> Audio::startFromTop(const std::string& id, int32_t loop) {
    auto ch = sounds[id]->play(0, loop);
    if (ch) {
        ch->addEventListener(SoundChannel::SOUND_COMPLETE, [id](platform::display::Event&) {
            auto it = details.find(id);
            if (it != details.end()) it->second.isPlaying = false;
        });
    }
    return ch;
}

std::shared_ptr<platform::audio::Sound> Audio::play(const std::string& id, int32_t loop) {
    loop = repeatCount(loop);
    auto d = details.find(id);
    if (d == details.end()) {
        auto sound = base::Assets::getAudio(id);
        if (!sound) return nullptr;
        sounds[id] = sound;
        channels[id] = startFromTop(id, loop);
        details[id] = Details{true, 0, loop};
        return sound;
    }
    auto sound = sounds[id];
    Details& rec = d->second;
    if (rec.position > 0) {
        // Resume: the rest of the sound once, then from the top with this call's repeat count.
        auto ch = sound->play(rec.position, 0);
        if (ch) {
            ch->addEventListener(SoundChannel::SOUND_COMPLETE, [id, loop](platform::display::Event&) {
                auto it = details.find(id);
                if (it == details.end()) return;
                channels[id] = startFromTop(id, loop);
                it->second.isPlaying = true;
            });
        }
        channels[id] = ch;
    } else {
        channels[id] = startFromTop(id, loop);
    }
    rec.loops = loop;
    rec.isPlaying = true;
    return sound;
}

void Audio::pause(const std::string& id) {
    auto d = details.find(id);
    if (d == details.end()) return;
    d->second.isPlaying = false;
    if (auto& ch = channels[id]) {
        d->second.position = ch->position();
        ch->stop();
    }
}

void Audio::kill(const std::string& id) {
    if (id.empty()) {
        for (auto& [name, rec] : details) {
            rec.isPlaying = false;
            if (auto& ch = channels[name]) ch->stop();
        }
        return;
    }
    auto d = details.find(id);
    if (d == details.end()) return;
    d->second.isPlaying = false;
    if (auto& ch = channels[id]) ch->stop();
}

bool Audio::isPlaying(const std::string& id) {
    auto d = details.find(id);
    return d != details.end() && d->second.isPlaying;
}

void Audio::setVolume(double percentage) { platform::audio::SoundMixer::get().setVolume(percentage); }

double Audio::volume() { return platform::audio::SoundMixer::get().volume(); }

void Audio::tweenVolume(const std::string& id, double from, double to, double duration, bool killAtEnd) {
    auto it = channels.find(id);
    if (it == channels.end() || !it->second) return;
    auto ch = it->second;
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
    if (!play(id, loop)) return;
    tweenVolume(id, 0, 1, duration, false);
}

void Audio::crossFade(const std::string& fromID, const std::string& toID, double duration, int32_t loop) {
    fadeOut(fromID, duration);
    fadeIn(toID, duration, loop);
}

void Audio::fade(const std::string& id, double volume, double duration) { tweenVolume(id, -1, volume, duration, false); }

void Audio::reset(const std::string& id) {
    auto d = details.find(id);
    if (d == details.end()) return;
    pause(id);
    d->second.isPlaying = false;
    d->second.position = 0;
}

std::shared_ptr<SoundChannel> Audio::getChannel(const std::string& id) {
    auto it = channels.find(id);
    return it == channels.end() ? nullptr : it->second;
}

const Audio::Details* Audio::getDetails(const std::string& id) {
    auto d = details.find(id);
    return d == details.end() ? nullptr : &d->second;
}

} // namespace dravik::media
