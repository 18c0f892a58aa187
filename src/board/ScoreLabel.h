#pragma once

#include <string_view>

#include "board/FrameWait.h"
#include "board/PoolBusyList.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
class Time;
struct Color;
}  // namespace engine

// A floating score label of the shared pool: shown at a pop or a drop, it rises a little and
// hides itself after its lifetime. Free while hidden.
class ScoreLabel {
public:
    static constexpr float kLifetime = 0.8f;
    static constexpr float kRiseSpeed = 1.0f;

    explicit ScoreLabel(engine::Node& labelNode);

    engine::Node& node;
    // The pool that lists this item while it is shown.
    PoolEntry poolEntry;

    [[nodiscard]] bool IsFree() const;
    // Places the label, sets its text and colours and shows it.
    void Show(engine::Vec2 position, int value, const engine::Color& textColor,
              const engine::Color& outlineColor, const engine::Time* time);
    void Tick(const engine::Time& time);

private:
    FrameWait life_;
};

}  // namespace orbalune
