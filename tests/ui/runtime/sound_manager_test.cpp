/*
 * Runs a SoundManager against a null device that records what it is told, using the sample root's
 * files and small sample lists written by one test. Init loads the bank and opens the output;
 * after that PlaySample takes a channel at once, while OpenStream only queues a record with
 * channel -1 that a later Update starts. Results are read back both from the manager and from the
 * device's channels, samples and streams. The fixture shares two process-wide states with other
 * tests, the path root and the debug switches, and puts them back afterwards.
 */
#include "game/world/debug_switches.h"
#include "platform/audio/null_audio_device.h"
#include "platform/path_resolver.h"
#include "tools/content/archive_packer.h"
#include "ui/runtime/sound_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using platform::NullAudioDevice;

// The sample root's compiled bank and streams, with the sound switch on as start-up leaves it.
class SoundManagerTest : public ::testing::Test
{
protected:
    // The root has to be set before a test calls Init, whose asset paths are relative to it. The
    // switch bits are saved before the sound bit is added, so TearDown restores the earlier value.
    void SetUp() override
    {
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        m_bits = g_DebugSwitches.bits;
        g_DebugSwitches.bits |= kDebugBitSound;
    }
    // GoogleTest runs this after a failed ASSERT too, so the global switches and path root do not
    // leak into the next test.
    void TearDown() override
    {
        sound.Shutdown();
        g_DebugSwitches.bits = m_bits;
        platform::SetPathRoot("");
    }

    // Channels in list order, newest stream first. A pending stream's -1 becomes 0xFFFFFFFF here,
    // which is why tests compare with uint32_t(-1).
    std::vector<uint32_t> Channels() const
    {
        std::vector<uint32_t> out;
        for (const SoundManagerStream& s : sound.GetStreams())
            out.push_back(static_cast<uint32_t>(s.channel));
        return out;
    }

    // Declared before the manager, so it is destroyed after it: Init hands the manager this
    // object's address.
    NullAudioDevice device;
    SoundManager sound;
    uint32_t m_bits = 0;
};

TEST_F(SoundManagerTest, SamplesOfTheBank)
{
    ASSERT_TRUE(sound.Init(&device, "ASSETS\\SOUND"));
    EXPECT_EQ(device.rate, 48000);
    EXPECT_EQ(device.channels.size(), 20u);
    EXPECT_EQ(sound.GetSfxVolume(), 127);
    ASSERT_EQ(device.samples.size(), 20u);
    EXPECT_EQ(device.samples[0], "ASSETS\\SOUND\\PC\\SAMPLES\\ACCEPT.WAV");
    EXPECT_EQ(device.samples[2], "ASSETS\\SOUND\\PC\\SAMPLES\\POPUP.WAV");

    struct Case
    {
        float volume;
        int32_t expected;
    };
    // The float is scaled by 255, truncated and capped: 0.5 gives 127.5, stored as 127, and 1.5
    // stays at 255. A factor of 1.0 reaches 255 even though GetSfxVolume reports 127.
    for (const Case c : {Case{0.5f, 127}, Case{1.0f, 255}, Case{0.0f, 0}, Case{1.5f, 255}})
    {
        const int32_t channel = sound.PlaySample(2, false, c.volume);
        ASSERT_GE(channel, 0);
        EXPECT_EQ(device.channels[static_cast<size_t>(channel)].volume, c.expected) << c.volume;
        EXPECT_TRUE(sound.IsSamplePlaying(channel));
        EXPECT_EQ(sound.StopSample(channel), channel);
        EXPECT_FALSE(sound.IsSamplePlaying(channel));
    }
    // Twenty samples make 0 to 19 the valid indexes, so 20 is the first one out of range.
    EXPECT_EQ(sound.PlaySample(20, false, 1.0f), -1);
    EXPECT_EQ(sound.GetSample(20), -1);
    EXPECT_EQ(sound.GetSample(0), 0);

    const size_t calls = device.calls.size();
    EXPECT_EQ(sound.StopSample(-1), -1);
    EXPECT_EQ(device.calls.size(), calls) << "a negative channel is not touched";

    sound.SetSfxVolume(0x1C8);
    EXPECT_EQ(sound.GetSfxVolume(), 0xC8) << "the low 8 bits";

    g_DebugSwitches.bits &= ~kDebugBitSound;
    EXPECT_GE(sound.PlaySample(0, false, 1.0f), 0) << "the switch gates only the streams";
}

TEST_F(SoundManagerTest, WithoutBankOrOutputNothingPlaysAndNothingFails)
{
    EXPECT_FALSE(sound.Init(&device, "ASSETS\\NOWHERE"));
    EXPECT_FALSE(sound.HasBank());
    EXPECT_EQ(sound.PlaySample(0, false, 1.0f), -1);
    sound.Update();

    NullAudioDevice silent;
    // The bank folder is a good one here, so the failure comes from the output alone.
    silent.refuseOpen = true;
    SoundManager none;
    EXPECT_FALSE(none.Init(&silent, "ASSETS\\SOUND"));
    EXPECT_EQ(none.PlaySample(0, false, 1.0f), -1);
    none.OpenStream("MUSIC", true, 255);
    none.Update();
    EXPECT_TRUE(none.GetStreams().empty());
    EXPECT_FALSE(none.Init(nullptr, "ASSETS\\SOUND"));
}

