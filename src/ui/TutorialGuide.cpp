/*
 * Lays a dotted guide line from the bottom of a stage to a target, bouncing it off the right side
 * wall where the geometry allows. Build has to run before Aim, since it stores the stage size and
 * the dot nodes that Aim works from. Aim asks Compute for the path, then moves and shows as many
 * of those dots as it needs, so repeated calls create no nodes.
 */
#include "ui/TutorialGuide.h"

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

float Length(engine::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// Aiming at the target's mirror image across the wall makes the two angles at the wall equal. From
// {0, -200} to {0, 110} with wallX 310, the mirror is {620, 110} and the bounce lands at {310,
// -45}.
TutorialGuide::Path TutorialGuide::Compute(engine::Vec2 start, engine::Vec2 target, float wallX) {
    Path path{start, target, target, {}};
    const engine::Vec2 mirrored{2.0f * wallX - target.x, target.y};
    engine::Vec2 aim = mirrored - start;
    // The product is positive only when start and target lie on the same side of the wall, which
    // also keeps direction0.x non-zero for the division below.
    const bool bounces = target.y > start.y && std::abs(wallX - start.x) > 0.0f &&
                         (wallX - start.x) * (wallX - target.x) > 0.0f;
    if (!bounces) {
        aim = target - start;
    }
    const float length = Length(aim);
    if (length < 0.00001f) {
        return path;
    }
    path.direction0 = aim / length;
    if (bounces) {
        // Along direction 0 to the wall; from there the mirrored direction reaches the target.
        const float t = (wallX - start.x) / path.direction0.x;
        path.bounce = start + path.direction0 * t;
    }
    return path;
}

void TutorialGuide::Build(engine::Node& stage, engine::Vec2 stageSize) {
    size_ = stageSize;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        engine::Node& dot = UiKit::PictureBox(stage, "GuideDot_" + std::to_string(i), "outline",
                                              {0.0f, 0.0f}, {22.0f, 22.0f});
        dot.SetActive(false);
        dots_[i] = &dot;
    }
}

void TutorialGuide::Aim(engine::Vec2 target) {
    const engine::Vec2 start{0.0f, -size_.y * 0.5f + kWallMargin};
    const Path path = Compute(start, target, size_.x * 0.5f - kWallMargin);
    shown_ = 0;
    // The dots stop one spacing short of the bubble, as the real guide stops at what it hits.
    const std::array<std::pair<engine::Vec2, engine::Vec2>, 2> segments = {
        {{path.start, path.bounce}, {path.bounce, path.end}}};
    float carry = 0.0f;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const auto& [from, to] = segments[s];
        const engine::Vec2 d = to - from;
        const float length = Length(d);
        // A straight path has bounce equal to end, so its second segment is empty and must be
        // skipped before dividing by length.
        if (length <= 0.0f) {
            continue;
        }
        const engine::Vec2 step = d / length;
        const float stop = s + 1 == segments.size() ? length - kDotSpacing * 0.5f : length;
        float at = carry;
        for (; at < stop && shown_ < dots_.size(); at += kDotSpacing) {
            engine::Node* dot = dots_[shown_++];
            if (dot != nullptr) {
                dot->rect->anchoredPosition = from + step * at;
                dot->SetActive(true);
            }
        }
        // Carries the spacing round the corner: with a first segment of 346.6, the next dot would
        // be at 374, so the second segment starts 27.4 in.
        carry = at - length;
    }
    for (std::size_t i = shown_; i < dots_.size(); ++i) {
        if (dots_[i] != nullptr && dots_[i]->activeSelf()) {
            dots_[i]->SetActive(false);
        }
    }
}

}  // namespace orbalune
