/*
 * Runs step tasks ahead of need on one worker while callers may push a task further themselves. A
 * slot's mutex keeps its steps apart, and its atomics publish progress to readers that take no
 * lock. Callers announce themselves through a counter so that the worker leaves their slot and
 * returns to it later.
 */
#include "engine/BackgroundLoader.h"

#include <chrono>
#include <utility>

namespace orbalune::engine {

BackgroundLoader::BackgroundLoader(std::vector<std::unique_ptr<StepTask>> tasks) {
    slots_.reserve(tasks.size());
    for (auto& task : tasks) {
        auto slot = std::make_unique<Slot>();
        slot->task = std::move(task);
        // A null task counts as finished from the start, so Step is never called on it.
        if (slot->task == nullptr) {
            slot->finished.store(true);
        }
        slots_.push_back(std::move(slot));
    }
}

BackgroundLoader::~BackgroundLoader() {
    stop_.store(true);
    {
        const std::lock_guard lock(waitMutex_);
        released_.notify_all();
    }
    // The worker uses the slots, so it must end before they are destroyed.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void BackgroundLoader::StartWorker() {
    // The thread stays joinable after Work returns, so a later call starts no second one.
    if (!worker_.joinable() && !AllFinished()) {
        worker_ = std::thread([this] { Work(); });
    }
}

void BackgroundLoader::StepLocked(Slot& slot) {
    const StepTask::Result result = slot.task->Step();
    // Release: whatever the step made is visible to a thread that reads this progress.
    slot.done.store(result.done, std::memory_order_release);
    // Stored after done, so a reader that sees finished also sees the final progress.
    if (result.finished) {
        slot.finished.store(true, std::memory_order_release);
    }
}

int BackgroundLoader::Reach(std::size_t i, int needed) {
    if (i >= slots_.size()) {
        return 0;
    }
    Slot& slot = *slots_[i];
    if (slot.finished.load(std::memory_order_acquire) ||
        slot.done.load(std::memory_order_acquire) >= needed) {
        return slot.done.load(std::memory_order_acquire);
    }
    // Raised before locking, so the worker gives up the slot after its current step instead of
    // taking the lock again.
    slot.wanted.fetch_add(1);
    {
        // Waits out the worker's current step at most: it leaves a wanted task alone.
        const std::lock_guard lock(slot.stepping);
        // Checked again under the lock, since the worker may have got far enough meanwhile. With
        // kAll the loop normally ends on finished.
        while (!slot.finished.load(std::memory_order_relaxed) &&
               slot.done.load(std::memory_order_relaxed) < needed) {
            StepLocked(slot);
        }
    }
    slot.wanted.fetch_sub(1);
    {
        const std::lock_guard lock(waitMutex_);
        released_.notify_all();
    }
    return slot.done.load(std::memory_order_acquire);
}

void BackgroundLoader::FinishAll() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Reach(i);
    }
}

int BackgroundLoader::Progress(std::size_t i) const {
    return i < slots_.size() ? slots_[i]->done.load(std::memory_order_acquire) : 0;
}

bool BackgroundLoader::Finished(std::size_t i) const {
    return i >= slots_.size() || slots_[i]->finished.load(std::memory_order_acquire);
}

bool BackgroundLoader::AllFinished() const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!Finished(i)) {
            return false;
        }
    }
    return true;
}

void BackgroundLoader::Work() {
    while (!stop_.load()) {
        bool skipped = false;
        for (const auto& owned : slots_) {
            Slot& slot = *owned;
            while (!stop_.load() && !slot.finished.load(std::memory_order_acquire)) {
                if (slot.wanted.load() > 0) {
                    skipped = true;  // a caller is on it; come back if it leaves any
                    break;
                }
                // Trying instead of waiting lets the worker go on to other tasks while a caller
                // steps this one.
                const std::unique_lock lock(slot.stepping, std::try_to_lock);
                if (!lock.owns_lock()) {
                    skipped = true;
                    break;
                }
                StepLocked(slot);
            }
        }
        if (!skipped) {
            return;  // every task finished (or a stop)
        }
        std::unique_lock lock(waitMutex_);
        // The time limit covers a notification sent before this wait began.
        released_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

}  // namespace orbalune::engine
