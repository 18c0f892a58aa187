#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace orbalune {

// The scene manager the single-instance accessors search and create in. The app sets it once
// at start-up, before the first Instance, and clears it at shutdown; tests set their own. It is
// the one global the scene facilities have.
class SingletonScenes {
public:
    static void Set(engine::SceneManager* scenes) { scenes_.store(scenes); }
    [[nodiscard]] static engine::SceneManager* Get() { return scenes_.load(); }

private:
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the one allowed hook
    inline static std::atomic<engine::SceneManager*> scenes_{nullptr};
};

// Shared lookup of both accessors: the cached instance of T, found in the loaded scenes or made
// on a new root node. T names itself with ORB_LOG_CLASS.
template <class T>
class SingletonCache {
public:
    // Under the type's lock. keep: the made object survives scene changes.
    template <class OnCreated>
    static T* Get(OnCreated&& onCreated) {
        const std::lock_guard<std::recursive_mutex> guard(lock_);
        if (Cached() == nullptr) {
            engine::SceneManager* scenes = SingletonScenes::Get();
            if (scenes == nullptr) {
                engine::Log::Error("[Singleton] No scene manager to find or create '" +
                                   std::string(T::kLogClass) + "' in.");
                return nullptr;
            }
            std::vector<T*> found;
            scenes->FindComponents(found);
            if (!found.empty()) {
                Cache(found.front());
            }
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopenning the scene might fix it.");
                return Cached();
            }
            if (found.empty()) {
                engine::Node& holder =
                    scenes->activeScene().AddRoot("(singleton) " + std::string(T::kLogClass));
                T& made = holder.AddComponent<T>();
                Cache(&made);
                onCreated(*scenes, holder);
            }
        }
        return Cached();
    }

    [[nodiscard]] static T* Cached() { return alive_.expired() ? nullptr : instance_; }
    [[nodiscard]] static bool IsCached(const void* component) {
        return !alive_.expired() && component == base_;
    }
    static void Forget() {
        instance_ = nullptr;
        base_ = nullptr;
        alive_.reset();
    }

private:
    static void Cache(T* t) {
        instance_ = t;
        base_ = static_cast<const engine::Component*>(t);
        alive_ = t->Liveness();
    }

    // Per-type state of a singleton, which is what a singleton is.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    inline static std::recursive_mutex lock_;
    inline static T* instance_ = nullptr;
    inline static const void* base_ = nullptr;
    inline static std::weak_ptr<const void> alive_;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

// Base of a component of which the program has one: Instance finds it in the loaded scenes or
// makes it on an object kept across scene changes. Once that instance is destroyed (the app is
// quitting), Instance returns nullptr and warns rather than making another.
//
//   class RefManager_Editor : public SingletonMono<RefManager_Editor> {
//       ORB_LOG_CLASS(RefManager_Editor);
//       ...
//   };
template <class T>
class SingletonMono : public engine::Component {
public:
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): per-type singleton state
    inline static std::atomic<bool> applicationIsQuitting{false};

    SingletonMono() = default;
    ~SingletonMono() override {
        if (SingletonCache<T>::IsCached(static_cast<const engine::Component*>(this))) {
            applicationIsQuitting = true;
            SingletonCache<T>::Forget();
        }
    }
    SingletonMono(const SingletonMono&) = delete;
    SingletonMono& operator=(const SingletonMono&) = delete;
    SingletonMono(SingletonMono&&) = delete;
    SingletonMono& operator=(SingletonMono&&) = delete;

    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + std::string(T::kLogClass) +
                                 "' already destroyed on application quit. Won't create again - "
                                 "returning null.");
            return nullptr;
        }
        return SingletonCache<T>::Get([](engine::SceneManager& scenes, engine::Node& holder) {
            scenes.DontDestroyOnLoad(holder);
            engine::Log::Info("[Singleton] An instance of " + std::string(T::kLogClass) +
                              " is needed in the scene, so '" + holder.name +
                              "' was created with DontDestroyOnLoad.");
        });
    }
};

}  // namespace orbalune
