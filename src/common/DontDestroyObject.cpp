/*
 * On Awake it asks the scene manager, reached through its node's scene, to keep the node across
 * scene loads; on destruction it only logs the node's name.
 */
#include "common/DontDestroyObject.h"

#include "common/CodeManager.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace orbalune {

void DontDestroyObject::Awake() {
    engine::Scene* scene = node().scene();
    if (scene == nullptr || scene->manager() == nullptr) {
        ORB_WARN("'" + node().name + "' is in no scene; nothing to keep.");
        return;
    }
    scene->manager()->DontDestroyOnLoad(node());
}

void DontDestroyObject::OnDestroy() {
    engine::Log::Info("Destroy : [" + node().name + "]");
}

}  // namespace orbalune
