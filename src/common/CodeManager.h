#pragma once

#include <string>
#include <string_view>

#include "engine/Log.h"

namespace orbalune {

// The prefix every log line starts with: "[" class "." operation "] ". Class and operation are
// always passed explicitly (see ORB_LOG_CLASS and the ORB_LOG macros), never guessed.
class CodeManager {
public:
    static std::string Prefix(std::string_view className, std::string_view operation);
};

}  // namespace orbalune

// Declares the class name a class logs under; put it in the class body.
#define ORB_LOG_CLASS(Name) static constexpr std::string_view kLogClass = #Name

// The log prefix for the enclosing operation of a class that declared ORB_LOG_CLASS.
#define ORB_PREFIX() ::orbalune::CodeManager::Prefix(kLogClass, __func__)

#define ORB_LOG(message) ::orbalune::engine::Log::Info(ORB_PREFIX() + (message))
#define ORB_WARN(message) ::orbalune::engine::Log::Warning(ORB_PREFIX() + (message))
#define ORB_ERROR(message) ::orbalune::engine::Log::Error(ORB_PREFIX() + (message))
