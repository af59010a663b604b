/*
 * Turns a line-based sound description into 16-bit mono WAV files and a list of the bank's
 * samples. RunSoundCommand reads the source, ParseSoundText makes a SoundSet of it, and each sound
 * then passes through SynthesiseSound and BuildWavFile before it is written. Parsing ends before
 * the first folder or file is made, so a fault in the source leaves the output untouched.
 * Synthesis and the WAV header take the same rate from the set; if they differed, the sound would
 * play at the wrong pitch and speed.
 */
#include "tools/content/sound_writer.h"

#include "tools/content/archive_packer.h"
#include "tools/content/source_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace content
{
namespace
{
// Bounds each tone or rest, not the whole sound: at 48000 samples a second one part makes at most
// 1,440,000 samples.
constexpr double kLongestPart = 30.0; // seconds

// Decimal with the place of the fault.
double Decimal(const std::string& word, double low, double high, const std::string& source, int line,
               const char* what)
{
    try
    {
        // The qualifier is needed: inside this namespace the local overload hides the shared one.
        return content::Decimal(word, low, high, what);
    }
    catch (const std::runtime_error& e)
    {
        throw Fault(source, line, e.what());
    }
}

bool IsFileName(const std::string& name)
{
    // The names become parts of output paths, so dots, separators and blanks are refused, as is an
    // empty name.
    return !name.empty() && name.size() <= 32 &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // isalnum is undefined for negative values, which a plain char above 127 can have,
               // hence the cast.
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
           });
}