TEST_F(SoundManagerTest, HostileBankListsAreRefused)
{
    const std::filesystem::path root = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / "banks";
    const std::filesystem::path pc = root / "SOUND" / "PC";
    std::filesystem::create_directories(pc);
    // A real sample is copied in, so a refused list fails because of its text and not because of
    // the audio file.
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_SAMPLE_ROOT) / "ASSETS/SOUND/PC/SAMPLES/ACCEPT.WAV",
                               pc / "A.WAV", std::filesystem::copy_options::overwrite_existing);
    platform::SetPathRoot(root.string());
    // Every call rewrites the list and loads it with a new device and manager, so no case depends
    // on the one before.
    const auto bank = [&](const std::string& text) {
        content::WriteFileAtomically(pc / "Samples.lst", std::vector<uint8_t>(text.begin(), text.end()));
        NullAudioDevice d;
        SoundManager s;
        const bool loaded = s.Init(&d, "SOUND");
        s.Shutdown();
        return loaded;
    };
    EXPECT_TRUE(bank("A.WAV\r\n\nA.WAV\n"));
    EXPECT_FALSE(bank(""));
    // This path leads back to the A.WAV that exists, so it is the form of the path that is
    // refused. One such line rejects the whole list, even after a good entry.
    EXPECT_FALSE(bank("A.WAV\n..\\PC\\A.WAV\n"));
    EXPECT_FALSE(bank("\\SOUND\\PC\\A.WAV\n"));
    EXPECT_FALSE(bank("C:A.WAV\n"));
    EXPECT_FALSE(bank("A.WAV\nB.WAV\n")) << "a listed file that is missing";
    EXPECT_FALSE(bank(std::string(300, 'A') + ".WAV\n")) << "a path that does not fit";
    std::string many;
    // The <= writes kMaxSamples + 1 lines, one more than the bank may hold.
    for (int i = 0; i <= SoundManager::kMaxSamples; ++i)
        many += "A.WAV\n";
    EXPECT_FALSE(bank(many));
    EXPECT_FALSE(bank(std::string(70 * 1024, '\n')));
}

TEST_F(SoundManagerTest, StreamsStartOnTheNextUpdateNewestFirst)
{
    ASSERT_TRUE(sound.Init(&device, "ASSETS\\SOUND"));
    sound.OpenStream("MUSIC", false, 200);
    sound.OpenStream("music", true, 90);
    ASSERT_EQ(sound.GetStreams().size(), 2u);
    EXPECT_EQ(Channels(), std::vector<uint32_t>({uint32_t(-1), uint32_t(-1)})) << "nothing plays yet";
    EXPECT_EQ(device.streams.at(1).path, "ASSETS\\SOUND\\PC\\MUSIC.wav");

    sound.Update();
    // Channels are handed out in list order: stream 2, at the front, gets channel 0 and stream 1
    // gets channel 1.
    EXPECT_EQ(Channels(), std::vector<uint32_t>({0, 1})) << "the later one is first in the list";
    EXPECT_EQ(sound.GetStreams().front().loop, 1);
    EXPECT_EQ(device.channels[0].source, 2);
    EXPECT_TRUE(device.channels[0].loop);
    EXPECT_EQ(device.channels[0].volume, 90);
    EXPECT_EQ(device.channels[1].volume, 200);

    // The older, non-looping stream ends on the mixer's thread: its record goes only at the next update.
    sound.OpenStream("MUSIC", false, 255);
    // Channel 1 carries stream 1. Ending it leaves the list at three records: 3, 2 and 1.
    device.EndChannel(1);
    EXPECT_EQ(sound.GetStreams().size(), 3u);
    sound.Update();
    ASSERT_EQ(sound.GetStreams().size(), 2u);
    EXPECT_EQ(sound.GetStreams().back().stream, 2u) << "the records around it stay linked";
    EXPECT_EQ(sound.GetStreams().front().stream, 3u);
    EXPECT_EQ(device.streams.count(1), 0u) << "closed";
    EXPECT_TRUE(device.IsPlaying(0));

    sound.CloseAllStreams();
    EXPECT_TRUE(sound.GetStreams().empty());
    EXPECT_TRUE(device.streams.empty());
}

TEST_F(SoundManagerTest, AStreamWithoutAChannelStaysPending)
{
    ASSERT_TRUE(sound.Init(&device, "ASSETS\\SOUND"));
    // The samples loop, so no channel frees itself before the stream asks for one.
    for (int32_t i = 0; i < SoundManager::kChannels; ++i)
        ASSERT_GE(sound.PlaySample(0, true, 1.0f), 0);
    sound.OpenStream("MUSIC", true, 255);
    sound.Update();
    EXPECT_EQ(sound.GetStreams().front().channel, -1);
    // Channel 7 is now the only free one, so the next Update has to pick it.
    sound.StopSample(7);
    sound.Update();
    EXPECT_EQ(sound.GetStreams().front().channel, 7);
}

TEST_F(SoundManagerTest, StreamNamesStayInTheSoundFolder)
{
    ASSERT_TRUE(sound.Init(&device, "ASSETS\\SOUND"));
    for (const char* name : {"..\\PC\\MUSIC", "PC\\MUSIC", "SAMPLES/ACCEPT", "/MUSIC", "C:MUSIC", "", "MISSING"})
        sound.OpenStream(name, true, 255);
    sound.OpenStream(nullptr, true, 255);
    sound.OpenStream(std::string(300, 'M').c_str(), true, 255);
    EXPECT_TRUE(sound.GetStreams().empty());

    // Cleared after Init, which shows that OpenStream reads the switch on its own call.
    g_DebugSwitches.bits &= ~kDebugBitSound;
    sound.OpenStream("MUSIC", true, 255);
    EXPECT_TRUE(sound.GetStreams().empty()) << "nothing while the switch is clear";
}

} // namespace
