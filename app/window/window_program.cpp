/*
 * Turns the command line into Options and runs the program they describe: the UI front end when ui
 * is set, otherwise a loop that draws the test page. ParseOptions comes first and leaves Options
 * consistent; Run then takes or makes a window system, does the shared start-up, and either hands
 * over to RunFrontEnd or sets up the renderer, window and surface itself. In the page's loop each
 * frame goes through events, clear, draw, flush, capture and swap, and that order matters because
 * the pictures are taken from the surface before the swap. Pictures reach the disk as PNG through
 * a stream that commits only after a complete write.
 */
#include "app/window/window_program.h"

#include "app/view/program_options.h"
#include "app/window/test_page.h"
#include "app/window/ui_program.h"
#include "engine/core/locale.h"
#include "engine/core/static_init.h"
#include "engine/image/q_image.h"
#include "engine/image/q_image_format.h"
#include "engine/image/q_image_loaders.h"
#include "engine/render/q_render.h"
#include "engine/render/q_resource_manager.h"
#include "engine/render/qr_draw_batch.h"
#include "engine/render/qr_static_init.h"
#include "engine/scene/q_program_start.h"
#include "engine/scene/q_scene_classes.h"
#include "engine/scene/spline.h"
#include "platform/file_replace.h"
#include "platform/path_resolver.h"
#include "platform/posix_file.h"
#include "platform/sdl/headless_window_system.h"
#include "platform/sdl/window_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <strings.h>

namespace window_program
{
using namespace Quarry_lib;

namespace
{

// A native file for the screenshot: the option names a path of the user's, not a game path. The picture
// replaces the file whole once written, as every file the program writes does.
class NativeFileStream final : public qIOStream
{
public:
    // A failed Begin leaves the reason in m_failure and marks the stream failed, so callers test
    // Ok() before encoding into it.
    explicit NativeFileStream(const std::string& path) { m_failed = !m_writer.Begin(path, m_failure); }
    bool Ok() const { return m_writer.Stream() != nullptr && !m_failed; }
    bool Commit()
    {
        // Once a write has failed, the test stops before the writer's Commit, so a partly written
        // picture is not committed.
        if (m_failed || !m_writer.Commit(m_failure)) m_failed = true;
        return !m_failed;
    }
    // Empty while the file itself has reported no failure, even if the encoder gave up;
    // SaveScreenshot then keeps its general message.
    const std::string& Failure() const { return m_failure; }
    bool IsReadable() override { return false; }
    bool IsWritable() override { return m_writer.Stream() != nullptr; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* buffer, uint32_t count) override
    {
        std::FILE* file = m_writer.Stream();
        if (file == nullptr) return 0;
        const size_t written = std::fwrite(buffer, 1, count, file);
        // Only the first short write records its reason. The text is built straight after fwrite,
        // before another call can change errno, and later failures do not replace it.
        if (written != count && !m_failed)
        {
            m_failed = true;
            m_failure = platform::FileFailureText("cannot write", "the picture", errno);
        }
        return static_cast<uint32_t>(written);
    }
    uint32_t Seek(int32_t offset, int32_t origin) override
    {
        std::FILE* file = m_writer.Stream();
        if (file == nullptr || std::fseek(file, offset, origin) != 0) return 0;
        return Tell();
    }
    uint32_t Tell() override
    {
        std::FILE* file = m_writer.Stream();
        return file != nullptr ? static_cast<uint32_t>(std::ftell(file)) : 0;
    }
    uint32_t Length() override { return Tell(); }

private:
    platform::WholeFileWriter m_writer;
    std::string m_failure;
    bool m_failed = false;
};

// Matches the language's name or its code, ignoring case, and returns its id. 0 means no match,
// which ParseOptions relies on to reject the value.
int32_t LanguageByName(const std::string& name)
{
    const cLocale locale;
    for (int32_t id = cLocale::kEnglish; id <= cLocale::kDutch; ++id)
        if (strcasecmp(name.c_str(), locale.GetLanguageName(id)) == 0 || strcasecmp(name.c_str(), locale.GetLanguageCode(id)) == 0)
            return id;
    return 0;
}

// Takes the picture from the current surface, so Run calls it after the batch is flushed and
// before the swap. The general failure text is set first and gives way to the file's own reason
// when there is one; it is filled even on success, so go by the return value.
bool SaveScreenshot(const std::string& path, std::string& failure)
{
    failure = "cannot take the window's picture for " + path;
    const std::unique_ptr<qImage> image = qRender::SurfaceCreateImage();
    if (image == nullptr) return false;
    NativeFileStream file(path);
    if (file.Ok() && qImage_PNGSave(*image, &file) && file.Commit()) return true;
    if (!file.Failure().empty()) failure = file.Failure();
    return false;
}

// Clears the output first, so an empty vector means that no picture could be taken.
void CopyFrame(std::vector<uint32_t>& out)
{
    out.clear();
    const std::unique_ptr<qImage> image = qRender::SurfaceCreateImage();
    qImageLevelInfo level;
    if (image == nullptr || !image->GetLevel(0, level)) return;
    for (int32_t y = 0; y < level.height; ++y)
    {
        // The pitch counts bytes from one row to the next and may exceed width * 4, so rows are
        // copied one at a time and any padding is left out. The cast takes the surface's image to
        // have 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(level.pixels + static_cast<ptrdiff_t>(y) * level.pitch);
        out.insert(out.end(), row, row + level.width);
    }
}

// The least and the median of the frames' times, for a user to see the device's speed.
void PrintFrameTimes(std::vector<double> milliseconds)
{
    if (milliseconds.empty()) return;
    std::sort(milliseconds.begin(), milliseconds.end());
    const size_t n = milliseconds.size();
    // With an even count the median is the mean of the middle two: 2, 3, 5 and 9 ms give (3 + 5) /
    // 2 = 4 ms.
    const double median =
        n % 2 != 0 ? milliseconds[n / 2] : (milliseconds[n / 2 - 1] + milliseconds[n / 2]) / 2.0;
    std::printf("tolvane-window: %zu frames, least %.2f ms, median %.2f ms a frame\n", n,
                milliseconds.front(), median);
}

} // namespace

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    // The sign tests come first so that the size_t product is never formed from a negative size.
    // The pixels must be tightly packed rows: a 4x2 picture needs exactly 8.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return false;
    qImage image(width, height, 1, qImageFormat::ARGB_8888);
    qImageLevelInfo level;
    if (!image.GetLevel(0, level)) return false;
    for (int32_t y = 0; y < height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(level.pixels + static_cast<ptrdiff_t>(y) * level.pitch);
        // The top byte of an X8R8G8B8 pixel carries no meaning, but the PNG image reads it as
        // alpha. Setting it makes the pixel opaque: 0x00102030 becomes 0xFF102030.
        for (int32_t x = 0; x < width; ++x)
            row[x] = pixels[static_cast<size_t>(y) * width + x] | 0xFF000000u;
    }
    NativeFileStream file(path);
    return file.Ok() && qImage_PNGSave(image, &file) && file.Commit();
}

