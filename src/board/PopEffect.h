#pragma once

#include "board/FrameWait.h"
#include "board/PoolBusyList.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
class Time;
struct Color;
}  // namespace engine

// The particle burst of one pop: two particle systems tinted with the pop's colour. Shown, it
// hides itself after its lifetime; free while hidden.
class PopEffect {
public:
    static constexpr float kLifetime = 0.6f;

    PopEffect(engine::Node& effectNode, engine::Node& particle5, engine::Node& particle6);

    engine::Node& node;
    // Particle systems number 5 and 6 of the effect.
    engine::Node& particle0;
    engine::Node& particle1;
    // The pool that lists this item while it is shown.
    PoolEntry poolEntry;

    [[nodiscard]] bool IsFree() const;
    void Show(engine::Vec2 position, const engine::Color& color, const engine::Time* time);
    void Tick(const engine::Time& time);

private:
    FrameWait life_;
};

}  // namespace orbalune
