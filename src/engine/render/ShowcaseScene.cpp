/*
 * Builds a crowded scene once and then moves parts of it as a function of time. The constructor
 * lays out a grid, a camera near its lower end, an effects group centred on the view, and a canvas
 * bar with texts, and keeps raw pointers to the nodes that Animate changes. Those pointers hold
 * only as long as the nodes stay in the scene. Positions, sizes and alphas are worked out from the
 * given time alone, while bursts restart when the time enters another cycle.
 */
#include "engine/render/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace orbalune::engine {

namespace {

// With odd rows shifted by 0.5, diagonal neighbours are sqrt(0.25 + 0.75) = 1 apart, the same as
// neighbours in a row.
constexpr float kRowHeight = 0.866f;

// Returns a reference, possibly to fallback itself, so callers pass named values such as noKey and
// white that outlive the use.
template <class T>
const T& Pick(const std::vector<T>& items, std::size_t i, const T& fallback) {
    return items.empty() ? fallback : items[i % items.size()];
}

}  // namespace

ShowcaseScene::ShowcaseScene(Scene& scene, const ShowcaseOptions& options) : options_(options) {
    root_ = &scene.AddRoot("Showcase");
    const std::string noKey;
    const Color white = Color::White();

    // The grid hangs from y = 0 downwards, its top row at the top of the view.
    const auto width = static_cast<float>(options.columns);
    Node& grid = root_->AddChild("Grid");
    // Centres the even rows on x = 0: 11 columns give -5, so their cells run from -5 to 5 and odd
    // rows from -4.5 to 5.5.
    grid.localPosition = {-0.5f * (width - 0.5f) + 0.25f, 0.0f};
    for (int r = 0; r < options.rows; ++r) {
        for (int c = 0; c < options.columns; ++c) {
            Node& cell = grid.AddChild("Cell");
            cell.localPosition = {static_cast<float>(c) + ((r % 2) != 0 ? 0.5f : 0.0f),
                                  -kRowHeight * static_cast<float>(r)};
            cell.sprite.emplace();
            // Varies the picture along both axes without randomness, so each run builds the same
            // grid. Row 1, column 2 gives 7 + 6 + 2 = 15, which is entry 3 of six.
            const int mix = r * 7 + c * 3 + (r * c) % 5;
            const auto i = static_cast<std::size_t>(mix);
            cell.sprite->pictureKey = Pick(options.pictures, i, noKey);
            cell.sprite->color = options.pictures.empty() ? Pick(options.colors, i, white) : white;
        }
    }

    // As the board's camera glide leaves it: the lowest row at 38% of the screen's height, the
    // launcher's sky below it, every row above the view culled.
    const float lowest = -kRowHeight * static_cast<float>(std::max(options.rows - 1, 0));
    // With a size of 10 the view is 20 high and its centre is 2.4 above the lowest row, leaving
    // 7.6 below it, which is 38%.
    const Vec2 centre{0.0f, lowest + 0.24f * options.orthographicSize};
    Node& cameraNode = root_->AddChild("Camera");
    cameraNode.localPosition = centre;
    camera_ = &cameraNode.AddComponent<Camera>();
    camera_->orthographicSize = options.orthographicSize;

    Node& effects = root_->AddChild("Effects");
    effects.localPosition = centre;  // the moving parts are placed around the view's centre
    for (int i = 0; i < options.falling; ++i) {
        Node& n = effects.AddChild("Falling");
        n.sprite.emplace();
        const auto k = static_cast<std::size_t>(i);
        n.sprite->pictureKey = Pick(options.pictures, k, noKey);
        // Falling pictures at 10, bursts at 15 and labels at 20 stack in that order, whatever
        // order they were added in.
        n.sprite->sortingOrder = 10;
        falling_.push_back(&n);
        // Multiplying by 37 modulo 100 scatters the starts, yet the first 100 all get a different
        // x between -5 and 4.9. Item 1 starts at (-1.3, -1.3).
        fallingStart_.emplace_back(-5.0f + static_cast<float>((i * 37) % 100) * 0.1f,
                                   4.0f - static_cast<float>((i * 53) % 60) * 0.1f);
    }
    for (int i = 0; i < options.labels; ++i) {
        Node& n = effects.AddChild("Label");
        n.text.emplace();
        // Runs from +10 to +300 and repeats after 30 labels.
        n.text->text = "+" + std::to_string(10 * (1 + i % 30));
        n.text->fontRole = "score";
        n.text->fontSize = 45.0f;
        n.text->outlineWidth = 0.1f;
        n.text->sortingOrder = 20;
        labels_.push_back(&n);
    }
    for (int i = 0; i < options.bursts; ++i) {
        Node& n = effects.AddChild("Burst");
        n.particles.emplace();
        n.particles->count = 24;
        // Shorter than the 0.9 second cycle in Animate, so a burst ends before it is played again.
        n.particles->lifetime = 0.8f;
        n.particles->size = 0.18f;
        n.particles->speed = 4.0f;
        n.particles->sortingOrder = 15;
        n.particles->startColor = Pick(options.colors, static_cast<std::size_t>(i), white);
        n.localPosition = {-3.0f + 2.0f * static_cast<float>(i), -3.0f - static_cast<float>(i % 2)};
        bursts_.push_back(&n);
    }

    Node& canvasNode = root_->AddChild("Canvas");
    canvasNode.AddComponent<Canvas>();
    Node& bar = canvasNode.AddChild("TopBar");
    bar.rect.emplace();
    // Both anchors lie on the top edge and span its width; with the pivot at the top, the bar
    // hangs down 150 units.
    bar.rect->anchorMin = {0.0f, 1.0f};
    bar.rect->anchorMax = {1.0f, 1.0f};
    bar.rect->pivot = {0.5f, 1.0f};
    bar.rect->sizeDelta = {0.0f, 150.0f};
    bar.AddComponent<Image>().color = {0.05f, 0.06f, 0.2f, 0.75f};
    Node& title = bar.AddChild("Title");
    title.rect.emplace();
    title.rect->Stretch({30.0f, 0.0f}, {30.0f, 0.0f});
    title.text.emplace();
    title.text->text = options.title;
    title.text->fontRole = "display";
    title.text->fontSize = 72.0f;
    title.text->color = Color::FromBytes(255, 214, 90);
    title.text->outlineWidth = 0.06f;
    title.text->alignment = TextAlignment::MiddleLeft;
    title_ = &title;
    Node& score = bar.AddChild("Score");
    score.rect.emplace();
    score.rect->Stretch({30.0f, 0.0f}, {30.0f, 0.0f});
    score.text.emplace();
    score.text->text = "Score 12 480";
    score.text->fontSize = 48.0f;
    score.text->alignment = TextAlignment::MiddleRight;
    // Puts the moving parts in place before the first frame. It also starts the bursts, since
    // cycle 0 differs from the initial -1.
    Animate(0.0);
}

