/*
 * Synthesises short cues and songs as mono float samples and writes them out as WAV. Each sound
 * starts as a silent Buffer of fixed length; note(), pad() and noise() add into it, so layers mix
 * by summing, and done() then scales the sum to a chosen peak and hands the samples over. song()
 * fills such a buffer bar by bar from a SongPlan, and tones() collects the cues first, then the
 * songs. writeWav() turns one finished Tone into 16-bit samples behind a header.
 */
#include "Tones.h"
#include <algorithm>
#include <cmath>
#include <fstream>

namespace artgen {

namespace {

constexpr double kTau = 6.283185307179586;

// Equal temperament around A4: note 69 gives 440 Hz and 81, twelve semitones up, gives 880 Hz.
double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Buffer {
    // Overlapping layers may push sums past 1 here; done() scales them back.
    std::vector<float> s;
    explicit Buffer(double seconds) : s(size_t(seconds * kSampleRate), 0.f) {}
    double seconds() const { return double(s.size()) / kSampleRate; }

    // Adds a note: `shape` 0 sine, 1 triangle, 2 soft square; an attack and an exponential decay.
    void note(double start, double length, double freq, double amp, int shape = 0, double attack = 0.005,
              double decay = 6, double glideTo = 0) {
        const size_t a = size_t(std::max(0.0, start) * kSampleRate);
        const size_t n = size_t(length * kSampleRate);
        double phase = 0;
        // Whatever runs past the end of the buffer is dropped, so the buffer never grows.
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const double t = double(i) / kSampleRate;
            // A glide moves by equal ratios, not equal steps in Hz: from 300 to 900 it passes
            // about 520 Hz halfway.
            const double f = glideTo > 0 ? freq * std::pow(glideTo / freq, t / length) : freq;
            // Phase is summed sample by sample because the frequency can change; computing it as f
            // * t would bend a glide to the wrong pitches.
            phase += f / kSampleRate;
            const double p = phase - std::floor(phase);
            double v;
            // The triangle starts at its top: p = 0 gives 1, p = 0.5 gives -1.
            if (shape == 1)
                v = 4 * std::abs(p - 0.5) - 1;
            else if (shape == 2)
                v = std::sin(kTau * p) + std::sin(3 * kTau * p) / 3 + std::sin(5 * kTau * p) / 5;
            else
                v = std::sin(kTau * p);
            double env = std::min(1.0, t / attack) * std::exp(-decay * t);
            const double release = std::min(1.0, (length - t) / 0.01); // no click at the end
            s[a + i] += float(amp * v * env * std::max(0.0, release));
        }
    }

    // A pad: a chord that swells in and out over its length.
    void pad(double start, double length, const std::vector<double>& notes, double amp) {
        const size_t a = size_t(start * kSampleRate), n = size_t(length * kSampleRate);
        for (double m : notes) {
            const double f = midi(m);
            for (size_t i = 0; i < n && a + i < s.size(); ++i) {
                const double t = double(i) / kSampleRate;
                // Half a sine wave: silent at both ends and loudest in the middle, so pads in
                // neighbouring bars join without a click.
                const double env = std::sin(M_PI * t / length);
                s[a + i] += float(amp * env * (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2 * f * t)));
            }
        }
    }

    // Adds decaying noise from a seeded generator, so the same seed gives the same samples on each
    // run. The start must not be negative, as it isn't clamped here.
    void noise(double start, double length, double amp, double decay, unsigned seed = 1) {
        const size_t a = size_t(start * kSampleRate), n = size_t(length * kSampleRate);
        unsigned x = seed * 2654435761u + 1;
        double low = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            // The upper 24 bits of the state become a value from -1 to just under 1.
            const double w = (double(x >> 8) / double(1u << 24)) * 2 - 1;
            // A one-pole low-pass: each step moves 35% of the way to the new value, which takes
            // the harshness off the noise.
            low += (w - low) * 0.35;
            const double t = double(i) / kSampleRate;
            s[a + i] += float(amp * low * std::exp(-decay * t) * std::min(1.0, (length - t) / 0.005));
        }
    }

    // Call this last: it moves the samples out, so the buffer can't be used afterwards.
    std::vector<float> done(double peak = 0.8) {
        float top = 0;
        for (float v : s) top = std::max(top, std::abs(v));
        // A silent buffer stays as it is, which avoids dividing by zero.
        if (top > 0)
            for (float& v : s) v = float(v * peak / top);
        return std::move(s);
    }
};

// Every chord needs at least one note: song() takes the first for the bass and the last for the
// bells.
struct SongPlan {
    const char* name;
    const char* folder;
    double bpm;
    std::vector<std::vector<double>> chords; // one bar each, MIDI notes
    int arpPerBeat;                          // arpeggio notes per beat (0: none)
    bool bells;
};

