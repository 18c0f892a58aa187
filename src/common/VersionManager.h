#pragma once

#include <string_view>

#include "common/CodeManager.h"

namespace orbalune {

// The application's version, as the build states it.
class VersionManager {
public:
    ORB_LOG_CLASS(VersionManager);

    static std::string_view VersionString();
    // Logs the prefix followed by "<color=#EC46EB>ver " version "</color>".
    static void LogCurrentVersion();
};

}  // namespace orbalune
