/*
 * Holds the loaded scenes plus one persistent scene and drives their components each frame.
 * LoadScene, UnloadScene and Destroy only queue; ApplyPending does the work after LateUpdate, so
 * the frame's update walks never lose a scene or node to these calls midway. Scene requests run
 * first, in the order made, then node removals. Update and LateUpdate each gather the live
 * components afresh before calling them. AttachTo hooks all of this to a Runtime.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/scene/Canvas.h"

namespace orbalune::engine {

// The persistent scene is kept out of scenes_, so no load or unload request reaches it.
SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>(std::string(kPersistentSceneName), this)) {}

SceneManager::~SceneManager() {
    // The runtime may already be gone: its callbacks only check the token, never unregister.
    token_.reset();
    // Newest first, the persistent scene last, so late scenes can still reach older ones.
    while (!scenes_.empty()) {
        scenes_.pop_back();
    }
    persistent_.reset();
}

// A name already in the table gets the new builder; a scene already loaded stays as it was built.
void SceneManager::Register(std::string name, Builder build) {
    for (auto& [n, b] : builders_) {
        if (n == name) {
            b = std::move(build);
            return;
        }
    }
    builders_.emplace_back(std::move(name), std::move(build));
}

// True means queued, not loaded: an additive load of a scene that is already there is dropped
// later, in DoLoad.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const bool known = std::any_of(builders_.begin(), builders_.end(),
                                   [name](const auto& e) { return e.first == name; });
    if (!known) {
        Log::Error("[SceneManager.LoadScene] Scene '" + std::string(name) + "' is not registered.");
        return false;
    }
    requests_.push_back({Request::Kind::Load, std::string(name), mode});
    return true;
}

bool SceneManager::UnloadScene(std::string_view name) {
    // A load still in the queue counts too, so a load and then an unload asked for in one frame
    // both run, in that order.
    const bool queued = std::any_of(requests_.begin(), requests_.end(), [name](const Request& r) {
        return r.kind == Request::Kind::Load && r.name == name;
    });
    if (!IsLoaded(name) && !queued) {
        Log::Warning("[SceneManager.UnloadScene] Scene '" + std::string(name) + "' is not loaded.");
        return false;
    }
    requests_.push_back({Request::Kind::Unload, std::string(name), LoadSceneMode::Additive});
    return true;
}

void SceneManager::ApplyPending() {
    // Requests made by builders and hooks while these run wait for the next call.
    std::vector<Request> requests = std::move(requests_);
    requests_.clear();
    for (const Request& r : requests) {
        if (r.kind == Request::Kind::Load) {
            DoLoad(r.name, r.mode);
        } else {
            DoUnload(r.name);
        }
    }
    std::vector<Doomed> doomed = std::move(doomed_);
    doomed_.clear();
    for (const Doomed& d : doomed) {
        // Liveness is checked before the pointer is read, since the node may have died with its
        // scene or with an earlier entry's subtree. A node without a parent has no list here to be
        // removed from.
        if (d.alive.expired() || d.node->parent() == nullptr) {
            continue;
        }
        d.node->parent()->DestroyChild(*d.node);
    }
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
    // This also clears a scene of the same name, so a Single load of a loaded scene builds it
    // anew.
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) {
            // The name passed is the scene's own string; DoUnload has finished with it before the
            // scene dies.
            DoUnload(scenes_.back()->name());
        }
    } else if (IsLoaded(name)) {
        Log::Warning("[SceneManager.LoadScene] Scene '" + name +
                     "' is already loaded; not loading it twice.");
        return;
    }
    const auto it = std::find_if(builders_.begin(), builders_.end(),
                                 [&name](const auto& e) { return e.first == name; });
    if (it == builders_.end()) {
        return;
    }
    scenes_.push_back(std::make_unique<Scene>(name, this));
    Scene& scene = *scenes_.back();
    // Listed and made active before the builder runs, so lookups from the builder find its own
    // scene.
    active_ = &scene;
    // Copy: a builder may register scenes and so move the table.
    const Builder build = it->second;
    build(scene);
}

void SceneManager::DoUnload(const std::string& name) {
    const auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                 [&name](const auto& s) { return s->name() == name; });
    if (it == scenes_.end()) {
        return;
    }
    // Out of the list first, so hooks running at its destruction do not find it loaded.
    std::unique_ptr<Scene> gone = std::move(*it);
    scenes_.erase(it);
    // Moved on before the scene dies, so its hooks do not get it as the active one. The latest
    // loaded scene left takes over; with none, activeScene() falls back to the persistent scene.
    if (active_ == gone.get()) {
        active_ = scenes_.empty() ? nullptr : scenes_.back().get();
    }
    gone.reset();
}

Scene* SceneManager::GetScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::sceneAt(std::size_t index) const {
    return index < scenes_.size() ? scenes_[index].get() : nullptr;
}

Scene& SceneManager::activeScene() {
    return active_ != nullptr ? *active_ : *persistent_;
}

bool SceneManager::SetActiveScene(std::string_view name) {
    Scene* s = GetScene(name);
    if (s == nullptr) {
        Log::Warning("[SceneManager.SetActiveScene] Scene '" + std::string(name) +
                     "' is not loaded.");
        return false;
    }
    active_ = s;
    return true;
}

// Searches the scenes in load order, the persistent one last. A path starts at a scene's root
// nodes and finds hidden nodes too; a plain name is looked for at any depth, but hidden subtrees
// are skipped.
Node* SceneManager::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) {
        return nullptr;
    }
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    auto search = [nameOrPath, isPath](const Scene& s) -> Node* {
        if (isPath) {
            return s.root().Find(nameOrPath);
        }
        const Node* found = nullptr;
        s.root().VisitWhile([&found, nameOrPath, &s](const Node& n) {
            // The container is made with the scene's name, so it must not count as a match.
            if (&n != &s.root() && n.name == nameOrPath) {
                found = &n;
                return false;
            }
            return true;
        });
        return const_cast<Node*>(found);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    };
    for (const auto& s : scenes_) {
        if (Node* n = search(*s)) {
            return n;
        }
    }
    return search(*persistent_);
}

void SceneManager::DontDestroyOnLoad(Node& node) {
    Node* top = &node;
    // Stops at the node right under the container: for C inside B inside root node A, it is A that
    // moves, with its whole subtree.
    while (top->parent() != nullptr && top->parent()->parent() != nullptr) {
        top = top->parent();
    }
    // Only a container has scene_ set, so this is null for a tree outside any scene and for a
    // container itself.
    Scene* from = top->parent() != nullptr ? top->parent()->scene_ : nullptr;
    if (from == nullptr) {
        Log::Warning("[SceneManager.DontDestroyOnLoad] '" + node.name +
                     "' is not in a scene; nothing to keep.");
        return;
    }
    if (from == persistent_.get()) {
        return;
    }
    top->SetParent(persistent_->root());
}

void SceneManager::Destroy(Node& node) {
    const bool already = std::any_of(doomed_.begin(), doomed_.end(),
                                     [&node](const Doomed& d) { return d.node == &node; });
    if (!already) {
        doomed_.push_back({&node, node.Liveness()});
    }
}

void SceneManager::SetScreenSize(Vec2 pixels) {
    screenSize_ = pixels;
    std::vector<Canvas*> canvases;
    FindComponents(canvases, true);
    for (Canvas* c : canvases) {
        c->SetScreenSize(pixels);
    }
}

void SceneManager::CollectUpdaters() {
    updaters_.clear();
    auto collect = [this](const Node& n) {
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            Component* c = n.component(i);
            if (c->receivesUpdates && c->live_) {
                updaters_.emplace_back(c, c->Liveness());
            }
        }
        return true;
    };
    for (const auto& s : scenes_) {
        s->root().VisitWhile(collect);
    }
    persistent_->root().VisitWhile(collect);
}

template <class F>
void SceneManager::RunUpdaters(F&& call) {
    // The list is fixed before the first call, so a component added by an Update hook is first
    // called in the LateUpdate pass.
    CollectUpdaters();
    for (std::size_t i = 0; i < updaters_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        auto& [c, alive] = updaters_[i];
        // Skip what an earlier hook destroyed or hid this frame.
        if (!alive.expired() && c->live_) {
            call(*c);
        }
    }
}

void SceneManager::AttachTo(Runtime& runtime) {
    // The callbacks hold a weak token, so either of the two may go first.
    const std::weak_ptr<SceneManager*> self = token_;
    runtime.Register(FramePhase::Update, [self](const Time& t) {
        if (const auto alive = self.lock()) {
            (*alive)->Update(t);
        }
    });
    // Late in the phase: after the game's own late work, before the router clears its edges.
    runtime.Register(
        FramePhase::LateUpdate,
        [self](const Time& t) {
            // Once the manager is gone the lock gives null and the callback does nothing.
            if (const auto alive = self.lock()) {
                (*alive)->LateUpdate(t);
                (*alive)->ApplyPending();
            }
        },
        std::numeric_limits<int>::max() - 1);
}

void SceneManager::Update(const Time& time) {
    RunUpdaters([&time](Component& c) { c.Update(time); });
}

void SceneManager::LateUpdate(const Time& time) {
    RunUpdaters([&time](Component& c) { c.LateUpdate(time); });
}

}  // namespace orbalune::engine
