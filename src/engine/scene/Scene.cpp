#include "engine/scene/Scene.h"

namespace orbalune::engine {

Scene::Scene(std::string sceneName, SceneManager* owner)
    : name_(std::move(sceneName)), manager_(owner), root_(std::make_unique<Node>(name_)) {
    root_->scene_ = this;
}

Scene::~Scene() {
    // Nodes before content, whatever the member order says.
    root_.reset();
    content_.reset();
}

}  // namespace orbalune::engine
