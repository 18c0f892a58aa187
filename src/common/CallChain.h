#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orbalune {

// One traced operation: the class it logs under, its name and the compiler's full text of the
// function (return type, qualified name, parameter types). All three point at static storage.
struct CallFrame {
    std::string_view className;
    std::string_view operation;
    std::string_view function;
    // True for an operation of className itself; false for a free function traced under a name.
    bool member = true;

    // "LevelSet(int)": the operation with its parameter types; the bare name when the
    // compiler's text does not show them.
    [[nodiscard]] std::string Signature() const;
    // "orbalune::GameManager": the class with its enclosing namespaces.
    [[nodiscard]] std::string QualifiedClassName() const;
};

// The operations currently running on this thread, as traced by ORB_TRACE_SCOPE. C++ offers no
// portable managed stack, so the chain is kept explicitly; every thread has its own.
class CallChain {
public:
    // Outermost first; valid until the chain changes.
    static std::span<const CallFrame> Frames();
    static std::size_t Depth();

private:
    friend class CallChainScope;
    static void Push(const CallFrame& frame);
    static void Pop();
};

// Keeps one frame on this thread's chain for its lifetime.
class CallChainScope {
public:
    explicit CallChainScope(const CallFrame& frame) { CallChain::Push(frame); }
    ~CallChainScope() { CallChain::Pop(); }
    CallChainScope(const CallChainScope&) = delete;
    CallChainScope& operator=(const CallChainScope&) = delete;
    CallChainScope(CallChainScope&&) = delete;
    CallChainScope& operator=(CallChainScope&&) = delete;
};

}  // namespace orbalune

// NOLINTBEGIN(cppcoreguidelines-macro-usage): only a macro sees the caller's __func__.

#if defined(__GNUC__) || defined(__clang__)
#define ORB_FUNCTION_TEXT __PRETTY_FUNCTION__
#elif defined(_MSC_VER)
#define ORB_FUNCTION_TEXT __FUNCSIG__
#else
#define ORB_FUNCTION_TEXT __func__
#endif

#define ORB_TRACE_SCOPE_FRAME(className, member)                               \
    const ::orbalune::CallChainScope orbCallChainScope_(                       \
        ::orbalune::CallFrame{(className), static_cast<const char*>(__func__), \
                              static_cast<const char*>(ORB_FUNCTION_TEXT), (member)})

// Puts the enclosing operation of a class that declared ORB_LOG_CLASS on the call chain.
#define ORB_TRACE_SCOPE() ORB_TRACE_SCOPE_FRAME(kLogClass, true)

// The same for a free function or a class without ORB_LOG_CLASS.
#define ORB_TRACE_SCOPE_AS(Name) ORB_TRACE_SCOPE_FRAME(#Name, false)

// NOLINTEND(cppcoreguidelines-macro-usage)
