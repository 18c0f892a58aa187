#pragma once

#include <memory>

namespace orbalune::engine {

class Node;
class Time;

// Behaviour attached to a Node. The node owns its components; a component reaches its node
// with node(). Hooks run on the main thread:
// - Awake once, right after the component is added (whether or not the node is shown);
// - OnEnable / OnDisable whenever the component becomes live or stops being live, live meaning
//   enabled and on a node that is active in the hierarchy (always in pairs);
// - Update and LateUpdate each frame while live, from SceneManager;
// - OnDestroy once, when the node or the component is destroyed (after OnDisable).
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    Component(Component&&) = delete;
    Component& operator=(Component&&) = delete;

    [[nodiscard]] Node& node() const { return *node_; }

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on a node active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const { return live_; }

    // Expires when this component is destroyed; lets holders of a raw pointer check it first.
    [[nodiscard]] std::weak_ptr<const void> Liveness() const { return alive_; }

protected:
    // Components that override Update or LateUpdate set this in their constructor; the frame
    // walk only calls those.
    bool receivesUpdates = false;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void Update(const Time& time) {}
    virtual void LateUpdate(const Time& time) {}

private:
    friend class Node;
    friend class SceneManager;

    // Brings live_ in line with the node's state, running OnEnable or OnDisable on a change.
    void SyncLive();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool destroyed_ = false;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace orbalune::engine
