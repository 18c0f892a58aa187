#include "common/CallChain.h"

#include <vector>

namespace orbalune {

namespace {

std::vector<CallFrame>& Chain() {
    thread_local std::vector<CallFrame> chain = [] {
        std::vector<CallFrame> frames;
        frames.reserve(64);
        return frames;
    }();
    return chain;
}

// Where the operation's name followed by "(" starts in the function text, as a whole name
// (preceded by the start, a space or "::"); npos when absent.
std::size_t FindOperation(std::string_view function, std::string_view operation) {
    if (operation.empty()) {
        return std::string_view::npos;
    }
    std::size_t pos = 0;
    while ((pos = function.find(operation, pos)) != std::string_view::npos) {
        const std::size_t after = pos + operation.size();
        const bool wholeStart = pos == 0 || function[pos - 1] == ' ' || function[pos - 1] == ':';
        if (wholeStart && after < function.size() && function[after] == '(') {
            return pos;
        }
        pos = after;
    }
    return std::string_view::npos;
}

// The start of the qualified name that ends at `end`: walks back over nested brackets (template
// arguments, "(anonymous namespace)") to the space that separates it from the return type.
std::size_t QualifiedStart(std::string_view function, std::size_t end) {
    int depth = 0;
    for (std::size_t i = end; i > 0; --i) {
        const char c = function[i - 1];
        if (c == ')' || c == '>' || c == ']') {
            ++depth;
        } else if (c == '(' || c == '<' || c == '[') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            return i;
        }
    }
    return 0;
}

// The enclosing scope of a qualified name: "orbalune" of "orbalune::Pool<std::pair<A::B, C>>".
std::string_view Enclosing(std::string_view scope) {
    int depth = 0;
    for (std::size_t i = scope.size(); i > 1; --i) {
        const char c = scope[i - 1];
        if (c == '>' || c == ')') {
            ++depth;
        } else if (c == '<' || c == '(') {
            --depth;
        } else if (depth == 0 && c == ':' && scope[i - 2] == ':') {
            return scope.substr(0, i - 2);
        }
    }
    return {};
}

}  // namespace

std::string CallFrame::Signature() const {
    const std::size_t start = FindOperation(function, operation);
    if (start == std::string_view::npos) {
        return std::string(operation);
    }
    int depth = 0;
    for (std::size_t i = start + operation.size(); i < function.size(); ++i) {
        if (function[i] == '(') {
            ++depth;
        } else if (function[i] == ')' && --depth == 0) {
            return std::string(function.substr(start, i + 1 - start));
        }
    }
    return std::string(operation);
}

std::string CallFrame::QualifiedClassName() const {
    const std::size_t opStart = FindOperation(function, operation);
    if (opStart == std::string_view::npos || opStart < 2 || function[opStart - 1] != ':') {
        return std::string(className);
    }
    const std::size_t scopeEnd = opStart - 2;  // before "::"
    const std::size_t scopeStart = QualifiedStart(function, scopeEnd);
    const std::string_view scope = function.substr(scopeStart, scopeEnd - scopeStart);
    // A member's scope ends in its own class, which the logged class name stands for.
    const std::string_view enclosing = member ? Enclosing(scope) : scope;
    if (enclosing.empty()) {
        return std::string(className);
    }
    std::string out(enclosing);
    out += "::";
    out += className;
    return out;
}

std::span<const CallFrame> CallChain::Frames() {
    return Chain();
}

std::size_t CallChain::Depth() {
    return Chain().size();
}

void CallChain::Push(const CallFrame& frame) {
    Chain().push_back(frame);
}

void CallChain::Pop() {
    auto& chain = Chain();
    if (!chain.empty()) {
        chain.pop_back();
    }
}

}  // namespace orbalune