// Writes into out as it goes, so after a false return some options may already be set. A repeated
// option takes its last value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Only checks that another argument follows, not what it looks like: "--root --ui" takes
        // "--ui" as the root.
        const bool hasValue = i + 1 < args.size();
        if (a == "--headless")
            out.headless = true;
        else if (a == "--size" && hasValue)
        {
            if (!ParseClientSize(args[++i], out.width, out.height))
            {
                error = "--size takes WxH, each 16 to 8192";
                return false;
            }
        }
        else if (a == "--frames" && hasValue)
        {
            const std::string& value = args[++i];
            int frames = -1;
            char extra = 0;
            // The extra %c catches trailing characters: "30" converts one item and passes, "30x"
            // converts two and is refused, and "abc" converts none.
            if (std::sscanf(value.c_str(), "%d%c", &frames, &extra) != 1 || frames < 1)
            {
                error = "--frames takes a count of 1 or more";
                return false;
            }
            out.frames = frames;
        }
        else if (a == "--screenshot" && hasValue)
            out.screenshot = args[++i];
        else if (a == "--root" && hasValue)
            out.root = args[++i];
        else if (a == "--ui")
            out.ui = true;
        else if (a == "--language" && hasValue)
        {
            out.language = LanguageByName(args[++i]);
            if (out.language == 0)
            {
                error = "--language takes English, French, German, Italian, Spanish, Russian or Dutch";
                return false;
            }
        }
        else if (a == "--script" && hasValue)
            out.script = args[++i];
        else if (a == "--shots" && hasValue)
            out.shots = args[++i];
        else if (a == "--fixed-step" && hasValue)
        {
            if (!ParseBoundedNumber(args[++i], 1, 1000, out.fixedStep))
            {
                error = "--fixed-step takes milliseconds, 1 to 1000";
                return false;
            }
        }
        else
        {
            // An option that needs a value arrives here when it is the last argument. A new option
            // with a value must be added to this list too, or leaving its value out is reported as
            // an unknown option.
            const bool takesValue = a == "--size" || a == "--frames" || a == "--screenshot" || a == "--root" ||
                                    a == "--language" || a == "--script" || a == "--shots" || a == "--fixed-step";
            error = takesValue ? a + " needs a value" : "unknown option " + a;
            return false;
        }
    }
    // Tested after the loop so that --ui may stand anywhere among the arguments. It compares with
    // the defaults, so "--language English" passes without --ui.
    const bool uiOnly = out.language != 1 || !out.script.empty() || out.fixedStep != 0 || !out.shots.empty();
    if (uiOnly && !out.ui)
    {
        error = "--language, --script, --fixed-step and --shots go with --ui";
        return false;
    }
    // Nothing can close a headless window: it runs its frames, or its script to the end.
    if (out.headless && out.frames < 0 && out.script.empty()) out.frames = 1;
    return true;
}

