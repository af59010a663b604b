/*
 * Plays effects from one sample bank and music from streams, both through the device handed to
 * Init. Init opens the device before the bank is read, and the bank flag then gates effects only.
 * A stream moves through three calls: OpenStream lists it with channel -1, Update gives it a
 * channel, and a later Update passes its end to OnStreamEnd, which drops and closes it. The
 * functions at the end walk an element tree and stop the sample steps of its events.
 */
#include "ui/runtime/sound_manager.h"

#include "engine/core/file_system.h"
#include "game/world/debug_switches.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"
#include "ui/widgets/ui_event.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr long kLongestBankList = 64 * 1024;

bool SoundAllowed()
{
    return (g_DebugSwitches.bits & kDebugBitSound) != 0;
}

// A name from a bank list or a page file stays inside the sound folder: no "..", no absolute path, no drive.
bool StaysInFolder(const char* name)
{
    // A leading separator is refused but an inner one passes, so a bank line may name a file in a
    // subfolder; OpenStream adds its own ban on separators.
    if (name == nullptr || name[0] == '\0' || name[0] == '\\' || name[0] == '/') return false;
    return std::strstr(name, "..") == nullptr && std::strchr(name, ':') == nullptr;
}

// Formats into the buffer; false when it does not fit, so a cut path never names another file.
template <size_t N, class... Args> bool FormatPath(char (&out)[N], const char* format, Args... args)
{
    // snprintf answers the length the whole text needs without its terminator, so a 256-byte
    // buffer takes 255 characters and a result of 256 counts as cut.
    const int written = std::snprintf(out, N, format, args...);
    return written >= 0 && static_cast<size_t>(written) < N;
}
} // namespace

bool SoundManager::Init(platform::AudioDevice* device, const char* soundPath)
{
    // A repeated Init first closes the streams and device of the previous one; m_device is set
    // again only once Open has succeeded.
    Shutdown();
    if (device == nullptr || !device->Open(kRate, kChannels)) return false;
    m_device = device;
    if (!FormatPath(m_soundPath, "%s", soundPath != nullptr ? soundPath : "")) m_soundPath[0] = '\0';
    m_device->SetEffectsVolume(127);
    char path[256];
    m_bank = FormatPath(path, "%s\\PC\\Samples.lst", m_soundPath) && LoadBank(path);
    return m_bank;
}

bool SoundManager::LoadBank(const char* path)
{
    std::FILE* file = cFileSystem::Open(path, "rb");
    if (file == nullptr) return false;
    // The buffer is one byte longer than the limit, so a file of exactly 65536 bytes is accepted
    // while a longer one reads 65537 and is refused.
    std::string text(static_cast<size_t>(kLongestBankList) + 1, '\0');
    const size_t length = cFileSystem::Read(text.data(), 1, text.size(), file);
    cFileSystem::Close(file);
    if (length > static_cast<size_t>(kLongestBankList)) return false;
    text.resize(length);

    int32_t count = 0;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(start, end - start);
        start = end + 1;
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name.empty()) continue;
        char samplePath[256];
        // The device must number samples in list order: the third name has to come back as 2.
        // Blank lines take no number. One bad name, or a 257th, fails the whole bank.
        if (count == kMaxSamples || !StaysInFolder(name.c_str()) ||
            !FormatPath(samplePath, "%s\\PC\\%s", m_soundPath, name.c_str()) ||
            m_device->LoadSample(samplePath) != count)
            return false;
        ++count;
    }
    return count > 0;
}

int32_t SoundManager::GetSample(int32_t sample) const
{
    // m_bank is true only while m_device is set, so testing it first keeps a null device from
    // being used.
    return m_bank && sample >= 0 && sample < m_device->GetSampleCount() ? sample : -1;
}

int32_t SoundManager::PlaySample(int32_t sample, bool loop, float volume)
{
    if (GetSample(sample) < 0) return -1;
    const float clamped = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    // The fraction is cut, not rounded: 0.5 gives 127, and 1.7 is clamped to 1 and gives 255.
    return m_device->PlaySample(sample, loop, static_cast<int32_t>(std::trunc(clamped * 255.0f)));
}

int32_t SoundManager::StopSample(int32_t channel)
{
    if (channel >= 0 && m_device != nullptr) m_device->StopChannel(channel);
    return channel;
}

bool SoundManager::IsSamplePlaying(int32_t channel) const
{
    return m_device != nullptr && m_device->IsPlaying(channel);
}

int32_t SoundManager::GetSfxVolume() const
{
    return m_device != nullptr ? m_device->GetEffectsVolume() : 0;
}

void SoundManager::SetSfxVolume(int32_t volume)
{
    if (m_device != nullptr) m_device->SetEffectsVolume(volume & 0xFF);
}

void SoundManager::OpenStream(const char* name, bool loop, uint8_t volume)
{
    // StaysInFolder also refuses a null name, so it has to run before strpbrk reads the name.
    if (!SoundAllowed() || m_device == nullptr || !StaysInFolder(name) || std::strpbrk(name, "\\/") != nullptr)
        return;
    char path[256];
    if (!FormatPath(path, "%s\\PC\\%s.wav", m_soundPath, name)) return;
    const uint32_t stream = m_device->OpenStream(path);
    if (stream == 0) return;
    m_streams.push_front({stream, -1, volume, static_cast<uint8_t>(loop ? 1 : 0)});
}

void SoundManager::Update()
{
    if (m_device == nullptr) return;
    for (SoundManagerStream& record : m_streams)
    {
        if (record.channel != -1) continue;
        record.channel = m_device->PlayStream(record.stream, record.loop != 0);
        if (record.channel != -1) m_device->SetChannelVolume(record.channel, record.volume);
    }
    m_ended.clear();
    m_device->TakeEndedStreams(m_ended);
    // The ended streams are gathered in a list of their own because OnStreamEnd erases from
    // m_streams.
    for (uint32_t stream : m_ended)
        OnStreamEnd(stream);
}

void SoundManager::OnStreamEnd(uint32_t stream)
{
    for (auto record = m_streams.begin(); record != m_streams.end(); ++record)
    {
        // A stream that is no longer listed is ignored, so it is not closed a second time. The
        // erase invalidates the iterator, hence the return right after it.
        if (record->stream != stream) continue;
        m_streams.erase(record);
        m_device->CloseStream(stream);
        return;
    }
}

void SoundManager::CloseAllStreams()
{
    for (const SoundManagerStream& record : m_streams)
        if (record.stream != 0 && m_device != nullptr) m_device->CloseStream(record.stream);
    m_streams.clear();
}

void SoundManager::Shutdown()
{
    // The streams are closed while the device is still open and m_device still set; the other
    // order would leave nothing to close them with.
    CloseAllStreams();
    if (m_device != nullptr) m_device->Close();
    m_device = nullptr;
    m_bank = false;
}

void StopSampleStepsInTree(const std::vector<std::unique_ptr<cUI_Base>>& elements)
{
    for (const std::unique_ptr<cUI_Base>& e : elements)
    {
        if (e->events) e->events->StopSampleSteps();
        StopSampleStepsInTree(e->children);
    }
}

void StopSampleStepsInPage()
{
    if (cUI_Scene* page = GetEventPage()) StopSampleStepsInTree(page->elements);
}
