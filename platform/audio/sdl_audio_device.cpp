// The audio device over SDL2_mixer: the only file that includes it. Samples and streams are both decoded
// whole into mixer chunks (the streams are short pieces of music), so several streams can sound at once on
// the mixer's channels; a channel's end reaches us on the mixer's thread and only queues the stream's end.
#include "platform/audio/audio_device.h"

#include "platform/path_resolver.h"
#include "platform/posix_file.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform
{
namespace
{

// Samples and streams are decoded whole; a file beyond this is no sound of ours.
constexpr uint64_t kLargestSoundFile = 256u << 20;

int MixerVolume(int32_t volume)
{
    return std::clamp(volume, 0, 255) * MIX_MAX_VOLUME / 255;
}

class SdlAudioDevice;
// SDL_mixer has one output and one channel-finished callback for the whole process.
std::atomic<SdlAudioDevice*> g_openDevice{nullptr};

class SdlAudioDevice final : public AudioDevice
{
public:
    ~SdlAudioDevice() override
    {
        Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(int32_t rate, int32_t channels) override
    {
        if (m_open || rate <= 0 || channels <= 0 || g_openDevice.load() != nullptr) return false;
        if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, 1024) != 0) return false;
        Mix_AllocateChannels(channels);
        m_channels.assign(static_cast<size_t>(channels), Channel{});
        g_openDevice = this;
        Mix_ChannelFinished(OnChannelFinished);
        m_open = true;
        return true;
    }

    void Close() override
    {
        if (!m_open) return;
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        g_openDevice = nullptr;
        for (Mix_Chunk* chunk : m_samples)
            Mix_FreeChunk(chunk);
        m_samples.clear();
        for (auto& [handle, stream] : m_streams)
            Mix_FreeChunk(stream.chunk);
        m_streams.clear();
        m_ended.clear();
        Mix_CloseAudio();
        m_open = false;
    }

    int32_t LoadSample(const char* path) override
    {
        Mix_Chunk* chunk = Load(path);
        if (chunk == nullptr) return -1;
        m_samples.push_back(chunk);
        return static_cast<int32_t>(m_samples.size()) - 1;
    }
    int32_t GetSampleCount() const override { return static_cast<int32_t>(m_samples.size()); }

    int32_t PlaySample(int32_t sample, bool loop, int32_t volume) override
    {
        if (sample < 0 || sample >= GetSampleCount()) return -1;
        return Start(m_samples[static_cast<size_t>(sample)], loop, {false, 0, std::clamp(volume, 0, 255)});
    }

    void StopChannel(int32_t channel) override
    {
        if (!IsChannel(channel)) return;
        {
            // A stream stopped on purpose has not ended.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_channels[static_cast<size_t>(channel)] = Channel{};
        }
        Mix_HaltChannel(channel);
    }

    bool IsPlaying(int32_t channel) override { return IsChannel(channel) && Mix_Playing(channel) != 0; }

    void SetChannelVolume(int32_t channel, int32_t volume) override
    {
        if (!IsChannel(channel)) return;
        Channel c;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_channels[static_cast<size_t>(channel)].volume = std::clamp(volume, 0, 255);
            c = m_channels[static_cast<size_t>(channel)];
        }
        Mix_Volume(channel, MixerVolume(Effective(c)));
    }

    int32_t GetEffectsVolume() const override { return m_effectsVolume; }

    void SetEffectsVolume(int32_t volume) override
    {
        m_effectsVolume = std::clamp(volume, 0, 255);
        for (size_t c = 0; c < m_channels.size(); ++c)
        {
            const Channel channel = Record(static_cast<int32_t>(c));
            if (!channel.stream) Mix_Volume(static_cast<int>(c), MixerVolume(Effective(channel)));
        }
    }

    uint32_t OpenStream(const char* path) override
    {
        Mix_Chunk* chunk = Load(path);
        if (chunk == nullptr) return 0;
        const uint32_t handle = m_nextStream++;
        m_streams[handle] = {chunk, -1};
        return handle;
    }

    int32_t PlayStream(uint32_t stream, bool loop) override
    {
        const auto found = m_streams.find(stream);
        if (found == m_streams.end() || found->second.channel >= 0) return -1;
        const int32_t channel = Start(found->second.chunk, loop, {true, stream, 255});
        found->second.channel = channel;
        return channel;
    }

    void CloseStream(uint32_t stream) override
    {
        const auto found = m_streams.find(stream);
        if (found == m_streams.end()) return;
        if (found->second.channel >= 0 && Record(found->second.channel).source == stream)
            StopChannel(found->second.channel);
        Mix_FreeChunk(found->second.chunk);
        m_streams.erase(found);
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase(m_ended, stream);
    }

    void TakeEndedStreams(std::vector<uint32_t>& ended) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (uint32_t stream : m_ended)
        {
            const auto found = m_streams.find(stream);
            if (found != m_streams.end()) found->second.channel = -1;
            ended.push_back(stream);
        }
        m_ended.clear();
    }

