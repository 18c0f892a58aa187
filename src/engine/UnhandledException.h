#pragma once

#include <string_view>

namespace orbalune::engine::detail {

// Logs the exception being handled (call inside a catch block). The frame loop ends what threw
// (a sequence) or skips it (a callback) and goes on, as an engine does with a script error.
void LogUnhandledException(std::string_view context);

}  // namespace orbalune::engine::detail
