#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/ScreenFit.h"
#include "engine/scene/Scene.h"

namespace orbalune::engine {

class Time;

enum class LoadSceneMode {
    Single,    // unload every other scene first (the persistent one stays)
    Additive,  // load beside the scenes already loaded
};

// Loads and unloads named scenes. The app owns one; nothing here is global. Scene names are
// registered with a builder that fills a fresh Scene (its nodes, components and content).
//
// Loading and unloading are requests carried out by ApplyPending, which the frame loop calls
// at the end of each frame (after the draw), so a button may unload the scene it sits in.
// Nodes marked with DontDestroyOnLoad live in the persistent scene, which is never unloaded.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static constexpr std::string_view kPersistentSceneName = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    SceneManager(SceneManager&&) = delete;
    SceneManager& operator=(SceneManager&&) = delete;

    void Register(std::string name, Builder build);

    // Queue a load; false (logged) for a name that was never registered.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Queue an unload; false (logged) when the scene is neither loaded nor queued to load.
    bool UnloadScene(std::string_view name);
    // Carries out the queued requests in order, then the deferred destroys.
    void ApplyPending();
    [[nodiscard]] bool HasPending() const { return !requests_.empty() || !doomed_.empty(); }

    [[nodiscard]] Scene* GetScene(std::string_view name) const;
    [[nodiscard]] bool IsLoaded(std::string_view name) const { return GetScene(name) != nullptr; }
    // Loaded scenes in load order, without the persistent one.
    [[nodiscard]] std::size_t sceneCount() const { return scenes_.size(); }
    [[nodiscard]] Scene* sceneAt(std::size_t index) const;
    [[nodiscard]] Scene& persistentScene() { return *persistent_; }
    [[nodiscard]] const Scene& persistentScene() const { return *persistent_; }

    // The scene new objects go to: the last one loaded unless set otherwise; the persistent
    // scene when none is loaded.
    [[nodiscard]] Scene& activeScene();
    bool SetActiveScene(std::string_view name);

    // Moves the top-level node holding this node into the persistent scene.
    void DontDestroyOnLoad(Node& node);
    // Destroys the node and its subtree at the next ApplyPending.
    void Destroy(Node& node);

    // A node by name, or by a path of names from a scene's root ("Canvas/Popup/Close"), across
    // every loaded scene, the persistent one last. Names alone find shown nodes only, in tree
    // order; paths reach hidden nodes too, as scripts tap buttons of windows about to open.
    [[nodiscard]] Node* Find(std::string_view nameOrPath) const;

    // Components of a type across every loaded scene, the persistent one last.
    template <class T>
    [[nodiscard]] T* FindComponent(bool includeInactive = false) const {
        for (const auto& s : scenes_) {
            if (T* t = s->FindComponent<T>(includeInactive)) {
                return t;
            }
        }
        return persistent_->FindComponent<T>(includeInactive);
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& s : scenes_) {
            s->FindComponents<T>(out, includeInactive);
        }
        persistent_->FindComponents<T>(out, includeInactive);
    }

    // The screen in pixels; lays out every canvas, shown or hidden, and canvases made later.
    void SetScreenSize(Vec2 pixels);
    [[nodiscard]] Vec2 screenSize() const { return screenSize_; }
    // Where the screen sits in the window: a window of another shape shows it centred. Only
    // for those who map window points themselves; the size is SetScreenSize's.
    void SetScreenFit(const ScreenFit& fit) { screenFit_ = fit; }
    [[nodiscard]] const ScreenFit& screenFit() const { return screenFit_; }

    // The frame hooks of live components that asked for them.
    void Update(const Time& time);
    void LateUpdate(const Time& time);
    // Runs Update in the runtime's Update phase, and LateUpdate then ApplyPending late in its
    // LateUpdate phase, for as long as this manager exists (either may be destroyed first).
    void AttachTo(Runtime& runtime);

private:
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
    };
    struct Doomed {
        Node* node;
        std::weak_ptr<const void> alive;
    };

    void DoLoad(const std::string& name, LoadSceneMode mode);
    void DoUnload(const std::string& name);
    void CollectUpdaters();
    template <class F>
    void RunUpdaters(F&& call);

    std::vector<std::pair<std::string, Builder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Vec2 screenSize_{1080.0f, 1920.0f};
    ScreenFit screenFit_;
    std::vector<Request> requests_;
    std::vector<Doomed> doomed_;
    // Reused each frame so the walk does not allocate once warm.
    std::vector<std::pair<Component*, std::weak_ptr<const void>>> updaters_;
    std::shared_ptr<SceneManager*> token_ = std::make_shared<SceneManager*>(this);
};

}  // namespace orbalune::engine
