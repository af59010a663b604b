// The UI's sound manager: short effects out of one sample bank loaded at start-up, and music streams that
// pages open by name and that start on the next update. It is the only user of the audio device, which the
// shell hands it at start-up; everything runs on the UI thread, and the ends of streams that the mixer reports
// are handled in Update.
//
// Files, under the UI root's Sound Path: the bank "%s\PC\Samples.lst", a text file naming one sample file a
// line (relative to the PC folder; the line's position is the sample's number), and the streams
// "%s\PC\%s.wav" by name.
#pragma once

#include "platform/audio/audio_device.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class cUI_Base;

// One music stream: pending (channel -1) until the next update starts it.
struct SoundManagerStream
{
    uint32_t stream = 0;
    int32_t channel = -1;
    uint8_t volume = 255;
    uint8_t loop = 1;
};

class SoundManager
{
public:
    static constexpr int32_t kRate = 48000;
    static constexpr int32_t kChannels = 20;
    static constexpr int32_t kMaxSamples = 256;

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the device and loads the bank under the sound folder (the UI root's Sound Path). False when the
    // device cannot open (nothing is loaded) or the bank is missing or unreadable; without a bank every
    // PlaySample answers -1, and streams still play.
    bool Init(platform::AudioDevice* device, const char* soundPath);
    bool HasBank() const { return m_bank; }

    // The sample's number when the bank holds it, else -1.
    int32_t GetSample(int32_t sample) const;
    // Plays the bank's sample at volume 0..1 (the device gets trunc(volume x 255)); the channel, or -1 when
    // there is no such sample or no free channel. The sound switch gates only the streams.
    int32_t PlaySample(int32_t sample, bool loop, float volume);
    // Answers the channel as given; a negative one is not touched.
    int32_t StopSample(int32_t channel);
    bool IsSamplePlaying(int32_t channel) const;
    int32_t GetSfxVolume() const;
    void SetSfxVolume(int32_t volume);

    // Queues the named stream (a plain file name: no separators, no "..") to start on the next update, at the
    // head of the list. Nothing while the sound switch is off, for a refused name or a missing file.
    void OpenStream(const char* name, bool loop, uint8_t volume);
    // Starts the pending streams (a stream that cannot start stays pending and is tried again next time),
    // then closes the streams that ended since the last update.
    void Update();
    // The device's end notice, on the UI thread: unlinks the stream wherever it stands and closes it.
    void OnStreamEnd(uint32_t stream);
    void CloseAllStreams();
    void Shutdown();

    // Newest first.
    const std::list<SoundManagerStream>& GetStreams() const { return m_streams; }

private:
    bool LoadBank(const char* path);

    platform::AudioDevice* m_device = nullptr;
    bool m_bank = false;
    char m_soundPath[256] = {};
    std::list<SoundManagerStream> m_streams;
    std::vector<uint32_t> m_ended;
};

// The Play Sound steps of every event in the elements and their subtrees, or in the current page, stop playing.
void StopSampleStepsInTree(const std::vector<std::unique_ptr<cUI_Base>>& elements);
void StopSampleStepsInPage();
