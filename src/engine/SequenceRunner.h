#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Sequence.h"

namespace orbalune::engine {

class Time;

// Identifies one started sequence. Stays safe to use after the sequence ended: it then simply
// names nothing (slots are reused under a new generation).
struct SequenceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: never started

    [[nodiscard]] bool Valid() const { return generation != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// Runs started sequences; see Sequence.h for the timing rules. Owners are any address that
// groups sequences (usually the object that started them), so one call stops them all, e.g.
// when a window closes or a scene is torn down. An owner whose sequences refer to it must
// StopAll(this) before it dies.
class SequenceRunner {
public:
    explicit SequenceRunner(const Time& time);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    SequenceRunner(SequenceRunner&&) = delete;
    SequenceRunner& operator=(SequenceRunner&&) = delete;

    // Runs the first step now. Returns a handle that is already not running when the sequence
    // ended within that step; an empty sequence gives an invalid handle.
    SequenceHandle StartSequence(const void* owner, Sequence sequence);
    // No effect on a handle that is not running.
    void StopSequence(SequenceHandle handle);
    void StopAll(const void* owner);
    void StopEverything();
    [[nodiscard]] bool IsRunning(SequenceHandle handle) const;
    [[nodiscard]] std::size_t RunningCount() const;
    [[nodiscard]] std::size_t RunningCount(const void* owner) const;

    // Resumes every sequence due in the current frame (Time::Advance has already run).
    void Tick();

private:
    [[nodiscard]] detail::SequenceTask* Find(SequenceHandle handle) const;
    void Resume(detail::SequenceTask& task, std::uint32_t index);
    bool IsDue(detail::SequenceTask& task);
    void Finish(std::uint32_t index);
    void Stop(std::uint32_t index);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<detail::SequenceTask>> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Live sequences in start order; stopped ones are dropped after the tick.
    std::vector<SequenceHandle> order_;
    bool ticking_ = false;
    int iterating_ = 0;
    bool tearingDown_ = false;
};

}  // namespace orbalune::engine
