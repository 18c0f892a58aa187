/*
 * Builds one error log line from a context text and the exception being handled, which it rethrows
 * to learn its type.
 */
#include "engine/UnhandledException.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace orbalune::engine::detail {

void LogUnhandledException(std::string_view context) {
    std::string line(context);
    try {
        // With no exception being handled, this would end the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        line += ": ";
        line += e.what();
    } catch (...) {
        line += ": unknown exception";
    }
    Log::Error(line);
}

}  // namespace orbalune::engine::detail