SoundPart::Wave WaveOf(const std::string& word, const std::string& source, int line)
{
    if (word == "sine") return SoundPart::Wave::Sine;
    if (word == "square") return SoundPart::Wave::Square;
    if (word == "triangle") return SoundPart::Wave::Triangle;
    if (word == "noise") return SoundPart::Wave::Noise;
    throw Fault(source, line, "unknown wave '" + word + "' (sine, square, triangle or noise)");
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

SoundSet ParseSoundText(const std::string& text, const std::string& source)
{
    SoundSet set;
    std::istringstream in(text);
    int line = 0;
    int32_t samples = 0;
    for (std::string raw; std::getline(in, raw);)
    {
        ++line;
        const std::vector<std::string> w = Words(raw.substr(0, raw.find('#')));
        if (w.empty()) continue;
        if (w[0] == "rate" && w.size() == 2)
        {
            // The cast drops a fraction: 22050.7 becomes 22050. Rate and bank may stand anywhere,
            // and the last one given holds for all sounds, as synthesis waits for the whole
            // source.
            set.rate = static_cast<int32_t>(Decimal(w[1], 8000, 48000, source, line, "rate"));
        }
        else if (w[0] == "bank" && w.size() == 2)
        {
            if (!IsFileName(w[1])) throw Fault(source, line, "bank name '" + w[1] + "' is no plain file name");
            set.bank = w[1];
        }
        else if (w[0] == "sample" && w.size() == 3)
        {
            // The number must equal the count of samples so far, which rules out gaps and repeats;
            // streams in between do not count.
            if (Number(w[1], 255, "sample number") != static_cast<uint32_t>(samples))
                throw Fault(source, line, "samples go in number order: expected " + std::to_string(samples));
            if (!IsFileName(w[2])) throw Fault(source, line, "sound name '" + w[2] + "' is no plain file name");
            ++samples;
            set.sounds.push_back({line, w[2], false, {}});
        }
        else if (w[0] == "stream" && w.size() == 2)
        {
            if (!IsFileName(w[1])) throw Fault(source, line, "sound name '" + w[1] + "' is no plain file name");
            set.sounds.push_back({line, w[1], true, {}});
        }
        else if ((w[0] == "tone" && w.size() >= 4) || (w[0] == "rest" && w.size() == 2))
        {
            if (set.sounds.empty()) throw Fault(source, line, w[0] + " before any sample or stream");
            SoundPart part;
            if (w[0] == "rest")
            {
                part.seconds = Decimal(w[1], 0.0, kLongestPart, source, line, "length");
            }
            else
            {
                part.wave = WaveOf(w[1], source, line);
                part.frequency = Decimal(w[2], 0.0, 20000.0, source, line, "frequency");
                // Read before the settings because the length is the upper bound of attack and
                // release.
                part.seconds = Decimal(w[3], 0.0, kLongestPart, source, line, "length");
                if ((w.size() - 4) % 2 != 0) throw Fault(source, line, "each tone setting takes one value");
                for (size_t i = 4; i < w.size(); i += 2)
                {
                    if (w[i] == "volume")
                        part.volume = Decimal(w[i + 1], 0.0, 1.0, source, line, "volume");
                    else if (w[i] == "attack")
                        part.attack = Decimal(w[i + 1], 0.0, part.seconds, source, line, "attack");
                    else if (w[i] == "release")
                        part.release = Decimal(w[i + 1], 0.0, part.seconds, source, line, "release");
                    else
                        throw Fault(source, line, "unknown tone setting '" + w[i] + "'");
                }
            }
            set.sounds.back().parts.push_back(part);
        }
        else
        {
            throw Fault(source, line, "cannot read '" + Trim(raw) + "'");
        }
    }
    // A sound's parts end only at the next sound or the end of the text, so this check waits for
    // the loop; the fault names the line that declared the sound.
    for (const SoundSource& sound : set.sounds)
        if (sound.parts.empty()) throw Fault(source, sound.line, "sound " + sound.name + " has no tone or rest");
    return set;
}

std::vector<int16_t> SynthesiseSound(const SoundSource& sound, int32_t rate)
{
    uint32_t seed = 0;
    for (char c : sound.name)
        seed = seed * 31u + static_cast<unsigned char>(c);
    // One generator serves the whole sound, so a second noise part carries on the sequence instead
    // of repeating the first.
    SeededDraws noise(seed);
    std::vector<int16_t> out;
    for (const SoundPart& part : sound.parts)
    {
        // 0.012 seconds at 22050 are 264.6, rounded to 265 samples.
        const auto count = static_cast<size_t>(std::lround(part.seconds * rate));
        for (size_t i = 0; i < count; ++i)
        {
            const double t = static_cast<double>(i) / rate;
            // Position within one cycle, from 0 up to but not including 1; it starts again at 0
            // with each part.
            const double phase = std::fmod(t * part.frequency, 1.0);
            double value = 0.0;
            switch (part.wave)
            {
            case SoundPart::Wave::Rest: break;
            case SoundPart::Wave::Sine: value = std::sin(2.0 * std::numbers::pi * phase); break;
            case SoundPart::Wave::Square: value = phase < 0.5 ? 1.0 : -1.0; break;
            // -1 at phase 0, 0 at 0.25, 1 at 0.5, then down again.
            case SoundPart::Wave::Triangle: value = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            // Maps the draws onto -1..1: 0 gives -1, and 65535 / 32767.5 - 1 gives 1.
            case SoundPart::Wave::Noise: value = noise.Below(65536) / 32767.5 - 1.0; break;
            }
            double envelope = 1.0;
            if (part.attack > 0.0 && t < part.attack) envelope = t / part.attack;
            const double left = part.seconds - t;
            // Where attack and release overlap, the smaller factor wins: a 0.01 second tone with
            // both at 0.01 peaks at half volume in its middle.
            if (part.release > 0.0 && left < part.release) envelope = std::min(envelope, left / part.release);
            // Scaling by 32767 keeps 1.0 within int16_t; the clamp does the same for a volume
            // above 1 from a caller that does not use the parser.
            out.push_back(static_cast<int16_t>(std::lround(std::clamp(value * envelope * part.volume, -1.0, 1.0) *
                                                           32767.0)));
        }
    }
    return out;
}

std::vector<uint8_t> BuildWavFile(const std::vector<int16_t>& samples, int32_t rate)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    const auto text = [&](size_t at, const char* four) { std::copy(four, four + 4, out.begin() + at); };
    text(0, "RIFF");
    // The RIFF size leaves out the first 8 bytes: 265 samples are 530 data bytes, 566 here, in a
    // file of 574.
    PutLittleEndian(out, 4, 36 + dataBytes);
    text(8, "WAVE");
    text(12, "fmt ");
    PutLittleEndian(out, 16, 16);
    PutLittleEndian(out, 20, 1, 2); // PCM
    PutLittleEndian(out, 22, 1, 2); // mono
    PutLittleEndian(out, 24, static_cast<uint32_t>(rate));
    // Bytes a second, at 2 bytes a sample; the next two fields are the bytes of one frame and the
    // bits of one sample.
    PutLittleEndian(out, 28, static_cast<uint32_t>(rate) * 2);
    PutLittleEndian(out, 32, 2, 2);
    PutLittleEndian(out, 34, 16, 2);
    text(36, "data");
    PutLittleEndian(out, 40, dataBytes);
    for (size_t i = 0; i < samples.size(); ++i)
        PutLittleEndian(out, 44 + 2 * i, static_cast<uint16_t>(samples[i]), 2);
    return out;
}

int RunSoundCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) throw std::runtime_error("sound: expected a source and an asset root");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + args[0]);
    std::ostringstream text;
    text << in.rdbuf();
    const SoundSet set = ParseSoundText(text.str(), args[0]);

    const std::filesystem::path folder = std::filesystem::path(args[1]) / "ASSETS" / "SOUND" / "PC";
    const std::string bankFolder = Upper(set.bank);
    std::filesystem::create_directories(folder / bankFolder);
    std::string list;
    for (const SoundSource& sound : set.sounds)
    {
        const std::string file = Upper(sound.name) + ".WAV";
        const std::vector<uint8_t> wav = BuildWavFile(SynthesiseSound(sound, set.rate), set.rate);
        if (sound.stream)
        {
            WriteFileAtomically(folder / file, wav);
            continue;
        }
        WriteFileAtomically(folder / bankFolder / file, wav);
        list += bankFolder + "\\" + file + "\n";
    }
    // The list comes after the sample files it names. It keeps the bank's own spelling, while the
    // folder is upper case.
    WriteFileAtomically(folder / (set.bank + ".lst"), std::vector<uint8_t>(list.begin(), list.end()));
    return 0;
}
} // namespace content
