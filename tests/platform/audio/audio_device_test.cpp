#include "platform/audio/audio_device.h"
#include "platform/audio/null_audio_device.h"
#include "platform/path_resolver.h"
#include "tools/content/archive_packer.h"
#include "tools/content/sound_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace platform;

namespace
{

// A folder with a short blip, a longer tone and a file that is no sound, as the path root.
class AudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::path(TOLVANE_TEST_DATA_DIR) / "audio";
        std::filesystem::create_directories(m_folder);
        const auto wav = [](double seconds) {
            content::SoundSource sound{0, "T", false, {{content::SoundPart::Wave::Sine, 440, seconds, 0.5, 0, 0}}};
            return content::BuildWavFile(content::SynthesiseSound(sound, 22050), 22050);
        };
        content::WriteFileAtomically(m_folder / "BLIP.WAV", wav(0.02));
        content::WriteFileAtomically(m_folder / "TONE.WAV", wav(0.5));
        content::WriteFileAtomically(m_folder / "JUNK.WAV", {1, 2, 3, 4});
        // A FIFO without a writer and a folder under sound names: neither may hold a load.
        std::filesystem::remove(m_folder / "PIPE.WAV");
        ASSERT_EQ(mkfifo((m_folder / "PIPE.WAV").c_str(), 0600), 0);
        std::filesystem::create_directories(m_folder / "FOLDER.WAV");
        SetPathRoot(m_folder.string());
    }
    void TearDown() override { SetPathRoot(""); }

    std::filesystem::path m_folder;
};

// Waits for the stream's end as the UI thread would, collecting notices on each pass.
std::vector<uint32_t> WaitForEnds(AudioDevice& device, size_t count)
{
    std::vector<uint32_t> ended;
    for (int pass = 0; pass < 400 && ended.size() < count; ++pass)
    {
        device.TakeEndedStreams(ended);
        if (ended.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ended;
}

// What both devices must do alike; endChannel makes a channel's sound run out (the null device) or is null
// (a real mixer runs it out itself).
void CheckAudioDevice(AudioDevice& device, void (*endChannel)(AudioDevice&, int32_t))
{
    EXPECT_EQ(device.LoadSample("blip.wav"), -1) << "nothing loads before the output is open";
    ASSERT_TRUE(device.Open(48000, 3));
    EXPECT_FALSE(device.Open(48000, 3)) << "one output";

    EXPECT_EQ(device.LoadSample("BLIP.WAV"), 0);
    EXPECT_EQ(device.LoadSample("tone.wav"), 1) << "names match without regard to case";
    EXPECT_EQ(device.LoadSample("MISSING.WAV"), -1);
    EXPECT_EQ(device.LoadSample("..\\audio\\BLIP.WAV"), -1);
    EXPECT_EQ(device.LoadSample("PIPE.WAV"), -1);
    EXPECT_EQ(device.LoadSample("FOLDER.WAV"), -1);
    EXPECT_EQ(device.GetSampleCount(), 2);

    // Channels: three, taken in turn; a fourth sound finds none.
    const int32_t a = device.PlaySample(1, true, 255);
    const int32_t b = device.PlaySample(1, true, 100);
    const int32_t c = device.PlaySample(0, true, 0);
    EXPECT_EQ(std::vector<int32_t>({a, b, c}), std::vector<int32_t>({0, 1, 2}));
    EXPECT_EQ(device.PlaySample(0, false, 255), -1);
    EXPECT_EQ(device.PlaySample(7, false, 255), -1);
    EXPECT_TRUE(device.IsPlaying(b));
    device.StopChannel(b);
    EXPECT_FALSE(device.IsPlaying(b));
    EXPECT_FALSE(device.IsPlaying(-1));
    device.StopChannel(a);
    device.StopChannel(c);
    device.SetEffectsVolume(300);
    EXPECT_EQ(device.GetEffectsVolume(), 255);
    device.SetEffectsVolume(127);
    EXPECT_EQ(device.GetEffectsVolume(), 127);

    // Streams: one played once reports its end; a looping one does not; a closed one reports nothing.
    const uint32_t once = device.OpenStream("BLIP.WAV");
    const uint32_t looping = device.OpenStream("TONE.WAV");
    EXPECT_EQ(device.OpenStream("JUNK.WAV"), 0u);
    EXPECT_EQ(device.OpenStream("MISSING.WAV"), 0u);
    EXPECT_EQ(device.OpenStream("PIPE.WAV"), 0u);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looping, 0u);
    const int32_t onceChannel = device.PlayStream(once, false);
    ASSERT_GE(onceChannel, 0);
    EXPECT_EQ(device.PlayStream(once, false), -1) << "already playing";
    ASSERT_GE(device.PlayStream(looping, true), 0);
    if (endChannel != nullptr) endChannel(device, onceChannel);
    EXPECT_EQ(WaitForEnds(device, 1), std::vector<uint32_t>({once}));
    device.CloseStream(once);
    device.CloseStream(looping);
    std::vector<uint32_t> none;
    device.TakeEndedStreams(none);
    EXPECT_TRUE(none.empty());

    device.Close();
    EXPECT_EQ(device.GetSampleCount(), 0);
    EXPECT_EQ(device.PlaySample(0, false, 255), -1);
}

TEST_F(AudioDeviceTest, NullDeviceKeepsTheMixersState)
{
    NullAudioDevice device;
    CheckAudioDevice(device, [](AudioDevice& d, int32_t channel) { static_cast<NullAudioDevice&>(d).EndChannel(channel); });

    NullAudioDevice refusing;
    refusing.refuseOpen = true;
    EXPECT_FALSE(refusing.Open(48000, 20));
}

TEST_F(AudioDeviceTest, NullDeviceTakesEndsFromAnotherThread)
{
    NullAudioDevice device;
    ASSERT_TRUE(device.Open(48000, 2));
    const uint32_t stream = device.OpenStream("BLIP.WAV");
    const int32_t channel = device.PlayStream(stream, false);
    ASSERT_GE(channel, 0);
    std::thread mixer([&] { device.EndChannel(channel); });
    mixer.join();
    EXPECT_EQ(WaitForEnds(device, 1), std::vector<uint32_t>({stream}));
    EXPECT_EQ(device.streams.at(stream).channel, -1);
    EXPECT_EQ(device.channels[static_cast<size_t>(channel)].kind, NullAudioDevice::Channel::Kind::Free);
}

TEST_F(AudioDeviceTest, SdlMixerOnTheDummyOutput)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<AudioDevice> device = CreateSdlAudioDevice(&error);
    ASSERT_NE(device, nullptr) << error;
    CheckAudioDevice(*device, nullptr);
}

} // namespace
