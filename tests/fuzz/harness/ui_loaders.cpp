// The loaders of what the interface reads under a UI root: page files, the flow project, the fonts with the
// character map their text is cased through, the field description files and the sound list.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/char_maps.h"
#include "engine/core/wad_system.h"
#include "harness/fuzz_support.h"
#include "platform/audio/null_audio_device.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_system.h"

namespace fuzz
{
namespace
{
namespace fs = std::filesystem;

// One UI root for the whole run, as the shell keeps one: its registry starts without descriptions (none lie
// under the file system's root), so no field callback runs without a game.
cUI_System& UIRoot()
{
    UseFileSystemRoot();
    cWadSystem::Get()->SetLooseRoot(".\\");
    static cUI_System ui;
    static const bool initialised = ui.Init(640, 512, nullptr, nullptr, nullptr, 0) == 1;
    if (!initialised) std::abort();
    return ui;
}

// The sample's files of a folder copied once under the scratch folder, so a fuzzed list can name real ones.
void CopySampleFolder(const std::string& from, const std::string& to)
{
    const fs::path target = fs::path(ScratchFolder()) / to;
    if (fs::exists(target)) return;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    fs::copy(fs::path(SampleRoot()) / from, target, fs::copy_options::recursive, error);
}

std::string Text(const std::pair<const uint8_t*, size_t>& piece)
{
    return std::string(reinterpret_cast<const char*>(piece.first), piece.second);
}
} // namespace

void FeedPage(const uint8_t* data, size_t size)
{
    cUI_System& ui = UIRoot();
    // A copy of exactly the input, so a read past it is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    {
        cUI_Scene page;
        ui.SetCurrentScene(&page);
        if (page.LoadFromMemory(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "FUZZ.MNB") == 1)
        {
            // Every element is looked up as links and scripts look them up, and the page runs its events and
            // draws over a few frames.
            for (cUI_Base* element : page.GetElementIndex())
            {
                (void)page.FindObject(element->handle);
                (void)page.FindObjectByName(element->name.c_str());
            }
            for (int frame = 1; frame <= 3; ++frame)
            {
                page.SetTime(0.25f * static_cast<float>(frame));
                page.Draw();
            }
        }
        GetUIDrawQueue().Clear();
        page.Reset();
        ui.SetCurrentScene(nullptr);
    }
}

void FeedFlow(const uint8_t* data, size_t size)
{
    cUI_System& ui = UIRoot();
    WriteScratchFile("FLOW/ASSETS/FLOW.PRJ", data, size);
    ui.SetPath(cUI_System::kSystemPath, GamePath(ScratchFolder() + "/FLOW").c_str());
    // The menu nodes open the sample's pages.
    ui.SetPath(cUI_System::kSavePath, GamePath(SampleRoot() + "/ASSETS/English/MENUS").c_str());
    if (ui.flow.LoadProject("FLOW.PRJ") == 1)
        for (int frame = 0; frame < 4; ++frame)
        {
            ui.flow.UpdateActive();
            ui.flow.DrawActive();
        }
    ui.flow.Clear();
    GetUIDrawQueue().Clear();
    ui.SetCurrentScene(nullptr);
    ui.SetPath(cUI_System::kSystemPath, "");
    ui.SetPath(cUI_System::kSavePath, "");
}

