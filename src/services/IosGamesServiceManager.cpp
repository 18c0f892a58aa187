/*
 * Records an earned achievement as a stored flag; a number outside the achievement table or a
 * missing store changes nothing.
 */
#include "services/IosGamesServiceManager.h"

#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/PrefKeys.h"

namespace orbalune {

void IosGamesServiceManager::Achievement(int num) {
    if (preferenceStore != nullptr && num >= 0 && num < AchievementTable::kCount) {
        preferenceStore->Set(PrefKeys::Achievement(num), true);
    }
}

}  // namespace orbalune
