/*
 * Each test gets its own window, world and renderer, opened in SetUp and torn down again in
 * TearDown. The renderer is registered with the world as a subsystem, so stepping the world is
 * what draws. A test places a camera and meshes, calls Draw to run one frame and copy the
 * framebuffer into pixels_, then samples that copy with At and compares colours with Near.
 * Sampling needs an earlier Draw, since pixels_ starts empty, and later changes to the scene show
 * only after another Draw.
 */
#pragma once
// A World drawn by the renderer into an offscreen GL surface (SDL's offscreen driver on EGL), for tests
// that look at the pixels drawn. Skips, saying why, where no such surface can be made.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/gfx/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace engine::gfxtest {

inline constexpr int kWidth = 90;
inline constexpr int kHeight = 160;
inline const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

struct Pixel {
    int r, g, b;
};

class GlFixture : public ::testing::Test {
protected:
    // Leaves world_ and renderer_ unset when no window opens, so window_ has to be checked before
    // either is used.
    void Open(bool gles = false) {
        window::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.gles = gles;
        Log::SetConsoleEnabled(false);
        window_ = window::Window::Open(options);
        // Comes before the early return, so that a failed open does not leave the console log off
        // for later tests.
        Log::SetConsoleEnabled(true);
        if (!window_) return;
        world_ = std::make_unique<World>();
        world_->CreateScene("s");
        renderer_ = std::make_unique<gfx::GlRenderer>(*world_, gfx::GlRendererOptions{});
        renderer_->SetViewportSize(window_->DrawableWidth(), window_->DrawableHeight());
        // The world gets a plain pointer while renderer_ keeps ownership, which is why TearDown
        // unregisters it before destroying it.
        world_->AddSubsystem(renderer_.get());
    }
    void SetUp() override {
        if (!window::Window::OffscreenAvailable())
            GTEST_SKIP() << "no offscreen GL context here (SDL's offscreen video driver on EGL, e.g. Mesa's "
                            "llvmpipe); the picture tests need one";
        Open();
        ASSERT_TRUE(window_);
        ASSERT_TRUE(renderer_->Ready());
    }
    // GoogleTest calls this even when SetUp skipped or failed, hence the null check. The renderer
    // was built on the world and draws through the window's GL context, so it goes first and the
    // window last.
    void TearDown() override {
        if (world_) world_->RemoveSubsystem(renderer_.get());
        renderer_.reset();
        world_.reset();
        window_.reset();
    }

    // A camera at height 10 looking straight down at the origin, world +z up the screen.
    Camera& TopDownCamera() {
        Camera& camera = world_->CreateGameObject("Camera").AddComponent<Camera>();
        camera.transform().SetPosition({0, 10, 0});
        camera.transform().SetEulerAngles({90, 0, 0});
        camera.backgroundColor = kSky;
        return camera;
    }
    std::shared_ptr<Material> MakeMaterial(const std::string& shader, const Color& color) {
        auto material = std::make_shared<Material>();
        material->shader = shader;
        material->SetColor("_BaseColor", color);
        return material;
    }
    MeshRenderer& AddMesh(const char* name, const char* primitive,
                          const std::shared_ptr<Material>& material) {
        GameObject& object = world_->CreateGameObject(name);
        object.AddComponent<MeshFilter>().SetSharedMesh(primitives::Get(primitive));
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterials({material});
        return renderer;
    }
    // Runs a frame, drawing it, and reads it back (top row first).
    void Draw() {
        world_->Step(1.0f / 60.0f);
        pixels_ = gfx::ReadFramebuffer(renderer_->ViewportWidth(), renderer_->ViewportHeight());
    }
    // The pixel at a fraction of the width and height, from the top-left.
    Pixel At(float fx, float fy) const {
        const int w = renderer_->ViewportWidth(), h = renderer_->ViewportHeight();
        // The min keeps a fraction of 1.0 inside the picture: with a width of 90, 1.0 gives 90 and
        // is cut to 89, while 0.5 gives 45.
        const int x = std::min(w - 1, static_cast<int>(fx * static_cast<float>(w)));
        const int y = std::min(h - 1, static_cast<int>(fy * static_cast<float>(h)));
        const unsigned char* p = &pixels_[static_cast<std::size_t>((y * w + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // Scales each channel to 0..255 with rounding and ignores alpha: 0.4 becomes 102, so the
    // default tolerance accepts 99 to 105.
    static bool Near(Pixel p, const Color& c, int tolerance = 3) {
        return std::abs(p.r - static_cast<int>(c.r * 255.0f + 0.5f)) <= tolerance &&
               std::abs(p.g - static_cast<int>(c.g * 255.0f + 0.5f)) <= tolerance &&
               std::abs(p.b - static_cast<int>(c.b * 255.0f + 0.5f)) <= tolerance;
    }

    std::unique_ptr<window::Window> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<gfx::GlRenderer> renderer_;
    // Four bytes per pixel, of which At returns the first three.
    std::vector<unsigned char> pixels_;
};

} // namespace engine::gfxtest
