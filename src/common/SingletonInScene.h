#pragma once

#include <string>

#include "common/SingletonMono.h"

namespace orbalune {

// Base of a component the scene should hold exactly one of: Instance finds it in the loaded
// scenes, or makes it in the active scene (not kept across scene changes) and warns that it
// belongs in the scene. A destroyed instance is looked up (or made) again on the next call.
template <class T>
class SingletonInScene : public engine::Component {
public:
    static T* Instance() {
        return SingletonCache<T>::Get([](engine::SceneManager& /*scenes*/, engine::Node& holder) {
            engine::Log::Warning("[Singleton] An instance of " + std::string(T::kLogClass) +
                                 " is needed in the scene, so '" + holder.name +
                                 "' was created. But please create instance in the scene edit.");
        });
    }
};

}  // namespace orbalune
