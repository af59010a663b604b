/*
 * Checks the sound sources from text to WAV file: ParseSoundText reads the description,
 * SynthesiseSound turns one sound into 16-bit samples, and BuildWavFile wraps those in a header.
 * The first test feeds in faulty sources and looks for the reason in the error. The second follows
 * a small set through all three steps with sample positions worked out by hand.
 */
#include "tools/content/sound_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{

TEST(SoundWriter, SourceFaultsNameTheirLine)
{
    struct Case
    {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"tone sine 440 0.1\n", "1: tone before any sample"},
        {"sample 1 A\n  rest 0.1\n", "1: samples go in number order"},
        {"sample 0 ../A\n", "is no plain file name"},
        {"stream M\n", "1: sound M has no tone"},
        {"sample 0 A\n tone saw 440 0.1\n", "2: unknown wave 'saw'"},
        {"sample 0 A\n tone sine 440 0.1 volume 2\n", "2: volume must be"},
        {"sample 0 A\n tone sine 440 0.1 release 0.2\n", "2: release must be"},
        {"sample 0 A\n tone sine 440 0.1 volume\n", "one value"},
        {"sample 0 A\n tone sine 440 99\n", "length must be"},
        {"rate 100\n", "rate must be"},
        {"loud\n", "1: cannot read 'loud'"},
    };
    for (const Case& c : cases)
    {
        try
        {
            content::ParseSoundText(c.text, "s");
            // Reached only when the parser accepts a faulty source, which would otherwise pass in
            // silence.
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST(SoundWriter, TonesWithTheirEnvelopeIntoAWavFile)
{
    const content::SoundSet set = content::ParseSoundText("rate 8000\nsample 0 A\n"
                                                          "  tone square 1000 0.01 volume 0.5 attack 0.005\n"
                                                          "  rest 0.005\n"
                                                          "stream N\n  tone noise 0 0.01\n",
                                                          "s");
    ASSERT_EQ(set.sounds.size(), 2u);
    EXPECT_TRUE(set.sounds[1].stream);
    const std::vector<int16_t> a = content::SynthesiseSound(set.sounds[0], set.rate);
    // The tone lasts 0.01 s and the rest 0.005 s, so 0.015 s at 8000 samples a second makes 120.
    ASSERT_EQ(a.size(), 120u);
    EXPECT_EQ(a[0], 0) << "the attack starts from silence";
    // The attack of 0.005 s takes 40 samples, so sample 40 is the first at full volume. At 1000 Hz
    // a wave is 8 samples long, 4 high and 4 low: sample 40 begins a new wave and 44 is its low
    // half.
    EXPECT_EQ(a[40], 16384) << "full volume after the attack: 0.5 of the square's top";
    EXPECT_EQ(a[44], -16384);
    // The tone fills the first 80 samples and the rest must be exactly zero.
    EXPECT_TRUE(std::all_of(a.begin() + 80, a.end(), [](int16_t v) { return v == 0; })) << "the rest";

    const std::vector<int16_t> noise = content::SynthesiseSound(set.sounds[1], set.rate);
    EXPECT_EQ(noise, content::SynthesiseSound(set.sounds[1], set.rate)) << "the same bytes on every build";
    EXPECT_GT(*std::max_element(noise.begin(), noise.end()), 16000);

    const std::vector<uint8_t> wav = content::BuildWavFile(a, set.rate);
    // A header of 44 bytes, then two bytes for each of the 120 samples.
    ASSERT_EQ(wav.size(), 44u + 240u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    // The sample rate is at byte 24 and the length of the sample data at byte 40, both with the
    // low byte first.
    EXPECT_EQ(wav[24] | wav[25] << 8, 8000);
    EXPECT_EQ(wav[40] | wav[41] << 8, 240);
    // Sample 40 again, now 80 bytes into the data. The cast to 16 bits restores the sign a sample
    // may carry.
    EXPECT_EQ(static_cast<int16_t>(wav[44 + 80] | wav[44 + 81] << 8), 16384);
}

} // namespace
