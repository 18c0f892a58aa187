/*
 * Carries pooled effects to their target cells, a step at a time, and lets each cell react on
 * arrival. Start takes the first step itself and lists the flight only if there is way left; Tick
 * moves the listed flights and drops those that arrive. Cells and effects are held by plain
 * pointer, so both must outlive their flight.
 */
#include "board/StrikeFlights.h"

#include <algorithm>
#include <cmath>

#include "board/CellControl.h"
#include "board/EffectManager.h"
#include "engine/Time.h"
#include "engine/scene/Node.h"

namespace orbalune {

bool StrikeFlights::MoveTowards(EffectManager& effect, engine::Vec2 to, float speed,
                                float deltaTime) {
    engine::Node* node = effect.node;
    // A missing or hidden effect counts as arrived, so its flight ends instead of waiting for
    // ever.
    if (node == nullptr || !node->activeSelf()) {
        return false;
    }
    const engine::Vec2 at = node->WorldPosition();
    const engine::Vec2 way = to - at;
    if (std::sqrt(way.x * way.x + way.y * way.y) <= kArriveDistance) {
        return false;
    }
    // The share of the remaining way, capped at 1 so a long frame lands on the target and not
    // beyond it. Speed 5 at 0.02 s gives 0.1: from 2.0 away the effect moves 0.2.
    const float t = std::clamp(speed * deltaTime, 0.0f, 1.0f);
    node->SetWorldPosition(at + way * t);
    return true;
}

void StrikeFlights::Land(EffectManager& effect) {
    effect.CurrentEffect_Disable();
    if (effect.node != nullptr) {
        effect.node->SetActive(false);
    }
}

bool StrikeFlights::Start(CellControl& cell, EffectManager& effect, StrikeKind kind, int color1,
                          int color2, engine::Vec2 to, const engine::Time* time) {
    const float dt = time != nullptr ? time->deltaTime() : 0.0f;
    // Room is checked first, so a full list leaves the effect unmoved and emplace_back never has
    // to reallocate.
    if (flights_.size() >= flights_.capacity() || !MoveTowards(effect, to, cell.effectSpeed, dt)) {
        return false;
    }
    Flight& f = flights_.emplace_back();
    f.cell = &cell;
    f.effect = &effect;
    f.kind = kind;
    f.color1 = color1;
    f.color2 = color2;
    f.to = to;
    f.wait.Begin(time);
    return true;
}

void StrikeFlights::Tick(const engine::Time& time) {
    // Arrivals keep the order the flights started in; an arrival starts no flight.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        CellControl& cell = *f.cell;
        bool flying = true;
        if (f.wait.Step(time, cell.effectWaitTime)) {
            flying = MoveTowards(*f.effect, f.to, cell.effectSpeed, time.deltaTime());
            f.wait.Begin(&time);
        }
        if (flying) {
            // Closes the gaps left by arrivals: when the second of three flights lands, the third
            // is copied into its slot and the tail is erased below.
            if (kept != i) {
                flights_[kept] = f;
            }
            ++kept;
            continue;
        }
        Land(*f.effect);
        // Cleared before StrikeArrive, so the cell no longer points at the hidden effect when it
        // reacts.
        cell.expandObject = nullptr;
        cell.StrikeArrive(f.kind, f.color1, f.color2);
    }
    flights_.erase(flights_.begin() + static_cast<std::ptrdiff_t>(kept), flights_.end());
}

void StrikeFlights::StopAll() {
    for (Flight& f : flights_) {
        Land(*f.effect);
        f.cell->expandObject = nullptr;
    }
    flights_.clear();
}

}  // namespace orbalune
