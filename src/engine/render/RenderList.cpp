/*
 * Turns a frame's visible scene items into flat draw commands in screen pixels. Build gathers the
 * scene roots, collects the draw list and looks up the fade, then hands over to Resolve, which
 * resets the per-frame state and sends items in list order to the Emit method for their kind. The
 * emitters work out colour, picture and a local box, and Push places that box through the item's
 * transform and drops it when it lies off screen. List order is paint order, so the fade cover
 * goes in last. Between frames the burst table keeps start times, so a burst ages across calls.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/render/ScreenFade.h"
#include "engine/render/TextExtent.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::engine {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// A small stable hash: sparks must land where they did last frame.
float Hash01(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits are kept because a float holds integers of that size exactly, so the result is at
    // least 0 and stays below 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// Rough bounds of text the platform has not measured yet: wide enough for any face.
Vec2 TextSlack(std::string_view text, float fontPixels) {
    // Allows one font size of width per byte of the longest line and 1.5 of height per line:
    // "Score" at 40 pixels gives 200 by 60.
    const Vec2 extent = TextExtent(text);
    return {fontPixels * extent.x, fontPixels * 1.5f * extent.y};
}

}  // namespace

// The first ScreenFade in root order wins, even when it is disabled. Only the search is cached;
// enabled state and alpha are read again on each call, because a tween changes them without
// changing the tree.
std::optional<Color> RenderList::FindFade(std::span<const Node* const> roots) {
    const ScreenFade* fade = fade_.Get(roots, [roots]() -> const ScreenFade* {
        for (const Node* r : roots) {
            if (const ScreenFade* f =
                    r != nullptr ? r->GetComponentInChildren<ScreenFade>() : nullptr) {
                return f;
            }
        }
        return nullptr;
    });
    if (fade == nullptr || !fade->isActiveAndEnabled() || fade->color.a <= 0.0f) {
        return std::nullopt;
    }
    return fade->color;
}

void RenderList::Build(const SceneManager& scenes, Vec2 screen, double seconds,
                       const PictureLookup& pictures) {
    roots_.clear();
    for (std::size_t i = 0; i < scenes.sceneCount(); ++i) {
        roots_.push_back(&scenes.sceneAt(i)->root());
    }
    // The persistent scene goes last, so a fade in a loaded scene is found before one that lives
    // there.
    roots_.push_back(&scenes.persistentScene().root());
    Build(roots_, screen, seconds, pictures);
}

void RenderList::Build(std::span<const Node* const> roots, Vec2 screen, double seconds,
                       const PictureLookup& pictures) {
    drawList_.Collect(roots, screen);
    Resolve(drawList_, screen, seconds, pictures, FindFade(roots));
}

void RenderList::Resolve(const DrawList& items, Vec2 screen, double seconds,
                         const PictureLookup& pictures, std::optional<Color> fade) {
    commands_.clear();
    stats_ = {};
    screen_ = screen;
    seconds_ = seconds;
    // Points at the caller's function, which may be a temporary, so it is good only during this
    // call. An empty function becomes null, and Picture then answers nothing instead of calling it
    // and throwing.
    pictures_ = pictures ? &pictures : nullptr;
    // Counted up before any item is handled, so the first frame is 1 and a lastFrame of 0 can mean
    // a burst never seen.
    ++frame_;
    stats_.items = items.items().size();
    for (const DrawItem& item : items.items()) {
        // A burst skipped here is not stamped with this frame, so its state is erased below and it
        // starts over once its alpha rises again.
        if (item.alpha <= 0.0f) {
            continue;
        }
        switch (item.kind) {
            case DrawItem::Kind::Sprite:
                EmitSprite(item);
                break;
            case DrawItem::Kind::Image:
                EmitImage(item);
                break;
            case DrawItem::Kind::Text:
                EmitText(item);
                break;
            case DrawItem::Kind::Particles:
                EmitParticles(item);
                break;
        }
    }
    // Added directly rather than through Push: it is already in screen pixels and must not be
    // culled.
    if (fade) {
        DrawCommand cover;
        cover.kind = DrawKind::Rect;
        cover.center = screen_ * 0.5f;
        cover.size = screen_;
        cover.color = *fade;
        commands_.push_back(cover);
    }
    stats_.commands = commands_.size();
    // Bursts whose nodes were not drawn this frame start over when they are seen again.
    std::erase_if(bursts_, [this](const auto& kv) { return kv.second.lastFrame != frame_; });
}

std::uint64_t RenderList::Fingerprint() const {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a, a word at a time
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
    // Mixes the exact bits, so the smallest change in a value counts, and 0 and -0 count as
    // different.
    const auto mixFloat = [&mix](float f) { mix(std::bit_cast<std::uint32_t>(f)); };
    const auto mixText = [&mix](std::string_view text) {
        // The length goes in first so that neighbouring texts cannot trade letters unnoticed: "ab"
        // then "c" mixes differently from "a" then "bc".
        mix(text.size());
        for (const char ch : text) {
            mix(static_cast<unsigned char>(ch));
        }
    };
    for (const DrawCommand& c : commands_) {
        for (const float f :
             {c.center.x, c.center.y, c.size.x, c.size.y, c.rotation, c.color.r, c.color.g,
              c.color.b, c.color.a, c.source.x, c.source.y, c.source.width, c.source.height,
              c.fontPixels, c.outlinePixels, c.outlineColor.r, c.outlineColor.g, c.outlineColor.b,
              c.outlineColor.a}) {
            mixFloat(f);
        }
        // Kind takes the low 8 bits, alignment the next 8 and the flags one bit each from 16 up.
        // An alignment value above 255 would run into the flags.
        mix(static_cast<std::uint64_t>(c.kind) | static_cast<std::uint64_t>(c.alignment) << 8U |
            static_cast<std::uint64_t>(c.flipX) << 16U |
            static_cast<std::uint64_t>(c.flipY) << 17U |
            static_cast<std::uint64_t>(c.pictureMissing) << 18U);
        mixText(c.pictureKey);
        mixText(c.text);
        mixText(c.fontRole);
    }
    mix(commands_.size());
    return h;
}

std::optional<PictureInfo> RenderList::Picture(std::string_view key) const {
    if (pictures_ == nullptr) {
        return std::nullopt;
    }
    return (*pictures_)(key);
}

// Splits the matrix into what a command can hold: the lengths of its two columns are the scales,
// and the direction of the first is the turn. Mirroring x (a = -1, d = 1) reads as a turn of 180
// degrees, and the negative determinant adds the vertical flip that makes the two equal. A skew
// cannot be expressed and is lost.
bool RenderList::Place(DrawCommand& cmd, const Affine2& m, const Rect& local, Vec2 slack) const {
    const float sx = std::hypot(m.a, m.b);
    const float sy = std::hypot(m.c, m.d);
    cmd.center = m.Apply(local.Center());
    cmd.size = {local.width * sx, local.height * sy};
    cmd.rotation = sx > 0.0f ? std::atan2(m.b, m.a) * kRadToDeg : 0.0f;
    if (m.Determinant() < 0.0f) {
        cmd.flipY = !cmd.flipY;  // a mirrored transform: turn and flip instead
    }
    if (!settings.cull) {
        return true;
    }
    // The turned box's bounds, widened by slack for what is not measured yet.
    const float rad = cmd.rotation / kRadToDeg;
    // Half extents of the upright box around the turned one: 100 by 20 turned 90 degrees has c = 0
    // and s = 1, so hx is 10 and hy is 50.
    const float c = std::fabs(std::cos(rad));
    const float s = std::fabs(std::sin(rad));
    // Slack widens only the culling test, never cmd.size, so a text whose box has no size is still
    // judged by its likely extent.
    const float w = std::max(cmd.size.x, slack.x);
    const float h = std::max(cmd.size.y, slack.y);
    const float hx = 0.5f * (w * c + h * s);
    const float hy = 0.5f * (w * s + h * c);
    return cmd.center.x + hx >= 0.0f && cmd.center.x - hx <= screen_.x &&
           cmd.center.y + hy >= 0.0f && cmd.center.y - hy <= screen_.y;
}

void RenderList::Push(const DrawCommand& cmd, const Affine2& m, const Rect& local, Vec2 slack) {
    // Works on a copy because Place may toggle flipY. EmitParticles passes the same command for
    // all its sparks, and changing it in place would flip every other one under a mirrored
    // transform.
    DrawCommand placed = cmd;
    if (!Place(placed, m, local, slack)) {
        ++stats_.culled;
        return;
    }
    commands_.push_back(placed);
}

void RenderList::EmitSprite(const DrawItem& item) {
    // Relies on the draw list giving the Sprite kind only to nodes that have a sprite; it is not
    // checked here.
    const SpriteVisual& sprite = *item.node->sprite;
    DrawCommand cmd;
    cmd.color = WithAlpha(sprite.color, item.alpha);
    if (cmd.color.a <= 0.0f) {
        return;
    }
    const float unitPixels = item.ui ? 1.0f : settings.worldPixelsPerUnit;
    Vec2 size = sprite.size;
    Vec2 pivot{0.5f, 0.5f};
    if (sprite.pictureKey.empty()) {
        if (size.x == 0.0f || size.y == 0.0f) {
            return;  // nothing to show: no picture and no box
        }
        cmd.kind = DrawKind::Rect;
    } else {
        cmd.kind = DrawKind::Sprite;
        cmd.pictureKey = sprite.pictureKey;
        const std::optional<PictureInfo> info = Picture(sprite.pictureKey);
        cmd.pictureMissing = !info;
        // An unknown picture is taken as unitPixels square, so a sprite without a size still gets
        // a placeholder box of one unit by one.
        const Vec2 pixels = info ? info->pixels : Vec2{unitPixels, unitPixels};
        // The picture's pivot applies even when the sprite sets its own size. A pivot of (0.5, 1),
        // bottom centre, makes the box start at local y = 0 and rise from there.
        if (info) {
            pivot = info->pivot;
        }
        // One zero side is enough to take both from the picture: 256 by 128 pixels at 128 per unit
        // gives 2 by 1.
        if (size.x == 0.0f || size.y == 0.0f) {
            size = pixels / (unitPixels > 0.0f ? unitPixels : 1.0f);
        }
    }
    cmd.flipX = sprite.flipX;
    cmd.flipY = sprite.flipY;
    // Pivot from the top-left corner; local y goes up.
    Push(cmd, item.transform, {-pivot.x * size.x, -(1.0f - pivot.y) * size.y, size.x, size.y});
}

void RenderList::EmitImage(const DrawItem& item) {
    const Image* found = item.node->GetComponent<Image>();
    if (found == nullptr) {
        return;
    }
    const Image& image = *found;
    const Rect& rect = item.rect;
    DrawCommand cmd;
    cmd.color = WithAlpha(image.color, item.alpha);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // Rejecting empty rects here also keeps the aspect division below away from a zero height.
    if (cmd.color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f || fill <= 0.0f) {
        return;
    }
    Rect local = rect;
    if (image.pictureKey.empty()) {
        cmd.kind = DrawKind::Rect;
    } else {
        cmd.kind = DrawKind::Sprite;
        cmd.pictureKey = image.pictureKey;
        cmd.flipX = image.flipX;
        const std::optional<PictureInfo> info = Picture(image.pictureKey);
        cmd.pictureMissing = !info;
        if (info && image.preserveAspect && info->pixels.x > 0.0f && info->pixels.y > 0.0f) {
            const float aspect = info->pixels.x / info->pixels.y;
            const Vec2 centre = rect.Center();
            Vec2 size = rect.Size();
            // Shrinks the side that is too long and keeps the centre: a square picture in a 200 by
            // 100 rect becomes 100 by 100, with 50 left free at either side.
            if (size.x / size.y > aspect) {
                size.x = size.y * aspect;
            } else {
                size.y = size.x / aspect;
            }
            local = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        }
    }
    // Gauges: horizontal fills from the left, vertical from the bottom. A radial fill is drawn
    // whole until the platform can cut a pie.
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        // Box and source are cut by the same fraction, so the picture is cropped and not squeezed:
        // a fill of 0.25 on a width of 200 draws the left quarter 50 wide.
        local.width *= fill;
        cmd.source = {0.0f, 0.0f, fill, 1.0f};
    } else if (image.fillMethod == Image::FillMethod::Vertical) {
        // The box keeps its bottom edge, while source counts from the top. A fill of 0.3 therefore
        // reads the picture from 0.7 down to 1.
        local.height *= fill;
        cmd.source = {0.0f, 1.0f - fill, 1.0f, fill};
    }
    Push(cmd, item.transform, local);
}

void RenderList::EmitText(const DrawItem& item) {
    const TextVisual& text = *item.node->text;
    if (text.text.empty()) {
        return;
    }
    const Affine2& m = item.transform;
    DrawCommand cmd;
    cmd.kind = DrawKind::Text;
    cmd.color = WithAlpha(text.color, item.alpha);
    if (cmd.color.a <= 0.0f) {
        return;
    }
    cmd.text = text.text;
    cmd.fontRole = text.fontRole;
    cmd.alignment = text.alignment;
    float fontSize = text.fontSize;
    // World text, and canvas text whose rect has no width, keeps its own line breaks and size.
    if (item.ui && item.rect.width > 0.0f) {
        // In a box the text keeps inside it: lines broken and size chosen by the one rule.
        ITextMeasure& measure = settings.textMeasure != nullptr ? *settings.textMeasure : estimate_;
        const TextFitResult& fitted =
            fitter_.Layout(text, {item.rect.width, item.rect.height}, measure);
        // A view, not a copy: the fitted string has to stay in place until the commands are drawn.
        cmd.text = fitted.text;
        cmd.fitted = true;
        fontSize = fitted.size;
    }
    const float unit = item.ui ? 1.0f : settings.worldFontUnits;
    // Scaled by the transform's vertical scale, as Place does for heights. World text of 40 points
    // at 0.01 is 0.4 units, so at 54 pixels per unit it comes to 21.6 pixels.
    cmd.fontPixels = fontSize * unit * std::hypot(m.c, m.d);
    if (cmd.fontPixels < 1.0f) {
        return;  // too small to read
    }
    cmd.outlinePixels = std::clamp(text.outlineWidth, 0.0f, 0.5f) * cmd.fontPixels;
    cmd.outlineColor = WithAlpha(text.outlineColor, item.alpha);
    Push(cmd, m, item.rect, TextSlack(cmd.text, cmd.fontPixels));
}

void RenderList::EmitParticles(const DrawItem& item) {
    const ParticleBurst& burst = *item.node->particles;
    Burst& state = bursts_[item.node];
    // A fresh entry has lastFrame 0, which starts the clock even if playSerial equals the default
    // serial of 0.
    if (state.serial != burst.playSerial || state.lastFrame == 0) {
        state.serial = burst.playSerial;
        state.start = seconds_;
    }
    // Stamped before the early returns below. A finished burst that is still in the list thus
    // keeps its entry; otherwise it would be erased and play again on the next frame.
    state.lastFrame = frame_;
    const float life = burst.lifetime > 0.0f ? burst.lifetime : 0.0f;
    // Subtracted as doubles and narrowed afterwards, so a long-running clock does not coarsen the
    // age.
    const auto age = static_cast<float>(seconds_ - state.start);
    if (life <= 0.0f || age < 0.0f || age >= life || burst.count <= 0) {
        return;
    }
    const float u = age / life;
    DrawCommand cmd;
    cmd.kind = DrawKind::Particle;
    cmd.color = WithAlpha(burst.startColor, item.alpha * (1.0f - u));
    if (cmd.color.a <= 0.0f) {
        return;
    }
    const float size = burst.size * (1.0f - 0.6f * u);
    // The speed at any moment is speed * (1 - u), so the full distance is half of speed * life: 4
    // units per second over 0.8 seconds reaches 1.6 units.
    const float travel = burst.speed * age * (1.0f - 0.5f * u);  // slows to a stop at the end
    const int count = std::min(burst.count, 1000);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        // Gives each spark its own equal slice of the circle and a hashed place within it. With 24
        // sparks a slice is 15 degrees, so spark 3 lands between 45 and 60.
        const float turn =
            (static_cast<float>(i) + Hash01(index, burst.playSerial)) / static_cast<float>(count);
        const float angle = turn * 2.0f * std::numbers::pi_v<float>;
        // Sparks reach 60 to 100 percent of the travel. The shifted index draws a second hash
        // value, unrelated to the one used for the angle.
        const float reach = travel * (0.6f + 0.4f * Hash01(index + 7919u, burst.playSerial));
        const Vec2 at{std::cos(angle) * reach, std::sin(angle) * reach};
        const std::size_t before = commands_.size();
        Push(cmd, item.transform, {at.x - size * 0.5f, at.y - size * 0.5f, size, size});
        // Push may cull the spark, so the growth of the list is counted and not the attempts.
        stats_.particles += commands_.size() - before;
    }
}

}  // namespace orbalune::engine