std::vector<float> song(const SongPlan& plan) {
    // A bar is four beats: at 80 bpm a beat lasts 0.75 s and a bar 3 s, so four chords make 12 s.
    const double beat = 60.0 / plan.bpm, bar = 4 * beat;
    Buffer b(bar * plan.chords.size());
    for (size_t c = 0; c < plan.chords.size(); ++c) {
        const auto& chord = plan.chords[c];
        const double t0 = c * bar;
        b.pad(t0, bar, chord, 0.05);
        // The bass plays the chord's first note an octave down on each beat, stopping just short
        // of the next.
        for (int k = 0; k < 4; ++k) b.note(t0 + k * beat, beat * 0.95, midi(chord[0] - 12), 0.22, 1, 0.01, 3);
        if (plan.arpPerBeat > 0) {
            const int steps = 4 * plan.arpPerBeat;
            const double step = beat / plan.arpPerBeat;
            for (int k = 0; k < steps; ++k) {
                // Walks up the chord, then repeats it an octave higher, and so on in turn. With
                // {53, 57, 60} and two notes per beat the bar runs 53, 57, 60, 65, 69, 72, 53, 57.
                const double m = chord[size_t(k) % chord.size()] + 12 * ((k / int(chord.size())) % 2);
                b.note(t0 + k * step, step * 0.98, midi(m), 0.11, 0, 0.004, 9);
            }
        }
        // Bells ring on the first and third beats and last 1.9 beats, so the second one still ends
        // inside its bar.
        if (plan.bells)
            for (int k = 0; k < 4; k += 2) b.note(t0 + k * beat, beat * 1.9, midi(chord.back() + 12), 0.12, 0, 0.002, 2.5);
    }
    return b.done(0.7);
}

} // namespace

std::vector<Tone> tones() {
    std::vector<Tone> out;
    auto add = [&](const char* name, std::vector<float> s, const char* folder = "rest") {
        out.push_back({name, folder, std::move(s)});
    };

    {   // a light tap
        Buffer b(0.06);
        b.noise(0, 0.03, 0.5, 120);
        b.note(0, 0.05, 1900, 0.5, 0, 0.001, 90);
        add("analogue_click", b.done(0.6));
    }
    {   // a soft swoosh
        Buffer b(0.22);
        b.noise(0, 0.22, 0.6, 10, 7);
        b.note(0, 0.2, 300, 0.25, 0, 0.03, 8, 900);
        add("burger", b.done(0.5));
    }
    {
        Buffer b(0.45);
        b.note(0, 0.2, midi(76), 0.5, 0, 0.004, 8);
        b.note(0.12, 0.33, midi(81), 0.5, 0, 0.004, 6);
        add("question_presented", b.done());
    }
    {
        Buffer b(0.55);
        b.note(0, 0.2, midi(72), 0.45, 0, 0.003, 7);
        b.note(0.1, 0.2, midi(76), 0.45, 0, 0.003, 7);
        b.note(0.2, 0.35, midi(79), 0.5, 0, 0.003, 5);
        add("answer_correct", b.done());
    }
    {
        Buffer b(0.5);
        b.note(0, 0.22, midi(58), 0.4, 2, 0.005, 5);
        b.note(0.2, 0.3, midi(55), 0.4, 2, 0.005, 5);
        add("answer_incorrect", b.done(0.6));
    }
    {
        Buffer b(0.5);
        b.note(0, 0.12, midi(83), 0.45, 0, 0.002, 12);
        b.note(0.08, 0.42, midi(88), 0.5, 0, 0.002, 6);
        add("item_purchased", b.done());
    }
    {
        Buffer b(0.7);
        // Six overlapping notes fall by whole tones from 93 to 83; the last starts at 0.35 s and
        // ends with the buffer at 0.7 s.
        for (int i = 0; i < 6; ++i) b.note(i * 0.07, 0.35, midi(93 - i * 2), 0.3, 0, 0.002, 7);
        b.note(0, 0.7, midi(81), 0.15, 0, 0.1, 3);
        add("powerup_freeze", b.done());
    }
    {
        Buffer b(0.3);
        b.note(0, 0.1, midi(79), 0.45, 1, 0.002, 18);
        b.note(0.13, 0.15, midi(74), 0.45, 1, 0.002, 14);
        add("powerup_5050", b.done());
    }
    {   // ticks while points count
        Buffer b(1.5);
        for (int i = 0; i < 30; ++i) b.note(i * 0.05, 0.035, 1400 + 10 * i, 0.35, 0, 0.001, 70);
        add("points", b.done(0.5));
    }
    {
        Buffer b(0.28);
        b.note(0, 0.28, 500, 0.45, 0, 0.01, 6, 1000);
        add("notifyUp", b.done(0.55));
    }
    {
        Buffer b(0.28);
        b.note(0, 0.28, 900, 0.45, 0, 0.01, 6, 450);
        add("notifyDown", b.done(0.55));
    }

    const SongPlan songs[] = {
        {"loading", "loading", 80, {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}}, 1, false},
        {"menu", "rest", 96, {{53, 57, 60}, {48, 52, 55}, {50, 53, 57}, {46, 50, 53}}, 2, false},
        {"search1", "rest", 110, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, 2, false},
        {"search2", "rest", 110, {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}, 2, false},
        {"game1", "rest", 128, {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}}, 4, false},
        {"game2", "rest", 132, {{55, 58, 62}, {51, 55, 58}, {58, 62, 65}, {53, 57, 60}}, 4, false},
        {"victory1", "rest", 120, {{60, 64, 67}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}}, 2, true},
        {"victory2", "rest", 120, {{62, 66, 69}, {55, 59, 62}, {57, 61, 64}, {62, 66, 69}}, 2, true},
    };
    for (const auto& s : songs) add(s.name, song(s), s.folder);
    return out;
}

bool writeWav(const Tone& tone, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample, one channel.
    const uint32_t dataBytes = uint32_t(tone.samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : tone.samples) {
        // Clamping keeps the scaled value within int16_t, from -32767 to 32767.
        const int16_t s = int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
        out.write(reinterpret_cast<const char*>(&s), 2);
    }
    // Closing flushes what is still buffered, so a late write error also shows in the result, as
    // does a file that failed to open.
    out.close();
    return !out.fail();
}

} // namespace artgen
