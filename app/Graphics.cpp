/*
 * Opens the drawing surface, ties a renderer to a World and saves frames as PNG files. The window
 * exists from Open on and the renderer only between attach and detach, so sizing and capture check
 * for it.
 */
#include "app/Graphics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/gfx/Screenshot.h"
#include "engine/input/InputSystem.h"
#include "engine/window/Window.h"

namespace app {

std::unique_ptr<Graphics> Graphics::Open(const HostOptions& options, bool offscreen) {
    engine::window::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
#ifdef __EMSCRIPTEN__
    w.gles = true; // WebGL 2 is GLES 3.0
#else
    w.gles = options.gles;
#endif
    w.offscreen = offscreen;
    w.vsync = !options.profile; // a profile measures what the machine can do
    auto window = engine::window::Window::Open(w);
    if (!window) return nullptr;
    // Plain new, because std::make_unique cannot reach the private constructor.
    std::unique_ptr<Graphics> graphics(new Graphics());
    graphics->window_ = std::move(window);
    return graphics;
}

// Defined here, where Window and GlRenderer are complete types, as unique_ptr needs to delete
// them. Members go in reverse order, the renderer before its window.
Graphics::~Graphics() = default;

engine::gfx::GlRenderer& Graphics::AttachRenderer(engine::World& world, const std::string& assetsRoot) {
    renderer_ = std::make_unique<engine::gfx::GlRenderer>(world, engine::gfx::GlRendererOptions{assetsRoot});
    // The World gets a plain pointer while renderer_ keeps ownership.
    world.AddSubsystem(renderer_.get());
    SyncSize(nullptr);
    return *renderer_;
}

void Graphics::DetachRenderer(engine::World& world) {
    if (!renderer_) return;
    // Out of the World first, so it is not left with a pointer to a deleted renderer; a repeated
    // call returns above.
    world.RemoveSubsystem(renderer_.get());
    renderer_.reset();
}

void Graphics::SyncSize(engine::InputSystem* input) {
    const int width = window_->DrawableWidth(), height = window_->DrawableHeight();
    if (renderer_) renderer_->SetViewportSize(width, height);
    if (input) input->SetScreenSize(width, height);
}

bool Graphics::Capture(const std::string& path, double gameTime) {
    if (!renderer_ || !renderer_->Ready()) {
        engine::Log::Error("Screenshot {}: the renderer could not start; no picture", path);
        return false;
    }
    const int width = renderer_->ViewportWidth(), height = renderer_->ViewportHeight();
    // The pixels come from the current framebuffer, so this must run before Present, after which
    // the back buffer's content is undefined.
    if (!engine::gfx::WritePng(path, width, height, engine::gfx::ReadFramebuffer(width, height)))
        return false;
    engine::Log::Info("Screenshot {}: {} x {} at {:.3f} s of game time", path, width, height, gameTime);
    return true;
}

} // namespace app
