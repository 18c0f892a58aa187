#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace orbalune::engine {

class SceneManager;

// What a scene file would be: the plain object that owns a scene's managers. A scene keeps it
// alive while loaded and destroys it after the scene's nodes, so node hooks that run at unload
// still reach the managers.
class SceneContent {
public:
    SceneContent() = default;
    virtual ~SceneContent() = default;
    SceneContent(const SceneContent&) = delete;
    SceneContent& operator=(const SceneContent&) = delete;
    SceneContent(SceneContent&&) = delete;
    SceneContent& operator=(SceneContent&&) = delete;
};

// A named, loaded scene: a set of root nodes and, optionally, its content object.
class Scene {
public:
    Scene(std::string sceneName, SceneManager* owner);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    Scene(Scene&&) = delete;
    Scene& operator=(Scene&&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] SceneManager* manager() const { return manager_; }

    // The container of the scene's root nodes; its children are the roots, in order.
    [[nodiscard]] Node& root() { return *root_; }
    [[nodiscard]] const Node& root() const { return *root_; }
    Node& AddRoot(std::string nodeName) { return root_->AddChild(std::move(nodeName)); }

    void SetContent(std::unique_ptr<SceneContent> content) { content_ = std::move(content); }
    template <class T>
    [[nodiscard]] T* Content() const {
        return dynamic_cast<T*>(content_.get());
    }

    template <class T>
    [[nodiscard]] T* FindComponent(bool includeInactive = false) const {
        return root_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        root_->GetComponentsInChildren<T>(out, includeInactive);
    }

private:
    std::string name_;
    SceneManager* manager_;
    std::unique_ptr<SceneContent> content_;
    std::unique_ptr<Node> root_;  // declared last: destroyed first
};

}  // namespace orbalune::engine
