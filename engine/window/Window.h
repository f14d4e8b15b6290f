#pragma once
// The game's window on SDL2 with its OpenGL context: GL 3.3 core, or GLES 3.0 when asked; high-DPI
// aware, resizable, F11 for full screen. An offscreen window (SDL's offscreen driver on EGL, no display
// needed) gives a context for pictures of headless runs.
#include "engine/gfx/Gl.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::window {

struct WindowOptions {
    int width = 540; // window size in screen points (pixels on a display without scaling)
    int height = 960;
    bool gles = false;      // GLES 3.0 in place of GL 3.3 core
    bool offscreen = false; // SDL's offscreen video driver: no display, nothing shown
    bool vsync = true;
    std::string title = "Trail Arena";
};

class Window {
public:
    // Opens the window with a current context and the GL functions loaded; nullptr with an error line
    // naming what failed.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    // Whether an offscreen context can be made here (tried once per process).
    static bool OffscreenAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The surface drawn to, in pixels (twice the window size on a 2x display).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // The window in screen points, as mouse positions come.
    int PointWidth() const;
    int PointHeight() const;
    bool Offscreen() const { return offscreen_; }
    bool Gles() const { return gfx::IsGlesContext(); }
    void ToggleFullscreen();
    // Shows the frame drawn.
    void Present();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
};

} // namespace engine::window
