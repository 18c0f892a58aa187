#pragma once

#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/UnhandledException.h"

namespace orbalune::engine {

class Time;
class SequenceRunner;

// Timed step routines as C++20 coroutines.
//
//   Sequence PopRings(...) {
//       for (auto& ring : rings) {
//           Pop(ring);
//           co_await Wait(0.04f);
//       }
//   }
//   Sequence Turn(...) {
//       co_await PopRings(...);      // nested: runs at once, the turn goes on when it ends
//       co_await Wait(0.1f);
//       co_await Until([&] { return fallen; });
//   }
//   runner.StartSequence(this, Turn(...));
//
// Timing rules (the runner resumes sequences once per frame, in the sequence phase, in the
// order they were started):
// - Wait(t): game time. Resumes in the first later frame at which the sum of deltaTime over the
//   frames after the one the wait began in reaches t (within kWaitEpsilon, so float steps that
//   add up to t count as t). At 60 Hz Wait(0.04f) resumes 3 frames later (0.05 s), Wait(0.05f)
//   also 3 frames later, Wait(0) or less 1 frame later. A wait never carries its remainder into
//   the next wait: a chain of Wait(0.04f) resumes every 3 frames. timeScale 0 freezes it
//   (except Wait of 0 or less, which still takes exactly one frame).
// - WaitRealtime(t): the same with unscaledDeltaTime; timeScale does not affect it.
// - NextFrame(): resumes in the next frame.
// - Until(pred): pred is tested at once; if true the sequence goes on without waiting, else it
//   is tested once per later frame and the sequence resumes in the first frame it holds.
// - co_await child: the child starts at once, in the same frame; the parent goes on at once,
//   in the frame the child ends in.
// - StartSequence runs the first step at once, inside the call (also during the sequence
//   phase); a wait begun there counts from the next frame.
// - Stopping destroys the coroutine frames (the nested ones too) and so runs the destructors
//   of their locals. A sequence stopped while it is running (it stops itself, or something it
//   calls stops it) ends at its next co_await.
// Awaiting allocates nothing; only calling a sequence function (a nested one too) allocates its
// coroutine frame. By-value parameters are copied into that frame, references are not (what
// they name must outlive the sequence), and a coroutine lambda reads its captures through the
// closure object: never start a temporary capturing lambda (`StartSequence(this, [&]() ->
// Sequence {...}())` dangles); write a member function or pass what it needs as parameters.
class Sequence;

inline constexpr float kWaitEpsilon = 1e-5f;

namespace detail {

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, NextFrame, Until };

// One started sequence: the root coroutine plus what its innermost running coroutine waits for.
struct SequenceTask {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    const void* owner = nullptr;
    const Time* time = nullptr;
    std::uint32_t generation = 1;
    WaitKind kind = WaitKind::None;
    std::int64_t beganFrame = 0;
    double elapsed = 0.0;
    float seconds = 0.0f;
    bool (*untilTest)(void*) = nullptr;
    void* untilState = nullptr;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
};

// Marks the types a Sequence may co_await.
struct SequenceAwaiter {};

// Only the engine's awaitables make sense inside a sequence: any other would suspend without
// telling the runner and hang the sequence for good.
template <typename A>
concept SequenceAwaitable = std::is_base_of_v<SequenceAwaiter, std::remove_cvref_t<A>> ||
    std::is_same_v<Sequence, std::remove_cvref_t<A>>;

void BeginWait(SequenceTask& task, WaitKind kind, float seconds);

}  // namespace detail

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::SequenceTask* task = nullptr;
        std::coroutine_handle<> parent;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.parent && p.task != nullptr && !p.task->stopRequested) {
                    p.task->leaf = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() const {
            detail::LogUnhandledException("Sequence stopped by an exception");
            if (task != nullptr) {
                task->stopRequested = true;
            }
        }

        template <detail::SequenceAwaitable A>
        A&& await_transform(A&& awaitable) {
            return std::forward<A>(awaitable);
        }
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }

    // co_await of a child sequence.
    struct ChildAwaiter : detail::SequenceAwaiter {
        Handle child;
        [[nodiscard]] bool await_ready() const noexcept { return !child || child.done(); }
        [[nodiscard]] std::coroutine_handle<> await_suspend(Handle parent) const noexcept {
            detail::SequenceTask* task = parent.promise().task;
            if (task == nullptr || task->stopRequested) {
                return std::noop_coroutine();
            }
            child.promise().task = task;
            child.promise().parent = parent;
            task->leaf = child;
            return child;
        }
        void await_resume() const noexcept {}
    };
    // An awaited lvalue keeps its finished frame until it goes out of scope; awaiting it again
    // goes on at once.
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{{}, handle_}; }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{{}, handle_}; }

private:
    friend class SequenceRunner;
    explicit Sequence(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

// Waits t seconds of game time (see the rules above).
struct Wait : detail::SequenceAwaiter {
    float seconds;
    explicit Wait(float s) : seconds(s) {}
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits t seconds of real time, which timeScale does not slow.
struct WaitRealtime : detail::SequenceAwaiter {
    float seconds;
    explicit WaitRealtime(float s) : seconds(s) {}
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame : detail::SequenceAwaiter {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until pred() is true (tested now, then once per frame). The predicate lives in the
// awaiting coroutine's frame, so nothing is allocated.
template <typename Pred>
struct Until : detail::SequenceAwaiter {
    Pred pred;
    explicit Until(Pred p) : pred(std::move(p)) {}
    [[nodiscard]] bool await_ready() { return static_cast<bool>(pred()); }
    void await_suspend(Sequence::Handle h) {
        detail::SequenceTask* task = h.promise().task;
        task->leaf = h;
        task->untilTest = [](void* self) {
            return static_cast<bool>(static_cast<Until*>(self)->pred());
        };
        task->untilState = this;
        detail::BeginWait(*task, detail::WaitKind::Until, 0.0f);
    }
    void await_resume() const noexcept {}
};
template <typename Pred>
Until(Pred) -> Until<Pred>;

}  // namespace orbalune::engine
