/*
 * Feeds window events to Dear ImGui and draws the lists it builds through the renderer. Init makes
 * the context and a first font atlas; a frame then runs as Feed for the waiting events, NewFrame,
 * the caller's ImGui calls, and Render, which turns the lists into clip-space batches on the
 * current surface. m_up turns calls made before Init or after Shutdown into no-ops, and m_inFrame
 * records whether a frame is open, because the atlas may be rebuilt only between frames.
 */
#include "app/shell/imgui_layer.h"

#include "engine/render/q_render.h"
#include "engine/render/qr_draw_batch.h"
#include "engine/render/qr_streams.h"
#include "platform/sdl/window_system.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace Quarry_lib;

namespace
{

// ImGui's colours are bytes R, G, B, A from the low end; the renderer's are 0xAARRGGBB.
uint32_t DeviceColour(ImU32 colour)
{
    // Alpha and green already sit where the renderer wants them, so just red and blue trade
    // places: 0x80112233 (alpha 80, blue 11, green 22, red 33) becomes 0x80332211.
    return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

// The slots of io.KeysDown our key codes take (SDL's large codes fold into 256 + their low byte).
int32_t KeySlot(int32_t key)
{
    if (key >= 0 && key < 256) return key;
    // Bit 30 marks SDL's keys that have no character. F12's 0x40000045 has the low byte 0x45, so
    // it takes slot 256 + 69 = 325. Codes with the same low byte share a slot.
    if ((key & (1 << 30)) != 0) return 256 + (key & 0xFF);
    return -1;
}

} // namespace

cImGuiLayer::~cImGuiLayer()
{
    Shutdown();
}

bool cImGuiLayer::Init()
{
    if (m_up) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the settings file is the program's own
    io.LogFilename = nullptr;
    io.BackendRendererName = "tolvane-qrender";
    io.BackendPlatformName = "tolvane-window";
    // With this flag ImGui may put more vertices in a list than 16-bit indices reach, giving
    // commands a VtxOffset, which Render therefore has to honour.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.KeyMap[ImGuiKey_Tab] = platform::kKeyTab;
    io.KeyMap[ImGuiKey_Enter] = platform::kKeyReturn;
    io.KeyMap[ImGuiKey_Escape] = platform::kKeyEscape;
    io.KeyMap[ImGuiKey_Backspace] = platform::kKeyBackspace;
    io.KeyMap[ImGuiKey_Delete] = platform::kKeyDelete;
    // The arrows' large codes would lie outside KeysDown, so they are folded by the same KeySlot
    // that Feed uses; the two must agree or the key is never seen as down.
    io.KeyMap[ImGuiKey_LeftArrow] = KeySlot(platform::kKeyLeft);
    io.KeyMap[ImGuiKey_RightArrow] = KeySlot(platform::kKeyRight);
    io.KeyMap[ImGuiKey_UpArrow] = KeySlot(platform::kKeyUp);
    io.KeyMap[ImGuiKey_DownArrow] = KeySlot(platform::kKeyDown);
    io.KeyMap[ImGuiKey_Space] = platform::kKeySpace;
    ImGui::StyleColorsDark();
    if (!BuildFonts(0.0f))
    {
        // The context goes again on failure, so m_up stays false and a later Init can start from
        // nothing.
        ImGui::DestroyContext();
        return false;
    }
    m_up = true;
    return true;
}

bool cImGuiLayer::BuildFonts(float textPixels)
{
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    io.Fonts->AddFontDefault();
    // Clear has just deleted the atlas's fonts, so the old pointer must not survive it. It stays
    // null when no text font is wanted or its file is missing.
    m_textFont = nullptr;
    m_textPixels = textPixels;
    if (textPixels > 0.0f && std::filesystem::is_regular_file(kTextFontFile))
    {
        // The letters of both game code pages (1252 and 1251) in Unicode.
        static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x0178,
                                          0x017D, 0x017E, 0x0192, 0x0192, 0x02C6, 0x02C6, 0x02DC, 0x02DC,
                                          0x0400, 0x045F, 0x0490, 0x0491, 0x2013, 0x2026, 0x2030, 0x2030,
                                          0x2039, 0x203A, 0x20AC, 0x20AC, 0x2116, 0x2116, 0x2122, 0x2122,
                                          0};
        ImFontConfig config;
        // Drawn texel for pixel: no horizontal oversampling to blur it.
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        m_textFont = io.Fonts->AddFontFromFileTTF(kTextFontFile, textPixels, &config, kRanges);
    }
    // The atlas is rounded to powers of two on both sides, as the renderer's textures must be.
    io.Fonts->TexDesiredWidth = textPixels > 24.0f ? 1024 : 512;
    unsigned char* rgba = nullptr;
    int width = 0, height = 0;
    // The pixel buffer belongs to the atlas and lasts until ClearTexData below, so it is copied
    // into the texture before that call.
    io.Fonts->GetTexDataAsRGBA32(&rgba, &width, &height);
    qrTextureResourcePC* texture = qrTextureResourcePC::Create(width, height, 1, qImageFormat::ARGB_8888);
    if (texture == nullptr || texture->GetPixels() == nullptr)
    {
        delete texture;
        return false;
    }
    auto* out = reinterpret_cast<uint32_t*>(texture->GetPixels());
    for (int i = 0; i < width * height; ++i)
    {
        const unsigned char* p = rgba + 4 * i;
        // The atlas gives bytes R, G, B, A; the texture takes 0xAARRGGBB, the same order
        // DeviceColour produces.
        out[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    m_fontTexture.Release();
    m_fontTexture = texture;
    // ImGui copies this id into its draw commands, and Render casts it back to the texture
    // pointer.
    io.Fonts->SetTexID(static_cast<ImTextureID>(texture));
    io.Fonts->ClearTexData();
    return true;
}

void cImGuiLayer::SetTextFontPixels(float pixels)
{
    // ImGui locks the atlas while a frame is open. The size is remembered even when the font file
    // is missing, so asking for it every frame does not rebuild the atlas each time.
    if (!m_up || m_inFrame || pixels == m_textPixels) return;
    BuildFonts(pixels);
}

void cImGuiLayer::Shutdown()
{
    if (!m_up) return;
    if (m_inFrame) ImGui::EndFrame();
    m_inFrame = false;
    ImGui::DestroyContext();
    m_fontTexture.Release();
    m_up = false;
}

// Passes an event into ImGui's input state. The capture flags it returns were worked out by the
// last ImGui::NewFrame, so they describe the windows as they stood then, not after this event.
bool cImGuiLayer::Feed(const platform::WindowEvent& event)
{
    if (!m_up) return false;
    using Kind = platform::WindowEvent::Kind;
    ImGuiIO& io = ImGui::GetIO();
    switch (event.kind)
    {
    case Kind::MouseMove:
        io.MousePos = ImVec2(static_cast<float>(event.x), static_cast<float>(event.y));
        return io.WantCaptureMouse;
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::MouseDoubleClick:
    {
        io.MousePos = ImVec2(static_cast<float>(event.x), static_cast<float>(event.y));
        const int button = event.button == platform::kMouseLeft    ? 0
                           : event.button == platform::kMouseRight ? 1
                                                                   : 2;
        // ImGui tells the double click itself from the presses' times.
        io.MouseDown[button] = event.kind != Kind::MouseUp;
        return io.WantCaptureMouse;
    }
    case Kind::MouseWheel:
        // Added rather than set, since several wheel events can come between two frames.
        io.MouseWheel += static_cast<float>(event.wheel);
        return io.WantCaptureMouse;
    case Kind::KeyDown:
    case Kind::KeyUp:
    {
        const bool down = event.kind == Kind::KeyDown;
        const int32_t slot = KeySlot(event.key);
        if (slot >= 0 && slot < static_cast<int32_t>(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[slot] = down;
        io.KeyCtrl = (event.modifiers & platform::kKeyModCtrl) != 0;
        io.KeyShift = (event.modifiers & platform::kKeyModShift) != 0;
        io.KeyAlt = (event.modifiers & platform::kKeyModAlt) != 0;
        // Uses the modifiers stored just above: a key pressed with Ctrl or Alt is a command and
        // types nothing. Codes 32 to 126 are the printable ASCII ones.
        if (down && event.key >= 32 && event.key < 127 && !io.KeyCtrl && !io.KeyAlt)
            io.AddInputCharacter(static_cast<unsigned>(event.key));
        return io.WantCaptureKeyboard;
    }
    case Kind::FocusLost:
        // Releases made while another window has the focus may not reach us, so everything held is
        // let go here. The event still goes on to the view.
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
        std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
        return false;
    default:
        return false;
    }
}

void cImGuiLayer::NewFrame(int32_t width, int32_t height, float seconds)
{
    if (!m_up) return;
    // A frame that was begun but not rendered is closed first, as ImGui does not allow two open
    // frames.
    if (m_inFrame) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    // ImGui needs a time step above zero, so a zero or negative one counts as a sixtieth of a
    // second.
    io.DeltaTime = seconds > 0.0f ? seconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    m_inFrame = true;
}

void cImGuiLayer::Render()
{
    // Cleared before the early returns, so a call that draws nothing reports 0 instead of the
    // previous count.
    m_lastTriangles = 0;
    if (!m_up || !m_inFrame) return;
    // Called before the surface is looked at, because it also closes ImGui's frame, which must
    // happen even when there is nowhere to draw.
    ImGui::Render();
    m_inFrame = false;
    const ImDrawData* data = ImGui::GetDrawData();
    const qrSurfaceInternal* surface = qRender::SurfaceGetCurrent();
    if (data == nullptr || data->CmdListsCount == 0 || surface == nullptr || surface->desc.width <= 0 ||
        surface->desc.height <= 0)
        return;
    const float width = static_cast<float>(surface->desc.width);
    const float height = static_cast<float>(surface->desc.height);

    DrawBatchShader shader;
    shader.m_pointFilter = 1; // the atlas is drawn texel for pixel
    shader.m_blend = 1;
    qRender::SetDrawShader(&shader);
    qRender::SetVertexDesc(&DrawBatchVertexDesc());
    std::vector<DrawBatchVertex> vertices;
    for (int n = 0; n < data->CmdListsCount; ++n)
    {
        const ImDrawList* list = data->CmdLists[n];
        // Positions become clip space here, so the batch's pass-through shader places them.
        vertices.resize(static_cast<size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i)
        {
            const ImDrawVert& v = list->VtxBuffer[i];
            // On an 800 by 600 surface the pixel (200, 150) becomes (-0.5, 0.5). The y axis is
            // flipped, as clip space grows upwards and ImGui's pixels grow downwards.
            vertices[i] = {2.0f * v.pos.x / width - 1.0f, 1.0f - 2.0f * v.pos.y / height, 0.0f, DeviceColour(v.col),
                           v.uv.x, v.uv.y};
        }
        qRender::SetIndexStream({list->IdxBuffer.Data, 2, static_cast<uint32_t>(list->IdxBuffer.Size * 2), nullptr});
        for (const ImDrawCmd& command : list->CmdBuffer)
        {
            if (command.UserCallback != nullptr || command.ElemCount == 0) continue;
            const float x0 = std::clamp(command.ClipRect.x, 0.0f, width);
            const float y0 = std::clamp(command.ClipRect.y, 0.0f, height);
            const float x1 = std::clamp(command.ClipRect.z, 0.0f, width);
            const float y1 = std::clamp(command.ClipRect.w, 0.0f, height);
            if (x1 <= x0 || y1 <= y0) continue;
            // The scissor is given as a corner and a size in fractions of the surface: a clip from
            // 200 to 600 on a width of 800 gives 0.25 and 0.5.
            qRender::SetScissor(true, x0 / width, y0 / height, (x1 - x0) / width, (y1 - y0) / height);
            // A command's indices count from its own VtxOffset, so the stream starts there: with
            // an offset of 1000, index 5 means vertex 1005.
            const size_t first = command.VtxOffset;
            qRender::SetVertexStream({0, vertices.data() + first, 24,
                                      static_cast<uint32_t>((vertices.size() - first) * 24), nullptr});
            qRender::SetTexture(0, static_cast<qrTextureResourcePC*>(command.TextureId));
            qRender::DrawIndexed(kqrPrimTriangleList, static_cast<int32_t>(command.IdxOffset),
                                 static_cast<int32_t>(command.ElemCount));
            m_lastTriangles += static_cast<int32_t>(command.ElemCount / 3);
        }
    }
    qRender::SetTexture(0, nullptr);
    qRender::SetScissor(false, 0.0f, 0.0f, 1.0f, 1.0f);
    // The shader is a local object, so the renderer must let go of its address before this
    // function returns.
    qRender::SetDrawShader(nullptr);
}
