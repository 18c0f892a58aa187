/*
 * Drives coroutines frame by frame: StartSequence gives a coroutine a slot and runs its first
 * step, and Tick later goes through order_, asks IsDue and resumes those whose wait is over. Stops
 * and normal ends meet in Finish, which retires the slot's generation, destroys the coroutine and
 * frees the slot. order_ holds handles, not pointers, so an entry that ended mid-loop resolves to
 * null in Find until Compact drops it.
 */
#include "engine/SequenceRunner.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"

namespace orbalune::engine {

SequenceRunner::SequenceRunner(const Time& time) : time_(time) {}

SequenceRunner::~SequenceRunner() {
    // Destructors run by the stops below may call StartSequence; with this set it returns an empty
    // handle and the sequence passed in is destroyed without running.
    tearingDown_ = true;
    StopEverything();
}

SequenceHandle SequenceRunner::StartSequence(const void* owner, Sequence sequence) {
    if (!sequence.Valid()) {
        Log::Warning("SequenceRunner: StartSequence got an empty sequence");
        return {};
    }
    if (tearingDown_) {
        return {};
    }
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        // Each task has its own allocation, so the task reference below survives a nested
        // StartSequence that grows slots_ during the first step.
        slots_.push_back(std::make_unique<detail::SequenceTask>());
    }
    detail::SequenceTask& task = *slots_[index];
    Sequence::Handle root = sequence.Release();
    task.root = root;
    task.leaf = root;
    task.owner = owner;
    task.time = &time_;
    task.kind = detail::WaitKind::None;
    task.live = true;
    task.running = false;
    task.stopRequested = false;
    root.promise().task = &task;

    // Built before the first step, as Finish may raise the generation inside it: a sequence that
    // ends at once returns a handle that already names nothing.
    const SequenceHandle handle{index, task.generation};
    order_.push_back(handle);
    Resume(task, index);
    return handle;
}

void SequenceRunner::StopSequence(SequenceHandle handle) {
    if (Find(handle) != nullptr) {
        Stop(handle.index);
    }
}

void SequenceRunner::StopAll(const void* owner) {
    // Index loop: destructors run by a stop may start sequences, which appends.
    ++iterating_;
    for (std::size_t i = 0; i < order_.size(); ++i) {  // NOLINT(modernize-loop-convert): grows
        const SequenceHandle h = order_[i];
        const detail::SequenceTask* task = Find(h);
        if (task != nullptr && task->owner == owner) {
            Stop(h.index);
        }
    }
    --iterating_;
    Compact();
}

void SequenceRunner::StopEverything() {
    ++iterating_;
    for (std::size_t i = 0; i < order_.size(); ++i) {  // NOLINT(modernize-loop-convert): grows
        const SequenceHandle h = order_[i];
        if (Find(h) != nullptr) {
            Stop(h.index);
        }
    }
    --iterating_;
    Compact();
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    const detail::SequenceTask* task = Find(handle);
    return task != nullptr && !task->stopRequested;
}

std::size_t SequenceRunner::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        slots_.begin(), slots_.end(), [](const auto& t) { return t->live && !t->stopRequested; }));
}

std::size_t SequenceRunner::RunningCount(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(
        slots_.begin(), slots_.end(),
        [owner](const auto& t) { return t->live && !t->stopRequested && t->owner == owner; }));
}

void SequenceRunner::Tick() {
    if (ticking_) {
        Log::Error("SequenceRunner: Tick called from inside a sequence; ignored");
        return;
    }
    ticking_ = true;
    // Above zero, this makes Compact leave order_ alone, so index i keeps its entry even when a
    // Finish inside the loop calls Compact.
    ++iterating_;
    // Sequences started during this tick are appended and wait for the next one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SequenceHandle h = order_[i];
        detail::SequenceTask* task = Find(h);
        if (task == nullptr || task->running) {
            continue;
        }
        // Asked first because an Until predicate may set stopRequested; testing the flag
        // afterwards ends such a sequence even if its predicate returned true.
        const bool due = IsDue(*task);
        if (task->stopRequested) {
            Finish(h.index);
        } else if (due) {
            Resume(*task, h.index);
        }
    }
    --iterating_;
    ticking_ = false;
    Compact();
}

detail::SequenceTask* SequenceRunner::Find(SequenceHandle handle) const {
    if (handle.generation == 0 || handle.index >= slots_.size()) {
        return nullptr;
    }
    detail::SequenceTask* task = slots_[handle.index].get();
    return task->live && task->generation == handle.generation ? task : nullptr;
}

bool SequenceRunner::IsDue(detail::SequenceTask& task) {
    // A wait begun in frame 10 first counts in frame 11: at 60 Hz Wait(0.04f) sums 0.0167, 0.0333
    // and 0.05, so it is due in frame 13.
    if (task.beganFrame >= time_.frameCount()) {
        return false;
    }
    switch (task.kind) {
        case detail::WaitKind::GameTime:
            task.elapsed += time_.deltaTime();
            return task.elapsed + kWaitEpsilon >= task.seconds;
        case detail::WaitKind::RealTime:
            task.elapsed += time_.unscaledDeltaTime();
            return task.elapsed + kWaitEpsilon >= task.seconds;
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::Until: {
            // The predicate is game code: it may stop this very sequence, or throw, which
            // ends the sequence as a throw inside its body would.
            task.running = true;
            // While running is set, Stop merely marks the task, so the coroutine frame that holds
            // the predicate is not destroyed during its own call.
            bool holds = false;
            try {
                holds = task.untilTest(task.untilState);
            } catch (...) {
                detail::LogUnhandledException("Sequence stopped by an exception");
                task.stopRequested = true;
            }
            task.running = false;
            return holds;
        }
        case detail::WaitKind::None:
            break;
    }
    return false;
}

void SequenceRunner::Resume(detail::SequenceTask& task, std::uint32_t index) {
    // Cleared before the resume, not after, because the resumed code records its next wait in
    // these same fields.
    task.kind = detail::WaitKind::None;
    task.untilTest = nullptr;
    task.untilState = nullptr;
    task.running = true;
    // One resume may cross several coroutines: a child that ends passes control straight to its
    // parent, so leaf can differ when this returns.
    task.leaf.resume();
    task.running = false;
    if (task.stopRequested || task.root.done()) {
        Finish(index);
    }
}

void SequenceRunner::Stop(std::uint32_t index) {
    detail::SequenceTask& task = *slots_[index];
    if (!task.live) {
        return;
    }
    if (task.running) {
        // Its frame is on the call stack: end it when it next suspends.
        task.stopRequested = true;
        return;
    }
    Finish(index);
}

void SequenceRunner::Finish(std::uint32_t index) {
    detail::SequenceTask& task = *slots_[index];
    std::coroutine_handle<> root = std::exchange(task.root, {});
    task.leaf = {};
    task.live = false;
    task.kind = detail::WaitKind::None;
    task.untilTest = nullptr;
    task.untilState = nullptr;
    task.stopRequested = false;
    // New generation first: handles held by code that runs in the destructors below already
    // name nothing.
    if (++task.generation == 0) {
        task.generation = 1;
    }
    // Nested sequences held in their parent's frame are destroyed along with the root. The slot is
    // freed afterwards, so a sequence started by these destructors gets another one.
    root.destroy();
    freeSlots_.push_back(index);
    Compact();
}

void SequenceRunner::Compact() {
    if (iterating_ == 0) {
        std::erase_if(order_, [this](SequenceHandle h) { return Find(h) == nullptr; });
    }
}

}  // namespace orbalune::engine
