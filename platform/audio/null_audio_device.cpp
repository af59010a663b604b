/*
 * Models playback as table updates: a play request claims a free entry in channels, and a sound
 * then holds it until StopChannel, EndChannel, CloseStream or Close lets go, since no time passes
 * here. A playing stream is recorded twice, as its channel's source and as the channel in its
 * stream entry, so starting or releasing one changes both sides under m_mutex. EndChannel queues a
 * finished stream in m_ended for TakeEndedStreams to collect. Open has to come first, as it
 * creates the channels and files are refused before it.
 */
#include "platform/audio/null_audio_device.h"

#include "platform/path_resolver.h"
#include "platform/posix_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform
{
namespace
{
// The file can be read and starts as a RIFF WAVE or an Ogg file does: what a mixer would decode.
bool IsSoundFile(const char* path)
{
    const std::optional<std::string> native = path != nullptr ? ResolvePath(path, PathUse::Read) : std::nullopt;
    if (!native) return false;
    // Regular files only, as the real mixer's reads: a FIFO would hold the open for ever.
    const int fd = OpenRegularForReading(*native);
    if (fd < 0) return false;
    char head[12] = {};
    const int64_t got = ReadFile(fd, head, sizeof(head));
    CloseFile(fd);
    // WAVE needs all 12 bytes because its second tag sits at offset 8; Ogg needs only the first 4,
    // so a 5-byte file starting with OggS passes.
    return (got == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) ||
           (got >= 4 && std::memcmp(head, "OggS", 4) == 0);
}
} // namespace

bool NullAudioDevice::Open(int32_t outputRate, int32_t channelCount)
{
    // A second Open is refused before anything is assigned, so the channels already playing are
    // kept.
    if (refuseOpen || open || outputRate <= 0 || channelCount <= 0) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    open = true;
    rate = outputRate;
    channels.assign(static_cast<size_t>(channelCount), Channel{});
    Log("open " + std::to_string(outputRate) + " " + std::to_string(channelCount));
    return true;
}

void NullAudioDevice::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!open) return;
    open = false;
    channels.clear();
    // m_nextStream is not reset with the streams, so a handle from before Close is not given out
    // again after a new Open.
    streams.clear();
    samples.clear();
    m_ended.clear();
    Log("close device");
}

int32_t NullAudioDevice::LoadSample(const char* path)
{
    if (!open || !IsSoundFile(path)) return -1;
    samples.emplace_back(path);
    return static_cast<int32_t>(samples.size()) - 1;
}

// Picks the lowest free number: with 0 and 2 busy it gives 1. The caller holds m_mutex, so the
// channel cannot be claimed twice.
int32_t NullAudioDevice::FreeChannel() const
{
    for (size_t c = 0; c < channels.size(); ++c)
        if (channels[c].kind == Channel::Kind::Free) return static_cast<int32_t>(c);
    return -1;
}

int32_t NullAudioDevice::PlaySample(int32_t sample, bool loop, int32_t volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // GetSampleCount takes no lock, which matters here: m_mutex is already held and is not
    // recursive.
    if (sample < 0 || sample >= GetSampleCount()) return -1;
    const int32_t channel = FreeChannel();
    if (channel < 0) return -1;
    // The volume is kept clamped but not scaled by effectsVolume, so a request for 300 is stored
    // and logged as 255.
    channels[static_cast<size_t>(channel)] = {Channel::Kind::Sample, sample, loop, std::clamp(volume, 0, 255)};
    Log("sample " + std::to_string(sample) + " loop " + std::to_string(loop) + " volume " +
        std::to_string(std::clamp(volume, 0, 255)) + " channel " + std::to_string(channel));
    return channel;
}

void NullAudioDevice::StopChannel(int32_t channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel < 0 || channel >= static_cast<int32_t>(channels.size())) return;
    Channel& c = channels[static_cast<size_t>(channel)];
    // Done before the reset wipes source; otherwise PlayStream would go on refusing the stream as
    // already playing. No end is queued for a stop.
    if (c.kind == Channel::Kind::Stream) streams[static_cast<uint32_t>(c.source)].channel = -1;
    c = Channel{};
    Log("stop " + std::to_string(channel));
}

bool NullAudioDevice::IsPlaying(int32_t channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return channel >= 0 && channel < static_cast<int32_t>(channels.size()) &&
           channels[static_cast<size_t>(channel)].kind != Channel::Kind::Free;
}

void NullAudioDevice::SetChannelVolume(int32_t channel, int32_t volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel < 0 || channel >= static_cast<int32_t>(channels.size())) return;
    channels[static_cast<size_t>(channel)].volume = std::clamp(volume, 0, 255);
    Log("volume " + std::to_string(channel) + " " + std::to_string(std::clamp(volume, 0, 255)));
}

void NullAudioDevice::SetEffectsVolume(int32_t volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    effectsVolume = std::clamp(volume, 0, 255);
    Log("effects volume " + std::to_string(effectsVolume));
}

uint32_t NullAudioDevice::OpenStream(const char* path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!open || !IsSoundFile(path)) return 0;
    const uint32_t handle = m_nextStream++;
    streams[handle] = {path, -1};
    Log("open stream " + std::to_string(handle) + " " + path);
    return handle;
}

int32_t NullAudioDevice::PlayStream(uint32_t stream, bool loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = streams.find(stream);
    if (found == streams.end() || found->second.channel >= 0) return -1;
    const int32_t channel = FreeChannel();
    if (channel < 0) return -1;
    // The handle is stored as a signed source and cast back when the channel is released.
    channels[static_cast<size_t>(channel)] = {Channel::Kind::Stream, static_cast<int32_t>(stream), loop, 255};
    found->second.channel = channel;
    Log("stream " + std::to_string(stream) + " loop " + std::to_string(loop) + " channel " +
        std::to_string(channel));
    return channel;
}

void NullAudioDevice::CloseStream(uint32_t stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = streams.find(stream);
    if (found == streams.end()) return;
    // Freed before the entry goes: a channel still naming the erased handle would make
    // streams[...] in StopChannel or EndChannel create an empty entry for it.
    if (found->second.channel >= 0) channels[static_cast<size_t>(found->second.channel)] = Channel{};
    streams.erase(found);
    std::erase(m_ended, stream);
    Log("close stream " + std::to_string(stream));
}

void NullAudioDevice::TakeEndedStreams(std::vector<uint32_t>& ended)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ended.insert(ended.end(), m_ended.begin(), m_ended.end());
    m_ended.clear();
}

void NullAudioDevice::EndChannel(int32_t channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel < 0 || channel >= static_cast<int32_t>(channels.size())) return;
    Channel& c = channels[static_cast<size_t>(channel)];
    if (c.kind == Channel::Kind::Stream)
    {
        const auto stream = static_cast<uint32_t>(c.source);
        // The stream can be played again before its end is collected, so one handle may stand in
        // m_ended twice.
        streams[stream].channel = -1;
        m_ended.push_back(stream);
    }
    c = Channel{};
}

// Takes no lock itself: callers already hold m_mutex, and locking it again would deadlock.
void NullAudioDevice::Log(const std::string& line)
{
    calls.push_back(line);
}

} // namespace platform