void FeedFont(const uint8_t* data, size_t size)
{
    // The metrics, the character map and a text to lay out.
    const auto pieces = SplitPieces(data, size, 3);
    UIRoot();
    WriteScratchFile("FONTS/FUZZ.MET", pieces[0].first, pieces[0].second);
    // A real glyph page, so the metrics are scaled to it as at start-up.
    if (!fs::exists(fs::path(ScratchFolder()) / "FONTS" / "FUZZ.PNG"))
    {
        std::error_code error;
        fs::copy_file(fs::path(SampleRoot()) / "ASSETS" / "FONTS" / "EURO_SM.PNG",
                      fs::path(ScratchFolder()) / "FONTS" / "FUZZ.PNG", error);
    }
    // The page decodes once for the run: the picture decoders have a target of their own, and decoding it for
    // every input would leave the metrics a few runs a second.
    const FontImageLoader decodeOnce = [](const uint8_t* bytes, uint32_t length, const char* name,
                                          Quarry_lib::qrTextureRef& out) {
        static Quarry_lib::qrTextureRef page;
        if (!page && FontImageCallback(bytes, length, name, page) == 0) return 0;
        out = page;
        return 1;
    };
    cFont_System fonts;
    if (fonts.Create(decodeOnce, 640.0f, 512.0f, 4) != 0) std::abort();
    fonts.SetFolder(GamePath(ScratchFolder() + "/FONTS").c_str());
    cFont_Font* font = fonts.GetFont(fonts.AddFont("FUZZ", 12));
    if (font == nullptr) return;
    fonts.LoadFonts();

    cCharMaps maps;
    std::vector<uint8_t> image(pieces[1].first, pieces[1].first + pieces[1].second);
    maps.GetMap(1).Parse(image.data(), image.size());
    maps.GetMap(2).Parse(image.data(), image.size());
    std::string text = Text(pieces[2]);
    text.resize(std::strlen(text.c_str())); // the game's texts end at their first NUL
    std::string upper = text;
    maps.MapUpper(upper.data());

    (void)font->GetTextWidth(text.c_str());
    int32_t advance = 0;
    cUI_Sprite line;
    font->DrawText(advance, &line, upper.c_str(), {}, cFont_Font::kUnderline | cFont_Font::kHighlight, nullptr,
                   nullptr, nullptr, true);
    static constexpr float kBoxes[][2] = {{200.0f, 60.0f}, {1.0f, 1.0f}, {640.0f, 512.0f}, {0.0f, 0.0f}};
    for (int32_t alignment = cFont_Font::kAlignLeft; alignment <= cFont_Font::kAlignRight; ++alignment)
        for (const auto& box : kBoxes)
        {
            int32_t width = 0;
            cUI_Sprite boxed;
            font->DrawTextBox(width, &boxed, text.c_str(), alignment, 10.0f, 20.0f, box[0], box[1], {}, 0, nullptr,
                              nullptr, true);
        }
    GetUIQuadBatch().Reset();
}

void FeedFieldDescriptions(const uint8_t* data, size_t size)
{
    static constexpr const char* kFiles[] = {"N_CONT.BIN",  "N_CONT.SIN",  "N_CONT.SOF",
                                             "N_FIELD.BIN", "N_FIELD.SIN", "N_FIELD.SOF"};
    const auto pieces = SplitPieces(data, size, static_cast<int>(std::size(kFiles)));
    cUI_System& ui = UIRoot();
    for (size_t i = 0; i < std::size(kFiles); ++i)
        WriteScratchFile(std::string("FIELDS/ASSETS/") + kFiles[i], pieces[i].first, pieces[i].second);
    ui.SetPath(cUI_System::kSystemPath, GamePath(ScratchFolder() + "/FIELDS").c_str());
    ui.registry.Clear();
    if (ui.registry.Load() != 0)
    {
        // What bound elements ask: each field's flags and each container's word.
        uint32_t seen = 0;
        for (int32_t field = 0; field < cUI_CallbackRegistry::kFields; ++field)
            seen |= ui.registry.GetFieldDescription(field).flags;
        for (int32_t container = 0; container < cUI_CallbackRegistry::kContainers; ++container)
            seen |= ui.registry.GetContainerDescription(container).word;
        (void)seen;
    }
    ui.registry.Clear();
    ui.SetPath(cUI_System::kSystemPath, "");
}

void FeedSoundList(const uint8_t* data, size_t size)
{
    UIRoot();
    CopySampleFolder("ASSETS/SOUND/PC/SAMPLES", "SOUND/PC/SAMPLES");
    WriteScratchFile("SOUND/PC/Samples.lst", data, size);
    platform::NullAudioDevice device;
    SoundManager sound;
    if (sound.Init(&device, GamePath(ScratchFolder() + "/SOUND").c_str()))
        for (int32_t sample = -1; sample <= SoundManager::kMaxSamples; ++sample)
            sound.StopSample(sound.PlaySample(sound.GetSample(sample), false, 1.0f));
    sound.Shutdown();
}

} // namespace fuzz
