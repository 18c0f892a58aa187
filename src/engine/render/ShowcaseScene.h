#pragma once

#include <string>
#include <vector>

#include "engine/Vec2.h"
#include "engine/scene/Color.h"

namespace orbalune::engine {

class Camera;
class Node;
class Scene;

// A busy stand-in screen for the renderer's checks and benchmarks: a staggered grid of pictures
// (pitch 1, rows 0.866 apart, odd rows shifted half a pitch) seen by a camera, pictures falling
// and turning over it, world labels rising over it, bursts, and a canvas with a top bar and a
// title. Everything is made once; Animate only moves it, as pools do.
struct ShowcaseOptions {
    int columns = 11;
    int rows = 100;
    int falling = 200;
    int labels = 400;
    int bursts = 4;
    float orthographicSize = 10.0f;
    // Picture keys used in turn for the grid and the falling pictures.
    std::vector<std::string> pictures{"bubble_red", "bubble_yellow", "bubble_green",
                                      "bubble_sky", "bubble_blue",   "bubble_pink"};
    std::vector<Color> colors{Color::FromBytes(236, 21, 21), Color::FromBytes(255, 210, 31),
                              Color::FromBytes(17, 194, 74), Color::FromBytes(11, 207, 238),
                              Color::FromBytes(51, 65, 255), Color::FromBytes(236, 70, 235)};
    std::string title = "Orbalune";
};

class ShowcaseScene {
public:
    // Builds the nodes under a new root of the scene.
    ShowcaseScene(Scene& scene, const ShowcaseOptions& options);

    // Places the moving parts for a time in seconds (the same time gives the same picture).
    void Animate(double seconds);

    [[nodiscard]] Camera& camera() const { return *camera_; }
    [[nodiscard]] Node& root() const { return *root_; }

private:
    ShowcaseOptions options_;
    Node* root_ = nullptr;
    Camera* camera_ = nullptr;
    std::vector<Node*> falling_;
    std::vector<Vec2> fallingStart_;
    std::vector<Node*> labels_;
    std::vector<Node*> bursts_;
    Node* title_ = nullptr;
    int lastBurstCycle_ = -1;
};

}  // namespace orbalune::engine