private:
    struct Channel
    {
        bool stream = false;
        uint32_t source = 0; // the stream's handle
        int32_t volume = 0;
    };
    struct Stream
    {
        Mix_Chunk* chunk = nullptr;
        int32_t channel = -1;
    };

    bool IsChannel(int32_t channel) const
    {
        return m_open && channel >= 0 && channel < static_cast<int32_t>(m_channels.size());
    }

    // The mixer's thread may clear a record at any time: copy it under the lock, call the mixer without it
    // (the mixer holds its own lock while it calls us).
    Channel Record(int32_t channel)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_channels[static_cast<size_t>(channel)];
    }

    int32_t Effective(const Channel& c) const { return c.stream ? c.volume : c.volume * m_effectsVolume / 255; }

    Mix_Chunk* Load(const char* path) const
    {
        if (!m_open || path == nullptr) return nullptr;
        const std::optional<std::string> native = ResolvePath(path, PathUse::Read);
        // Read through our own open, which takes regular files only: the mixer's would wait for ever on a
        // FIFO named in a sound list.
        std::string bytes, failure;
        if (!native || !ReadWholeFile(*native, bytes, failure, kLargestSoundFile)) return nullptr;
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        return memory != nullptr ? Mix_LoadWAV_RW(memory, 1) : nullptr;
    }

    // Picks a free channel and sets its volume before the sound starts, so nothing is heard at the volume of
    // the channel's last sound.
    int32_t Start(Mix_Chunk* chunk, bool loop, const Channel& what)
    {
        for (size_t c = 0; c < m_channels.size(); ++c)
        {
            const int channel = static_cast<int>(c);
            if (Mix_Playing(channel) != 0) continue;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_channels[c] = what;
            }
            Mix_Volume(channel, MixerVolume(Effective(what)));
            if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_channels[c] = Channel{};
                return -1;
            }
            return channel;
        }
        return -1;
    }

    // On the mixer's thread (or inside a halt on ours): never calls the mixer, only queues.
    static void OnChannelFinished(int channel)
    {
        SdlAudioDevice* device = g_openDevice.load();
        if (device == nullptr || channel < 0 || channel >= static_cast<int>(device->m_channels.size())) return;
        std::lock_guard<std::mutex> lock(device->m_mutex);
        Channel& c = device->m_channels[static_cast<size_t>(channel)];
        if (c.stream) device->m_ended.push_back(c.source);
        c = Channel{};
    }

    bool m_open = false;
    int32_t m_effectsVolume = 255;
    std::vector<Mix_Chunk*> m_samples;
    std::map<uint32_t, Stream> m_streams;
    uint32_t m_nextStream = 1;
    std::mutex m_mutex; // the channel records and the ended queue, shared with the mixer's thread
    std::vector<Channel> m_channels;
    std::vector<uint32_t> m_ended;
};

} // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        if (error != nullptr) *error = SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>();
}

} // namespace platform
