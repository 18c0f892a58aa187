/*
 * Keeps one node's place in the tree, the lifetime of its components and its transform. Adding,
 * moving, detaching and destroying children go through InsertChild and TakeChild, which set the
 * parent link and raise the change count on the root. SyncLiveSubtree then brings the components
 * in line with the new active state; TakeChild leaves that to its callers, so a move syncs once,
 * in its new place. Matrices and rects are not stored but worked out up the parent chain at each
 * call.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/Log.h"

namespace orbalune::engine {

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

Node::~Node() {
    // Children go first, newest first, while this node is still whole for their hooks.
    auto children = std::move(children_);
    children_.clear();
    while (!children.empty()) {
        children.pop_back();
    }
    DestroyComponents();
}

// Newest first. The flags are set before the hooks run, and the loop itself erases nothing until
// the end, so a hook can still reach the older components through GetComponent.
void Node::DestroyComponents() {
    for (std::size_t i = components_.size(); i-- > 0;) {
        Component& c = *components_[i];
        if (c.destroyed_) {
            continue;
        }
        c.destroyed_ = true;
        if (c.live_) {
            c.live_ = false;
            c.OnDisable();
        }
        c.OnDestroy();
    }
    components_.clear();
}

Node& Node::AddChild(std::string childName) {
    return AddChild(std::make_unique<Node>(std::move(childName)));
}

Node& Node::AddChild(std::unique_ptr<Node> node) {
    Node& ref = *node;
    InsertChild(std::move(node), children_.size());
    return ref;
}

void Node::InsertChild(std::unique_ptr<Node> node, std::size_t index) {
    // Set before the sync below, so the hooks it runs already see the new ancestors.
    node->parent_ = this;
    Node& ref = *node;
    children_.insert(
        children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
        std::move(node));
    ref.SyncLiveSubtree();
    TouchTree();
}

// Null when the node is not a direct child. No hooks run here.
std::unique_ptr<Node> Node::TakeChild(Node& node) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&node](const auto& c) { return c.get() == &node; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    TouchTree();
    owned->parent_ = nullptr;
    return owned;
}

bool Node::SetParent(Node& newParent, bool worldPositionStays) {
    if (parent_ == nullptr) {
        Log::Error("[Node.SetParent] '" + name + "' has no parent to be moved from.");
        return false;
    }
    for (const Node* n = &newParent; n != nullptr; n = n->parent_) {
        if (n == this) {
            Log::Error("[Node.SetParent] '" + name + "' cannot go under itself or its own child '" +
                       newParent.name + "'.");
            return false;
        }
    }
    // Read while the old ancestors still apply. Only the position is put back later; rotation and
    // scale keep their local values and so may look different under the new parent.
    const Vec2 world = WorldPosition();
    std::unique_ptr<Node> owned = parent_->TakeChild(*this);
    // The size is read after TakeChild, so a move under the same parent just makes the node last.
    newParent.InsertChild(std::move(owned), newParent.children_.size());
    if (worldPositionStays) {
        SetWorldPosition(world);
    }
    return true;
}

std::unique_ptr<Node> Node::DetachChild(Node& node) {
    std::unique_ptr<Node> owned = TakeChild(node);
    if (owned) {
        owned->SyncLiveSubtree();
    }
    return owned;
}

void Node::DestroyChild(Node& node) {
    std::unique_ptr<Node> owned = TakeChild(node);
    owned.reset();
}

void Node::DestroyAllChildren() {
    while (!children_.empty()) {
        DestroyChild(*children_.back());
    }
}

int Node::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    // Reached while the parent is being destroyed: its list is already emptied but the back link
    // still stands.
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    const int last = static_cast<int>(siblings.size()) - 1;
    const int to = std::clamp(index, 0, last);
    const int from = siblingIndex();
    if (from == to) {
        return;
    }
    // With A B C D, moving A from 0 to 2 rotates the first three and gives B C A D; moving D from
    // 3 to 1 rotates the last three and gives A D B C.
    const auto first = siblings.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    TouchTree();
}

void Node::SetAsLastSibling() {
    if (parent_ != nullptr) {
        SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
    }
}

Node* Node::FindChild(std::string_view childName) const {
    for (const auto& c : children_) {
        if (c->name == childName) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const Node* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->FindChild(part);
        if (at == nullptr) {
            return nullptr;
        }
        // A trailing slash changes nothing: after the first part of "Popup/" the path is empty and
        // Popup is the result.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(at);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

// A detached subtree answers with its own top node's count, so counts compare only within one
// tree.
std::uint64_t Node::TreeVersion() const {
    const Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    return n->treeVersion_;
}

void Node::TouchTree() {
    ++Root().treeVersion_;
}

Node& Node::Root() {
    Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    return *n;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    return n->scene_;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->activeSelf_) {
            return false;
        }
    }
    return true;
}

void Node::SetActive(bool value) {
    if (activeSelf_ == value) {
        return;
    }
    // The flag is up only while the sync below runs, so this catches a hook that flips the same
    // node back.
    if (changingActive_) {
        Log::Warning("[Node.SetActive] '" + name +
                     "' is already being shown or hidden; the change is ignored.");
        return;
    }
    activeSelf_ = value;
    TouchTree();
    changingActive_ = true;
    SyncLiveSubtree();
    changingActive_ = false;
}

void Node::SyncLiveSubtree() {
    // Index loops: hooks may add components or children while this runs.
    for (std::size_t i = 0; i < components_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        components_[i]->SyncLive();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        // A hidden child's subtree is already not live and stays so.
        if (children_[i]->activeSelf_) {
            children_[i]->SyncLiveSubtree();
        }
    }
}

Affine2 Node::LocalMatrix() const {
    // Without a parent the rect is empty, so the anchors fall on the origin and the pivot lands at
    // anchoredPosition.
    return LocalMatrixIn(rect && parent_ != nullptr ? parent_->LocalRect() : Rect{});
}

Affine2 Node::LocalMatrixIn(const Rect& parentRect) const {
    const Vec2 t = rect ? rect->PivotInParent(parentRect) : localPosition;
    return Affine2::TRS(t, localRotation, localScale);
}

Affine2 Node::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // Parents multiply on the left, so a point goes through the node's own matrix first and
        // the root's last.
        m = p->LocalMatrix() * m;
    }
    return m;
}

void Node::SetWorldPosition(Vec2 world) {
    const Vec2 local = parent_ != nullptr ? parent_->WorldMatrix().Inverse().Apply(world) : world;
    if (rect) {
        // The pivot moves one for one with anchoredPosition, whatever the anchors: a pivot at 10
        // that should be at 25 adds 15.
        rect->anchoredPosition += local - LocalMatrix().Translation();
    } else {
        localPosition = local;
    }
}

Vec2 Node::InverseTransformPoint(Vec2 world) const {
    return WorldMatrix().Inverse().Apply(world);
}

Rect Node::LocalRect() const {
    if (!rect) {
        return {};
    }
    // Climbs to the first ancestor without a rect, whose size is zero. In a parent 800 wide,
    // anchors 0 and 1 with sizeDelta -20 give a width of 780, and pivot 0.5 puts x at -390.
    const Vec2 parentSize = parent_ != nullptr ? parent_->LocalRect().Size() : Vec2{};
    return rect->LocalRect(parentSize);
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Linked and listed before Awake, so Awake can already use its node and find its neighbours.
    c.node_ = this;
    components_.push_back(std::move(component));
    TouchTree();
    c.Awake();
    c.SyncLive();
}

void Node::DestroyComponent(Component& component) {
    const auto it = std::find_if(components_.begin(), components_.end(),
                                 [&component](const auto& c) { return c.get() == &component; });
    if (it == components_.end() || component.destroyed_) {
        return;
    }
    // Marked first, so a second call from its own hooks returns above and GetComponent no longer
    // finds it.
    component.destroyed_ = true;
    TouchTree();
    if (component.live_) {
        component.live_ = false;
        component.OnDisable();
    }
    component.OnDestroy();
    // Hooks may have changed the list; look again before erasing.
    const auto again = std::find_if(components_.begin(), components_.end(),
                                    [&component](const auto& c) { return c.get() == &component; });
    if (again != components_.end()) {
        components_.erase(again);
    }
}

}  // namespace orbalune::engine
