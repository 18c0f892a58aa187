/*
 * Drives the loader over counting tasks whose recorded values reveal a repeated, skipped or
 * reordered step. Some tests advance the tasks from the test thread alone through Reach and
 * FinishAll, others start a worker that shares them. The loader owns the tasks, so the raw
 * pointers kept for inspection are good only while it lives. With a worker running, the recorded
 * values are read only after AllFinished has returned true.
 */
#include "engine/BackgroundLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using orbalune::engine::BackgroundLoader;
using orbalune::engine::StepTask;

// Counts up to `total` by `stride` a step; fails (finishes early) at `failAt` when set. Records
// every value it made, so a step done twice or out of order shows.
class CountTask : public StepTask {
public:
    CountTask(int total, int stride, int failAt = -1)
        : total_(total), stride_(stride), failAt_(failAt) {}

    // The failure check comes before any counting: with total 100, stride 10 and failAt 40, the
    // fourth step returns 40 unfinished and the fifth makes nothing and returns 40 finished.
    Result Step() override {
        ++steps;
        if (failAt_ >= 0 && done_ >= failAt_) {
            return {done_, true};
        }
        for (int k = 0; k < stride_ && done_ < total_; ++k) {
            made.push_back(done_++);
        }
        return {done_, done_ >= total_};
    }

    std::vector<int> made;
    // Atomic because Step may run on the worker's thread while the test thread holds a pointer to
    // the task.
    std::atomic<int> steps{0};

private:
    int total_;
    int stride_;
    int failAt_;
    int done_ = 0;
};

std::vector<std::unique_ptr<StepTask>> Tasks(int count, int total, int stride,
                                             std::vector<CountTask*>& raw) {
    std::vector<std::unique_ptr<StepTask>> tasks;
    for (int i = 0; i < count; ++i) {
        auto task = std::make_unique<CountTask>(total, stride);
        // Taken before the move; moving a unique_ptr leaves the task at the same address, so the
        // pointer stays good.
        raw.push_back(task.get());
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void ExpectMadeInOrder(const CountTask& task, int total) {
    ASSERT_EQ(static_cast<int>(task.made.size()), total);
    for (int v = 0; v < total; ++v) {
        ASSERT_EQ(task.made[static_cast<std::size_t>(v)], v);
    }
}

TEST(BackgroundLoader, WithoutWorkerDoesOnlyTheStepsAskedFor) {
    std::vector<CountTask*> raw;
    BackgroundLoader loader(Tasks(2, 100, 10, raw));
    EXPECT_EQ(loader.Reach(0, 25), 30);  // whole steps: 10, 20, 30
    EXPECT_EQ(raw[0]->steps, 3);
    EXPECT_EQ(loader.Reach(0, 30), 30);  // already there: no step
    EXPECT_EQ(raw[0]->steps, 3);
    // Reaching for task 0 leaves task 1 untouched.
    EXPECT_EQ(loader.Progress(1), 0);
    EXPECT_FALSE(loader.Finished(0));
    EXPECT_EQ(loader.Reach(0), 100);
    EXPECT_TRUE(loader.Finished(0));
    EXPECT_FALSE(loader.AllFinished());
    loader.FinishAll();
    EXPECT_TRUE(loader.AllFinished());
    ExpectMadeInOrder(*raw[0], 100);
    ExpectMadeInOrder(*raw[1], 100);
}

TEST(BackgroundLoader, FailedOrMissingTaskCountsAsFinishedWhereItStopped) {
    std::vector<std::unique_ptr<StepTask>> tasks;
    tasks.push_back(std::make_unique<CountTask>(100, 10, 40));
    tasks.push_back(nullptr);
    BackgroundLoader loader(std::move(tasks));
    // Asks for 90 but must return at 40, since a finished task makes no more progress.
    EXPECT_EQ(loader.Reach(0, 90), 40);
    EXPECT_TRUE(loader.Finished(0));
    EXPECT_TRUE(loader.Finished(1));
    EXPECT_EQ(loader.Reach(1), 0);
    EXPECT_EQ(loader.Reach(7), 0);  // past the end: nothing, no crash
    EXPECT_TRUE(loader.AllFinished());
}

TEST(BackgroundLoader, WorkerAndCallerShareTasksWithoutRepeatingAStep) {
    std::vector<CountTask*> raw;
    BackgroundLoader loader(Tasks(6, 4000, 16, raw));
    loader.StartWorker();
    // The caller wants the last task first, as a first frame wants one page.
    EXPECT_GE(loader.Reach(5, 1000), 1000);
    EXPECT_GE(loader.Reach(2, 4000), 4000);
    loader.FinishAll();
    EXPECT_TRUE(loader.AllFinished());
    for (const CountTask* task : raw) {
        ExpectMadeInOrder(*task, 4000);
    }
}

TEST(BackgroundLoader, WorkerFinishesEverythingOnItsOwn) {
    std::vector<CountTask*> raw;
    BackgroundLoader loader(Tasks(3, 50, 5, raw));
    loader.StartWorker();
    loader.StartWorker();  // once only
    // Only polls and never calls Reach, so every step has to come from the worker.
    while (!loader.AllFinished()) {
        std::this_thread::yield();
    }
    for (const CountTask* task : raw) {
        ExpectMadeInOrder(*task, 50);
        // 50 values at 5 a step: the tenth step reaches the total and reports finished itself, so
        // no empty eleventh step is needed.
        EXPECT_EQ(task->steps, 10);
    }
}

TEST(BackgroundLoader, StopsMidWayWhenDestroyed) {
    std::vector<CountTask*> raw;
    {
        BackgroundLoader loader(Tasks(4, 1'000'000, 1, raw));
        loader.StartWorker();
        loader.Reach(0, 10);
    }  // joins the worker at its next step instead of running a million
    SUCCEED();
}

}  // namespace