void ShowcaseScene::Animate(double seconds) {
    const auto t = static_cast<float>(seconds);
    for (std::size_t i = 0; i < falling_.size(); ++i) {
        // Each falls for two seconds from its start, tumbling, then starts over.
        const float phase = std::fmod(t + static_cast<float>(i % 17) * 0.117f, 2.0f);
        Node& n = *falling_[i];
        // Reckoned from the stored start and not from the last position, so calls may skip or
        // repeat times without drift. At phase 1 the node is 0.4 to the right and 4 down, at half
        // alpha and 0.9 scale.
        n.localPosition = fallingStart_[i] + Vec2{0.4f * phase, -4.0f * phase * phase};
        const float fade = 1.0f - 0.5f * phase;
        n.sprite->color.a = fade;
        n.localScale = {0.8f + 0.2f * fade, 0.8f + 0.2f * fade};
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const float phase = std::fmod(t + static_cast<float>(i % 23) * 0.07f, 1.5f);
        Node& n = *labels_[i];
        // Labels fill a block of 20 by 20. From number 400 on they share places with earlier ones,
        // and the phase offset sets them apart.
        const auto column = static_cast<float>(i % 20);
        const auto row = static_cast<float>((i / 20) % 20);
        n.localPosition = {-5.0f + 0.52f * column, 6.0f - 0.6f * row + 0.8f * phase};
        n.text->color.a = 1.0f - phase / 1.5f;
    }
    const int cycle = static_cast<int>(t / 0.9f);
    // Plays only on a change of cycle, so several calls within the same 0.9 seconds do not restart
    // the bursts; a jump back to an earlier cycle does.
    if (cycle != lastBurstCycle_) {
        lastBurstCycle_ = cycle;
        for (Node* b : bursts_) {
            b->particles->Play();
        }
    }
}

}  // namespace orbalune::engine
