#include "common/CodeManager.h"

namespace orbalune {

std::string CodeManager::Prefix(std::string_view className, std::string_view operation) {
    std::string out;
    out.reserve(className.size() + operation.size() + 4);
    out += '[';
    out += className;
    out += '.';
    out += operation;
    out += "] ";
    return out;
}

}  // namespace orbalune
