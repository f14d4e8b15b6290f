#pragma once
// The benchmark's arena written straight against Bullet, as a careful user of
// the library would: the baseline our physics layer is measured against.
#include <memory>

namespace physicsbench {

class BareBulletScene {
public:
    explicit BareBulletScene(int segments);
    ~BareBulletScene();
    BareBulletScene(const BareBulletScene&) = delete;
    BareBulletScene& operator=(const BareBulletScene&) = delete;

    // Moves the cars, lays one segment again, casts the rays, steps and finds new contacts.
    void Step();
    long Enters() const;
    long RayHits() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace physicsbench
