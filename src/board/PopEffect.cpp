/*
 * Plays two particle systems in the colour of a pop and hides the node 0.6 seconds later, making
 * the effect free again.
 */
#include "board/PopEffect.h"

#include "engine/scene/Node.h"

namespace orbalune {

PopEffect::PopEffect(engine::Node& effectNode, engine::Node& particle5, engine::Node& particle6)
    : node(effectNode), particle0(particle5), particle1(particle6) {}

bool PopEffect::IsFree() const {
    return !node.activeSelf();
}

void PopEffect::Show(engine::Vec2 position, const engine::Color& color, const engine::Time* time) {
    node.SetWorldPosition(position);
    for (engine::Node* p : {&particle0, &particle1}) {
        if (p->particles) {
            p->particles->startColor = color;
            p->particles->Play();
        }
    }
    // Showing an effect that is still visible starts its lifetime over, so the new burst gets the
    // full time.
    life_.Begin(time);
    node.SetActive(true);
    poolEntry.Shown();
}

void PopEffect::Tick(const engine::Time& time) {
    if (life_.Step(time, kLifetime)) {
        node.SetActive(false);
    }
}

}  // namespace orbalune