int Run(const Options& options, platform::WindowSystem* windows)
{
    // Owns the window system only when the caller gave none; a caller's own is used but never
    // destroyed here.
    std::unique_ptr<platform::WindowSystem> own;
    if (windows == nullptr)
    {
        own = MakeWindowSystem(options.headless, "tolvane-window");
        if (own == nullptr) return 1;
        windows = own.get();
    }

    RunProgramStartUp();
    if (!options.root.empty()) platform::SetPathRoot(options.root);
    // The front end shows its frames at the display's rate unless it runs on a fixed clock; the test page
    // measures the device's own speed and never waits.
    windows->SetPresentPacing(options.ui && options.fixedStep == 0);
    // The front end sets up and tears down the renderer, window and surface itself, so this must
    // return before the set-up below.
    if (options.ui) return RunFrontEnd(options, *windows);

    qRender::SetPlatform({windows, nullptr});
    qRender::Init();
    int code = 0;
    platform::WindowDesc windowDesc;
    windowDesc.title = "Tolvane window";
    windowDesc.width = options.width;
    windowDesc.height = options.height;
    windowDesc.resizable = true;
    platform::Window* window = windows->CreateWindow(windowDesc);
    qrSurfaceDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    desc.colourBits = 24;
    desc.depthBits = 16;
    desc.stencilBits = 1;
    desc.flags = kqrSurfaceWindowed;
    desc.window = window;
    qrSurfaceInternal* surface = window != nullptr ? qRender::SurfaceCreate(desc) : nullptr;
    window_page::TestPage page;
    std::string missing;
    if (surface == nullptr)
    {
        std::fprintf(stderr, "tolvane-window: the window or its surface could not be made\n");
        code = 1;
    }
    else if (!page.Load(missing))
    {
        std::fprintf(stderr, "tolvane-window: %s cannot be read (is --root the sample root?)\n", missing.c_str());
        code = 1;
    }
    else
    {
        qRender::SurfaceSelect(surface);
        bool minimised = false;
        bool running = true;
        std::vector<double> frameTimes;
        for (int32_t frame = 0; running && (options.frames < 0 || frame < options.frames); ++frame)
        {
            platform::WindowEvent event;
            while (windows->PollEvent(event))
            {
                using Kind = platform::WindowEvent::Kind;
                if (event.kind == Kind::Close || event.kind == Kind::Quit)
                    running = false;
                else if (event.kind == Kind::Minimised)
                    minimised = true;
                else if (event.kind == Kind::Restored || event.kind == Kind::Maximised)
                    minimised = false;
                else if (event.kind == Kind::Resized && event.width > 0 && event.height > 0)
                {
                    // Only the size changes; desc keeps the other fields from the surface's
                    // creation. Zero sizes are filtered out above.
                    desc.width = event.width;
                    desc.height = event.height;
                    qRender::SurfaceChange(surface, desc);
                    qRender::SurfaceSelect(surface);
                }
            }
            // Checked once the event queue is drained, so closing the window ends the loop without
            // drawing another frame.
            if (!running) break;
            // Skipped frames still count towards the limit and move the page's time on, because
            // continue goes through ++frame.
            if (minimised) continue;
            const auto frameStart = std::chrono::steady_clock::now();
            qRender::BufferClear(0xFF101820u);
            // Time comes from the frame number, not a clock, so a given frame looks the same on
            // any machine: frame 90 is drawn at 1.5 seconds.
            page.Draw(static_cast<float>(frame) / 60.0f);
            DrawBatchFlush();
            // Only a run with a frame limit has a known last frame: with 10 frames it is frame 9.
            // A run that lasts until the window is closed takes no pictures.
            const bool last = options.frames > 0 && frame + 1 == options.frames;
            if (std::string why; last && !options.screenshot.empty() && !SaveScreenshot(options.screenshot, why))
            {
                std::fprintf(stderr, "tolvane-window: %s\n", why.c_str());
                code = 1;
            }
            if (last && options.drawn != nullptr) CopyFrame(*options.drawn);
            qRender::BufferSwap();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - frameStart;
            frameTimes.push_back(took.count());
            int32_t w = 0, h = 0;
            // Read after the swap, since it wants what the window shows. An empty vector tells the
            // caller that the frame could not be read.
            if (last && options.presented != nullptr && !windows->ReadPresentedFrame(window, *options.presented, w, h))
                options.presented->clear();
        }
        if (options.frames > 0) PrintFrameTimes(std::move(frameTimes));
    }
    // Also reached when start-up failed, hence the null tests. Resources go before the surface and
    // renderer, and the window after them. Clearing the platform last keeps the renderer from
    // holding a window system that own destroys on return.
    qResourceManager::Deinit();
    if (surface != nullptr) qRender::SurfaceDestroy(surface);
    qRender::Deinit();
    if (window != nullptr) windows->DestroyWindow(window);
    qRender::SetPlatform({});
    return code;
}

} // namespace window_program
