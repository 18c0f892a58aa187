// The services the game controller sets up itself, after the hub: the local notifications.

#include "game/GameManager.h"
#include "services/PushManager.h"

namespace orbalune {

void GameManager::ServicesInitialize() {
    if (pushManager != nullptr) {
        pushManager->Initialize();
    }
}

}  // namespace orbalune
