#pragma once
// The picture side of a run: the window (or an offscreen surface, for pictures of a headless run),
// the renderer of the run's World, and screenshots of the frame just drawn.
#include "app/HostOptions.h"

#include <memory>
#include <string>

namespace engine {
class InputSystem;
class World;
namespace gfx {
class GlRenderer;
}
namespace window {
class Window;
}
} // namespace engine

namespace app {

class Graphics {
public:
    // Opens the window or the offscreen surface as the options say; nullptr with an error line.
    static std::unique_ptr<Graphics> Open(const HostOptions& options, bool offscreen);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Makes the renderer of a World and adds it to the World's frame; DetachRenderer takes it out
    // again before the World goes.
    engine::gfx::GlRenderer& AttachRenderer(engine::World& world, const std::string& assetsRoot);
    void DetachRenderer(engine::World& world);
    engine::gfx::GlRenderer* Renderer() { return renderer_.get(); }
    engine::window::Window& Window() { return *window_; }

    // Gives the renderer (and the input system, when given) the drawable size of the window.
    void SyncSize(engine::InputSystem* input);
    // Writes the frame just drawn (not yet shown) as a PNG, logging the game time it shows; false with
    // an error line.
    bool Capture(const std::string& path, double gameTime);

private:
    Graphics() = default;
    std::unique_ptr<engine::window::Window> window_;
    std::unique_ptr<engine::gfx::GlRenderer> renderer_;
};

} // namespace app
