#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Vec2.h"
#include "engine/scene/Affine2.h"
#include "engine/scene/Boxed.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Visuals.h"

namespace orbalune::engine {

class Scene;

// One object of the scene tree. A node owns its children (in order: the sibling index is the
// position among them, later siblings draw on top) and its components; the parent pointer is
// a plain back link. Nodes are made up front (pools hide and show them); "free" means hidden.
//
// Transform: localPosition, localScale and localRotation (degrees, counter-clockwise) place the
// node in its parent's space. A node with a rect (a UI node) is placed by its RectTransform in
// its parent's rect instead, and localPosition is not used.
class Node {
public:
    explicit Node(std::string nodeName = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Node(Node&&) = delete;
    Node& operator=(Node&&) = delete;

    std::string name;

    Vec2 localPosition{};
    Vec2 localScale{1.0f, 1.0f};
    float localRotation = 0.0f;

    // World nodes: everything this node and its subtree draw lies within this distance of its
    // origin, in its own units; the frame's listing skips the whole subtree when that circle is
    // off the screen. 0: not known, always walked.
    float cullRadius = 0.0f;

    // Optional parts; the platform draws what is present.
    std::optional<SpriteVisual> sprite;
    Boxed<TextVisual> text;
    Boxed<ParticleBurst> particles;
    Boxed<RectTransform> rect;

    // --- tree ---
    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    // The child at index, or nullptr past the end.
    // Inline: the frame's listing asks for every child of every shown node.
    [[nodiscard]] Node* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // Makes a new last child.
    Node& AddChild(std::string childName);
    // Adopts a node made elsewhere as the last child.
    Node& AddChild(std::unique_ptr<Node> node);
    // Moves this node under newParent as its last child. Refused (false, logged) when newParent
    // is this node or one of its descendants, or when this node has no owner to move it from.
    // With worldPositionStays the node keeps its world position.
    bool SetParent(Node& newParent, bool worldPositionStays = false);
    // Takes a child out of the tree and hands it over.
    std::unique_ptr<Node> DetachChild(Node& node);
    // Destroys a child and its subtree now. Prefer SceneManager::Destroy during a frame.
    void DestroyChild(Node& node);
    void DestroyAllChildren();

    [[nodiscard]] int siblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // The first direct child with that name.
    [[nodiscard]] Node* FindChild(std::string_view childName) const;
    // A descendant by a path of names separated by '/', e.g. "Popup/Buttons/Close".
    [[nodiscard]] Node* Find(std::string_view path) const;
    // The top of the tree this node is in (the scene's container for nodes in a scene).
    [[nodiscard]] Node& Root();
    [[nodiscard]] Scene* scene() const;

    // --- active state ---
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const;
    // Shows or hides the node. Refused (logged) while the node or an ancestor is in the middle
    // of being shown or hidden, as a hook that hides its own window while it opens would
    // otherwise undo the opening.
    void SetActive(bool value);

    // --- transform ---
    [[nodiscard]] Affine2 LocalMatrix() const;
    // The same for a parent whose own rect is given, for walks that carry it down the tree.
    [[nodiscard]] Affine2 LocalMatrixIn(const Rect& parentRect) const;
    [[nodiscard]] Affine2 WorldMatrix() const;
    [[nodiscard]] Vec2 WorldPosition() const { return WorldMatrix().Translation(); }
    void SetWorldPosition(Vec2 world);
    [[nodiscard]] Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    [[nodiscard]] Vec2 InverseTransformPoint(Vec2 world) const;
    // The rect in the node's own space (pivot at the origin); empty for nodes without a rect.
    [[nodiscard]] Rect LocalRect() const;

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
                out.push_back(t);
            }
        }
    }
    // Self first, then descendants in tree order; hidden subtrees only with includeInactive.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitWhile(
            [&found](const Node& n) {
                found = n.GetComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitWhile(
            [&out](const Node& n) {
                n.GetComponents<T>(out);
                return true;
            },
            includeInactive);
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent_) {
            if (T* t = n->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // Destroys one component now (OnDisable, OnDestroy).
    void DestroyComponent(Component& component);
    [[nodiscard]] std::size_t componentCount() const { return components_.size(); }
    [[nodiscard]] Component* component(std::size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

    // Visits this node and its descendants in tree order while visit returns true. Hidden
    // subtrees are skipped unless includeInactive. Returns false when stopped early.
    template <class F>
    bool VisitWhile(F&& visit, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        // Index loop: a visitor may add children.
        for (std::size_t i = 0; i < children_.size(); ++i) {  // NOLINT(modernize-loop-convert)
            if (!children_[i]->VisitWhile(visit, includeInactive)) {
                return false;
            }
        }
        return true;
    }

    // Expires when this node is destroyed.
    [[nodiscard]] std::weak_ptr<const void> Liveness() const { return alive_; }

    // Counts the changes of this node's whole tree that can change what a search of it finds
    // (nodes added, taken out, shown or hidden, components added or destroyed), so a search
    // done once per frame can be kept while the count stands. Read on any node of the tree.
    [[nodiscard]] std::uint64_t TreeVersion() const;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> TakeChild(Node& node);
    void InsertChild(std::unique_ptr<Node> node, std::size_t index);
    // Runs the enable or disable hooks of this subtree after an active change.
    void SyncLiveSubtree();
    void DestroyComponents();
    void TouchTree();

    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on a scene's container only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool changingActive_ = false;
    std::uint64_t treeVersion_ = 0;  // kept on the root
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace orbalune::engine
