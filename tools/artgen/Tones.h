#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// One placeholder sound: its asset name, the audio folder it ships in ("loading" or "rest") and
// its samples (mono, `kSampleRate` per second, -1..1).
struct Tone {
    std::string name;
    std::string folder;
    std::vector<float> samples;
};

constexpr int kSampleRate = 22050;

// The game's sound effects and songs, synthesised: short cues for the effects, loops of a few
// bars of soft chords for the songs.
std::vector<Tone> tones();

// Writes 16-bit PCM mono WAV.
bool writeWav(const Tone& tone, const std::filesystem::path& file);

} // namespace artgen
