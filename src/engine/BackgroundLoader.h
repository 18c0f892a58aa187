#pragma once

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orbalune::engine {

// Work done in steps that can be used part-way: a picture decoded some rows at a time.
class StepTask {
public:
    struct Result {
        int done = 0;           // how far the task has got, in its own units; never shrinks
        bool finished = false;  // nothing more to do: complete, or failed part-way
    };

    StepTask() = default;
    virtual ~StepTask() = default;
    StepTask(const StepTask&) = delete;
    StepTask& operator=(const StepTask&) = delete;
    StepTask(StepTask&&) = delete;
    StepTask& operator=(StepTask&&) = delete;

    // Does the next step. Steps of one task never run at the same time.
    virtual Result Step() = 0;
};

// Tasks done ahead of need by one worker thread, in order, a step at a time; a caller that
// needs a task further than the worker has got does the steps itself (the worker moves on to
// other tasks meanwhile), so nothing waits longer than one step of the worker. What a task has
// made up to its published progress may be read while later steps run.
class BackgroundLoader {
public:
    static constexpr int kAll = INT_MAX;

    explicit BackgroundLoader(std::vector<std::unique_ptr<StepTask>> tasks);
    // Stops the worker after its current step and waits for it.
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;
    BackgroundLoader(BackgroundLoader&&) = delete;
    BackgroundLoader& operator=(BackgroundLoader&&) = delete;

    // Starts the worker (once); without it tasks are done only when asked for.
    void StartWorker();

    // Returns once task i has got at least `needed` far or has finished; its progress then.
    int Reach(std::size_t i, int needed = kAll);
    // Every task to its end, on this thread where the worker has not got there.
    void FinishAll();

    [[nodiscard]] std::size_t Count() const { return slots_.size(); }
    [[nodiscard]] int Progress(std::size_t i) const;
    [[nodiscard]] bool Finished(std::size_t i) const;
    [[nodiscard]] bool AllFinished() const;
    // The task itself, to read what it has made (up to Progress).
    [[nodiscard]] StepTask& Task(std::size_t i) { return *slots_[i]->task; }

private:
    struct Slot {
        std::unique_ptr<StepTask> task;
        std::mutex stepping;  // held for each step
        std::atomic<int> done{0};
        std::atomic<bool> finished{false};
        std::atomic<int> wanted{0};  // callers waiting to step it themselves
    };

    // One step of a slot whose lock is held; publishes its progress.
    static void StepLocked(Slot& slot);
    void Work();

    std::vector<std::unique_ptr<Slot>> slots_;
    std::atomic<bool> stop_{false};
    std::mutex waitMutex_;
    std::condition_variable released_;  // a caller let go of a task the worker skipped
    std::thread worker_;
};

}  // namespace orbalune::engine
