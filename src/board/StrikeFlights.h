#pragma once

#include <cstddef>
#include <vector>

#include "board/FrameWait.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Time;
}  // namespace engine

class CellControl;
class EffectManager;

// The four strikes that fly a pooled effect to their target cell.
enum class StrikeKind { Glue, ColorBomb, Ufo, Mystery };

// The flying effects of the bombs, UFOs and the target's attack on their way to their cells.
// Each flight eases towards its cell, covering effectSpeed x frame time of the remaining way
// every effectWaitTime, and changes the cell when it comes within reach or its effect hides
// itself. Stepped by the board's frame tick: flights start during a turn, where nothing may be
// allocated, so the room is reserved at start-up (one flight per flying effect).
class StrikeFlights {
public:
    // Distance below which a flight has arrived.
    static constexpr float kArriveDistance = 0.1f;

    void Reserve(std::size_t count) { flights_.reserve(count); }

    // Starts the flight of an effect already shown at its start; false when it has arrived at
    // once (already within reach, or no room), and the caller finishes it.
    bool Start(CellControl& cell, EffectManager& effect, StrikeKind kind, int color1, int color2,
               engine::Vec2 to, const engine::Time* time);
    // Moves every flight one step; those that arrive hide their effect and change their cell.
    void Tick(const engine::Time& time);
    // Level reset: every flight ends where it is, its effect hidden, its cell unchanged.
    void StopAll();

    [[nodiscard]] std::size_t Running() const { return flights_.size(); }

    // One easing step of an effect towards `to`; false when it is within reach (and was not
    // moved).
    static bool MoveTowards(EffectManager& effect, engine::Vec2 to, float speed, float deltaTime);
    // Hides the effect's current variant and the effect.
    static void Land(EffectManager& effect);

private:
    struct Flight {
        CellControl* cell = nullptr;
        EffectManager* effect = nullptr;
        StrikeKind kind = StrikeKind::Glue;
        int color1 = -1;
        int color2 = -1;
        engine::Vec2 to{};
        FrameWait wait;
    };
    std::vector<Flight> flights_;
};

}  // namespace orbalune
