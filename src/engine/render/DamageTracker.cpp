/*
 * Finds the smallest single rectangle that covers what changed on screen between two frames.
 * Update reduces each draw command to a hash and its paint bounds, then compares the entries with
 * those kept from the previous call by position in the list. Where they differ, the old and new
 * bounds are joined, and the result is clipped to the screen. Since each call replaces the kept
 * entries, it must be called once for every frame, in order.
 */
#include "engine/render/DamageTracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/render/TextExtent.h"

namespace orbalune::engine {

namespace {

// Whole pixels around every box: a copy snapped to whole pixels or smoothed at its edge.
constexpr float kRoundingPixels = 2.0f;

// A rect without area counts as empty and yields the other one, so Update can start from a zero
// rect without pulling the damage towards the origin.
Rect Join(const Rect& a, const Rect& b) {
    if (a.width <= 0.0f || a.height <= 0.0f) {
        return b;
    }
    if (b.width <= 0.0f || b.height <= 0.0f) {
        return a;
    }
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

Rect DamageTracker::PaintBounds(const DrawCommand& c) {
    const float rad = c.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::fabs(std::cos(rad));
    const float sn = std::fabs(std::sin(rad));
    // Half extents of the upright box around the turned one: a size of 100 by 20 turned 90 degrees
    // gives hx 10 and hy 50.
    float hx = 0.5f * (c.size.x * cs + c.size.y * sn);
    float hy = 0.5f * (c.size.x * sn + c.size.y * cs);
    if (c.kind == DrawKind::Text) {
        // A line may run past its box on the side its alignment leaves open, and be made at a
        // size a little off the one asked for: a font size a byte and a line and a half a line.
        const Vec2 extent = TextExtent(c.text);
        const float reach =
            c.fontPixels * std::max(extent.x, 1.5f * extent.y) + 2.0f * c.outlinePixels;
        hx += reach;
        hy += reach;
    }
    hx += kRoundingPixels;
    hy += kRoundingPixels;
    return {c.center.x - hx, c.center.y - hy, 2.0f * hx, 2.0f * hy};
}

std::uint64_t DamageTracker::Hash(const DrawCommand& c) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a, a word at a time
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
    const auto mixText = [&mix](std::string_view text) {
        // The length goes in first to keep neighbouring strings apart: "ab", "c" and "a", "bc"
        // would otherwise feed in the same characters.
        mix(text.size());
        for (const char ch : text) {
            mix(static_cast<unsigned char>(ch));
        }
    };
    for (const float f : {c.center.x, c.center.y, c.size.x, c.size.y, c.rotation, c.color.r,
                          c.color.g, c.color.b, c.color.a, c.source.x, c.source.y, c.source.width,
                          c.source.height, c.fontPixels, c.outlinePixels, c.outlineColor.r,
                          c.outlineColor.g, c.outlineColor.b, c.outlineColor.a}) {
        mix(std::bit_cast<std::uint32_t>(f));
    }
    // Each field has its own bits, which holds while kind and alignment stay below 256.
    mix(static_cast<std::uint64_t>(c.kind) | static_cast<std::uint64_t>(c.alignment) << 8U |
        static_cast<std::uint64_t>(c.flipX) << 16U | static_cast<std::uint64_t>(c.flipY) << 17U |
        static_cast<std::uint64_t>(c.pictureMissing) << 18U);
    mixText(c.pictureKey);
    mixText(c.text);
    mixText(c.fontRole);
    return h;
}

std::optional<Rect> DamageTracker::Update(std::span<const DrawCommand> commands, Vec2 screen,
                                          bool everything) {
    now_.resize(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        now_[i] = {Hash(commands[i]), PaintBounds(commands[i])};
    }
    const Rect whole{0.0f, 0.0f, screen.x, screen.y};
    Rect damage{};
    if (everything || screen != screen_) {
        damage = whole;
    } else {
        // Runs to the longer list, so added and removed commands count too. A command inserted
        // early shifts the later ones, which then compare against different neighbours.
        const std::size_t n = std::max(now_.size(), last_.size());
        for (std::size_t i = 0; i < n; ++i) {
            const bool before = i < last_.size();
            const bool after = i < now_.size();
            if (before && after && last_[i].hash == now_[i].hash) {
                continue;
            }
            if (before) {
                damage = Join(damage, last_[i].bounds);
            }
            if (after) {
                damage = Join(damage, now_[i].bounds);
            }
        }
    }
    // Stored before the early returns, so the next call compares with this frame even when nothing
    // needs repainting.
    screen_ = screen;
    last_.swap(now_);
    if (damage.width <= 0.0f || damage.height <= 0.0f || !Overlap(damage, whole)) {
        return std::nullopt;
    }
    const float x0 = std::max(damage.x, 0.0f);
    const float y0 = std::max(damage.y, 0.0f);
    const float x1 = std::min(damage.x + damage.width, screen.x);
    const float y1 = std::min(damage.y + damage.height, screen.y);
    // Overlap accepts touching edges, so damage ending exactly at x = 0 gets here with x1 equal to
    // x0 and no area.
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace orbalune::engine
