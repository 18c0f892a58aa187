/*
 * Runs one pooled label from Show to the Tick that hides it. The node's active flag is the sole
 * record of being in use, so hiding the node is also what frees the label.
 */
#include "board/ScoreLabel.h"

#include "board/BubblePictures.h"
#include "engine/Time.h"
#include "engine/scene/Node.h"

namespace orbalune {

ScoreLabel::ScoreLabel(engine::Node& labelNode) : node(labelNode) {}

bool ScoreLabel::IsFree() const {
    return !node.activeSelf();
}

void ScoreLabel::Show(engine::Vec2 position, int value, const engine::Color& textColor,
                      const engine::Color& outlineColor, const engine::Time* time) {
    node.SetWorldPosition(position);
    if (node.text) {
        AssignNumber(node.text->text, value);
        node.text->color = textColor;
        node.text->outlineColor = outlineColor;
    }
    life_.Begin(time);
    node.SetActive(true);
    poolEntry.Shown();
}

void ScoreLabel::Tick(const engine::Time& time) {
    // Scaled by frame time, so over the 0.8 s lifetime the label climbs about 0.8 local units at
    // any frame rate.
    node.localPosition.y += kRiseSpeed * time.deltaTime();
    if (life_.Step(time, kLifetime)) {
        node.SetActive(false);
    }
}

}  // namespace orbalune
