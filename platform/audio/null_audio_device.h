#pragma once
// The audio device without sound output: it keeps the state a mixer would (channels, samples, streams,
// volumes), writes each request as a line of its call log, and lets the caller end a channel the way the
// mixer's thread would, so tests read what would have played and when.

#include "platform/audio/audio_device.h"

#include <map>
#include <mutex>

namespace platform
{

class NullAudioDevice final : public AudioDevice
{
public:
    struct Channel
    {
        enum class Kind
        {
            Free,
            Sample,
            Stream,
        };
        Kind kind = Kind::Free;
        int32_t source = 0; // the sample's number or the stream's handle
        bool loop = false;
        int32_t volume = 0;
    };
    struct Stream
    {
        std::string path;
        int32_t channel = -1;
    };

    bool Open(int32_t rate, int32_t channels) override;
    void Close() override;
    int32_t LoadSample(const char* path) override;
    int32_t GetSampleCount() const override { return static_cast<int32_t>(samples.size()); }
    int32_t PlaySample(int32_t sample, bool loop, int32_t volume) override;
    void StopChannel(int32_t channel) override;
    bool IsPlaying(int32_t channel) override;
    void SetChannelVolume(int32_t channel, int32_t volume) override;
    int32_t GetEffectsVolume() const override { return effectsVolume; }
    void SetEffectsVolume(int32_t volume) override;
    uint32_t OpenStream(const char* path) override;
    int32_t PlayStream(uint32_t stream, bool loop) override;
    void CloseStream(uint32_t stream) override;
    void TakeEndedStreams(std::vector<uint32_t>& ended) override;

    // What the mixer's thread does when a channel's sound runs out: frees the channel and, for a stream,
    // queues its end. Safe from any thread.
    void EndChannel(int32_t channel);

    // Refuses to open, as a machine without sound output does.
    bool refuseOpen = false;
    bool open = false;
    int32_t rate = 0;
    int32_t effectsVolume = 255;
    std::vector<std::string> samples; // the paths, by number
    std::vector<Channel> channels;
    std::map<uint32_t, Stream> streams;
    // One line per request that changed something: "sample 0 loop 0 volume 127 channel 0", "stream 2 channel
    // 1", "stop 3", "close 2", ...
    std::vector<std::string> calls;

private:
    int32_t FreeChannel() const;
    void Log(const std::string& line);

    std::mutex m_mutex; // the channels, streams, call log and ended queue, which EndChannel may touch
    std::vector<uint32_t> m_ended;
    uint32_t m_nextStream = 1;
};

} // namespace platform
