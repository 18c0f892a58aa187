#pragma once

#include <cstddef>
#include <vector>

#include "engine/Vec2.h"
#include "engine/scene/RectTransform.h"

namespace orbalune::engine {
class Camera;
class Node;
}  // namespace orbalune::engine

namespace orbalune {

class EditorManager;

// The editor grid in the world, as the camera sees it. Cells are plain values in the editor;
// only the ones inside the grid area get scene nodes, from pools that grow to what the view
// has needed so far, so a 256 x 256 grid costs no more nodes than the screen can show. Each
// layer (bubble or empty backdrop, second colour, layer-0 special, overlay, counter, cursor
// outline, row number) has a pool of its own, filled from the front every frame.
//
// The engine's camera draws the whole window; the panels lie over it, opaque, and the camera
// is moved so the editor's view (its centre and half-height) fills the free area between them.
class EditorGridView {
public:
    // Cells drawn smaller than this many pixels show their bubble only.
    static constexpr float kDetailPixels = 6.0f;

    EditorGridView(engine::Node& world, EditorManager& manager);

    // Places the camera for the grid area (screen pixels) and fills the pools with what it
    // shows.
    void Update(const engine::Rect& area, engine::Vec2 screen);

    [[nodiscard]] engine::Camera& camera() const { return *camera_; }
    // A screen point (pixels) in the world.
    [[nodiscard]] engine::Vec2 ScreenToWorld(engine::Vec2 point) const;
    // Pixels a cell spans on screen now.
    [[nodiscard]] float cellPixels() const { return cellPixels_; }
    // Cells given a node this frame, and the nodes made so far (all layers).
    [[nodiscard]] std::size_t shownCells() const { return shownCells_; }
    [[nodiscard]] std::size_t nodeCount() const;

private:
    struct Pool {
        engine::Node* holder = nullptr;
        std::vector<engine::Node*> nodes;
        std::size_t used = 0;
        std::size_t shown = 0;  // nodes left active by the last frame
        int sortingOrder = 0;
        bool text = false;
    };

    engine::Node& Next(Pool& pool);
    void Begin();
    void End();
    void PlaceCamera(const engine::Rect& area, engine::Vec2 screen);
    void FillCells(const engine::Rect& area);
    void FillRowLabels(const engine::Rect& area, float minY, float maxY);

    EditorManager& manager_;
    engine::Node* cameraNode_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::Node* backdrop_ = nullptr;
    engine::Node* areaBack_ = nullptr;
    Pool cells_;
    Pool duets_;
    Pool specials0_;
    Pool specials1_;
    Pool counts_;
    Pool outlines_;
    Pool rowLabels_;
    engine::Vec2 screen_{};
    float cellPixels_ = 0.0f;
    std::size_t shownCells_ = 0;
};

}  // namespace orbalune
