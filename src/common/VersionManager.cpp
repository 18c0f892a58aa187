/*
 * Serves ORBALUNE_VERSION as a string view and logs it wrapped in a colour tag.
 */
#include "common/VersionManager.h"

#include <string>

namespace orbalune {

std::string_view VersionManager::VersionString() {
    return ORBALUNE_VERSION;
}

void VersionManager::LogCurrentVersion() {
    ORB_LOG("<color=#EC46EB>ver " + std::string(VersionString()) + "</color>");
}

}  // namespace orbalune
