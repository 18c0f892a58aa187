#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Vec2.h"
#include "engine/scene/Affine2.h"
#include "engine/scene/Color.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TreeSearchCache.h"
#include "engine/scene/Visuals.h"
#include "engine/text/EstimatedTextMeasure.h"
#include "engine/text/TextFitter.h"

namespace orbalune::engine {

class Image;
class Node;
class SceneManager;
class ScreenFade;

enum class DrawKind : std::uint8_t {
    Sprite,    // a picture from the atlas (or a placeholder when the key is unknown)
    Rect,      // a solid colour box: an image or sprite without a picture, the fade
    Text,      // a line or lines of text in a box
    Particle,  // one spark of a burst: a small soft dot
};

// One thing to draw, already in screen pixels (origin lower left, y up) so the platform only
// turns y over. A box is its centre, its size before turning, and a counter-clockwise turn.
struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    Vec2 center{};
    Vec2 size{};
    float rotation = 0.0f;  // degrees, counter-clockwise
    bool flipX = false;
    bool flipY = false;
    Color color = Color::White();  // tint with the final alpha (colour alpha x group alphas)
    std::string_view pictureKey;   // Sprite: the atlas key
    bool pictureMissing = false;   // Sprite: the key is not in the atlas
    // Sprite: the part of the picture drawn, as fractions from its top-left corner (gauges).
    Rect source{0.0f, 0.0f, 1.0f, 1.0f};
    // Text only. The views point into the scene's nodes: draw before the next frame's logic.
    std::string_view text;
    std::string_view fontRole;
    float fontPixels = 0.0f;
    float outlinePixels = 0.0f;
    Color outlineColor = Color::Black();
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Text: already broken into lines that fit the box (TextFitter); drawn as they are.
    bool fitted = false;
};

// What the renderer knows of a picture: its size in pixels and its pivot (fractions from the
// top-left corner). Nothing when the key is unknown.
struct PictureInfo {
    Vec2 pixels{};
    Vec2 pivot{0.5f, 0.5f};
};
using PictureLookup = std::function<std::optional<PictureInfo>(std::string_view key)>;

struct RenderListSettings {
    // World pictures: this many picture pixels make one world unit (a 128-pixel bubble fills
    // one cell). Pictures under a canvas take one canvas unit per pixel.
    float worldPixelsPerUnit = 128.0f;
    // World text: world units per point of fontSize (40 points are 0.4 units, within a cell).
    float worldFontUnits = 0.01f;
    // Drop commands whose bounds lie wholly off screen.
    bool cull = true;
    // The widths texts in boxes are fitted by: the platform's fonts; none, an estimate.
    ITextMeasure* textMeasure = nullptr;
};

struct RenderListStats {
    std::size_t items = 0;
    std::size_t commands = 0;
    std::size_t culled = 0;
    std::size_t particles = 0;
};

// Turns the frame's DrawList (what is shown, back to front) into draw commands the platform
// paints as they come, then lays the first live ScreenFade over the whole screen. Sprites
// without a size take their picture's (pivot included); an Image fills its node's rect, cut by
// its fill amount; colour alpha multiplies the canvas-group alpha. Text sits in its node's rect,
// or at the node's origin without one; its outline width is a fraction of its size. Particle
// bursts are played here from their state: each restart (a new playSerial) throws count sparks
// outward that slow, shrink and fade over the lifetime. Whatever lies wholly off screen is
// dropped.
//
// Reused frame after frame: once warm, a frame of the same scene allocates nothing but the
// state of bursts seen for the first time.
class RenderList {
public:
    RenderListSettings settings;

    // Collects the scenes' DrawList and resolves it. seconds is the game clock that particle
    // bursts run on (it stops while the game is paused).
    void Build(const SceneManager& scenes, Vec2 screen, double seconds,
               const PictureLookup& pictures = {});
    // The same over trees of one's own (a scene object that owns its root).
    void Build(std::span<const Node* const> roots, Vec2 screen, double seconds,
               const PictureLookup& pictures = {});
    // Resolves a DrawList already collected, with an optional full-screen cover.
    void Resolve(const DrawList& items, Vec2 screen, double seconds, const PictureLookup& pictures,
                 std::optional<Color> fade = std::nullopt);

    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return commands_; }
    [[nodiscard]] const RenderListStats& stats() const { return stats_; }
    // A digest of every command (place, size, colour, picture, text): equal digests paint the
    // same picture, so a platform may skip painting a frame that did not change.
    [[nodiscard]] std::uint64_t Fingerprint() const;
    [[nodiscard]] const DrawList& drawList() const { return drawList_; }

private:
    struct Burst {
        std::uint32_t serial = 0;
        double start = 0.0;
        std::uint32_t lastFrame = 0;
    };

    void EmitSprite(const DrawItem& item);
    void EmitImage(const DrawItem& item);
    void EmitText(const DrawItem& item);
    void EmitParticles(const DrawItem& item);
    [[nodiscard]] std::optional<PictureInfo> Picture(std::string_view key) const;
    // Places a local box through m; false when it was culled.
    bool Place(DrawCommand& cmd, const Affine2& m, const Rect& local, Vec2 slack = {}) const;
    void Push(const DrawCommand& cmd, const Affine2& m, const Rect& local, Vec2 slack = {});
    [[nodiscard]] std::optional<Color> FindFade(std::span<const Node* const> roots);

    DrawList drawList_;
    std::vector<DrawCommand> commands_;
    TextFitter fitter_;
    EstimatedTextMeasure estimate_;
    std::unordered_map<const Node*, Burst> bursts_;
    RenderListStats stats_;
    Vec2 screen_{};
    double seconds_ = 0.0;
    const PictureLookup* pictures_ = nullptr;
    std::uint32_t frame_ = 0;
    // The fade found last, kept while it lives; with none, searched for only when a tree changed.
    TreeSearchCache<const ScreenFade> fade_{true};
    std::vector<const Node*> roots_;
};

}  // namespace orbalune::engine
