// The game's sounds, synthesised at build time from a readable source (tones, noise, envelopes): the sample
// bank's WAV files with the bank list, and the music streams.
//
//   # a comment
//   rate 22050                       (samples a second of every file; 8000..48000)
//   bank Samples                     (the bank list's name: <Name>.lst beside the folder <NAME>)
//   sample 0 ACCEPT                  (the bank's samples in number order, from 0)
//     tone square 1760 0.012 volume 0.35 attack 0.001 release 0.008
//     rest 0.01
//     tone noise 0 0.05 volume 0.2 release 0.04
//   stream MUSIC                     (a stream, <NAME>.WAV beside the bank list)
//     tone sine 261.63 0.25 volume 0.3 release 0.05
//
// A sound is its parts one after the other. A tone is a wave (sine, square, triangle or noise; noise ignores
// the frequency) of a frequency in Hz for a length in seconds, at a volume 0..1, rising over its attack and
// falling over its release; a rest is silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
struct SoundPart
{
    enum class Wave
    {
        Rest,
        Sine,
        Square,
        Triangle,
        Noise,
    };
    Wave wave = Wave::Rest;
    double frequency = 0.0, seconds = 0.0, volume = 1.0, attack = 0.0, release = 0.0;
};

struct SoundSource
{
    int line = 0;
    std::string name;
    bool stream = false;
    std::vector<SoundPart> parts;
};

struct SoundSet
{
    int32_t rate = 22050;
    std::string bank = "Samples";
    std::vector<SoundSource> sounds; // the bank's samples in number order and the streams
};

// Throws std::runtime_error "name:line: message".
SoundSet ParseSoundText(const std::string& text, const std::string& sourceName);
// 16-bit mono samples; the noise is drawn from a generator seeded by the sound's name, so every build makes
// the same bytes.
std::vector<int16_t> SynthesiseSound(const SoundSource& sound, int32_t rate);
// A PCM WAV file of 16-bit mono samples.
std::vector<uint8_t> BuildWavFile(const std::vector<int16_t>& samples, int32_t rate);

// tolvane-content sound <source> <asset root>: <root>/ASSETS/SOUND/PC/<Bank>.lst listing "<BANK>\<NAME>.WAV"
// a line in sample order, the samples' files, and <NAME>.WAV for each stream. 0, or throws.
int RunSoundCommand(const std::vector<std::string>& args);
} // namespace content
