#pragma once
// Sound output: short samples played on mixer channels and music streams with an end notice. Two
// implementations with one interface, chosen at start-up: SDL2_mixer (sdl_audio_device.cpp, the only code that
// includes it) and the headless twin (null_audio_device.h), which plays nothing and records what was asked.
//
// Paths are game paths and go through the path resolver. Volumes run 0..255. Channels are numbered from 0; -1
// means none. Samples are numbered in load order from 0. A stream is a handle above 0 (0: none).
//
// Threads: every call comes from one thread (the UI's). The mixer's own thread only queues the ends of
// streams; the caller collects them with TakeEndedStreams, so that it handles them on its own thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;

    // Opens the output with that many channels; false when there is none (every other call then refuses).
    virtual bool Open(int32_t rate, int32_t channels) = 0;
    // Stops every channel and frees every sample and stream.
    virtual void Close() = 0;

    // The sample's number, or -1 when the file cannot be read or is no sound.
    virtual int32_t LoadSample(const char* path) = 0;
    virtual int32_t GetSampleCount() const = 0;
    // Starts the sample on a free channel at the volume, looping or once; the channel, or -1 (no such sample,
    // no free channel). Samples sound at their volume scaled by the effects volume.
    virtual int32_t PlaySample(int32_t sample, bool loop, int32_t volume) = 0;
    virtual void StopChannel(int32_t channel) = 0;
    virtual bool IsPlaying(int32_t channel) = 0;
    virtual void SetChannelVolume(int32_t channel, int32_t volume) = 0;
    virtual int32_t GetEffectsVolume() const = 0;
    virtual void SetEffectsVolume(int32_t volume) = 0;

    // The stream's handle, or 0 when the file cannot be read.
    virtual uint32_t OpenStream(const char* path) = 0;
    // Starts an open stream on a free channel; the channel, or -1 (no such stream, already playing, no free
    // channel). A stream played once reports its end; a looping one plays until it is closed.
    virtual int32_t PlayStream(uint32_t stream, bool loop) = 0;
    // Stops and frees the stream; an end not yet collected is dropped with it.
    virtual void CloseStream(uint32_t stream) = 0;
    // Appends the streams that ended since the last call, in the order they ended.
    virtual void TakeEndedStreams(std::vector<uint32_t>& ended) = 0;
};

// The SDL2_mixer device, or null (with the reason) when SDL's audio cannot start.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error = nullptr);

} // namespace platform
