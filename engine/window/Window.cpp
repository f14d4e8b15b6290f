#include "engine/window/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <optional>

namespace engine::window {
namespace {

constexpr int kSamples = 4;

void* GetProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touch is the primary pointer on its own; SDL's copies of it as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SIGINT and SIGTERM belong to the program: SDL's handlers would turn them into a quit event that a
    // headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Window: SDL video does not start ({})", SDL_GetError());
        return nullptr;
    }
    if (!options.offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    std::unique_ptr<Window> window(new Window());
    window->offscreen_ = options.offscreen;
    // In the browser the canvas is asked for 4x multisampling (SDL passes WebGL antialias from these
    // attributes), with one sample where it cannot be had. Natively the renderer multisamples into a
    // target of its own: a window surface that claims samples does not always keep them.
#ifdef __EMSCRIPTEN__
    const int trySamples[] = {kSamples, 0};
#else
    const int trySamples[] = {0};
#endif
    for (int samples : trySamples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!window->window_) continue;
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_ || samples == 0) break; // the last try reports what failed below
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (!window->window_) {
        Log::Error("Window: cannot open a {} x {} window on '{}' ({})", options.width, options.height,
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no driver", SDL_GetError());
        return nullptr;
    }
    if (!window->context_) {
        Log::Error("Window: no {} context on '{}' ({})", options.gles ? "GLES 3.0" : "GL 3.3 core",
                   SDL_GetCurrentVideoDriver(), SDL_GetError());
        return nullptr;
    }
    if (!gfx::LoadGl(&GetProc)) return nullptr;
#ifndef __EMSCRIPTEN__ // the browser paces frames to the display itself
    if (!options.offscreen && SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Info("Window: no vertical sync here ({}); frames are paced by the clock", SDL_GetError());
#endif
    return window;
}

bool Window::OffscreenAvailable() {
    static std::optional<bool> available;
    if (!available) {
        WindowOptions options;
        options.width = options.height = 16;
        options.offscreen = true;
        available = Open(options) != nullptr;
    }
    return *available;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (offscreen_ ? 0u : SDL_INIT_GAMECONTROLLER));
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(w, 1);
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(h, 1);
}

int Window::PointWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return std::max(w, 1);
}

int Window::PointHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return std::max(h, 1);
}

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning("Window: full screen cannot be {} ({})", full ? "left" : "entered", SDL_GetError());
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

} // namespace engine::window
