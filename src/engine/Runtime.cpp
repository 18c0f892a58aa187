#include "engine/Runtime.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/UnhandledException.h"

namespace orbalune::engine {

Runtime::Runtime() = default;

Runtime::~Runtime() {
    // Sequence frames may hold tweens or callbacks in their locals: end them while everything
    // they might touch still exists.
    sequences_.StopEverything();
}

void ScopedFrameCallback::Reset() {
    if (runtime_ != nullptr) {
        runtime_->Unregister(handle_);
    }
    runtime_ = nullptr;
    handle_ = {};
}

FrameCallbackHandle Runtime::Register(FramePhase phase, FrameCallback callback, int order) {
    if (!callback) {
        Log::Warning("Runtime: Register got an empty callback");
        return {};
    }
    const FrameCallbackHandle handle{nextId_++};
    phases_[static_cast<std::size_t>(phase)].pending.push_back(
        Entry{handle.id, order, std::move(callback), false});
    return handle;
}

void Runtime::Unregister(FrameCallbackHandle handle) {
    if (!handle.Valid()) {
        return;
    }
    for (Phase& phase : phases_) {
        for (auto* list : {&phase.entries, &phase.pending}) {
            for (Entry& e : *list) {
                if (e.id == handle.id) {
                    // Only marked: the phase may be running this very list.
                    e.removed = true;
                    return;
                }
            }
        }
    }
}

void Runtime::Step() {
    if (stepping_) {
        Log::Error("Runtime: Step called from inside a frame; ignored");
        return;
    }
    stepping_ = true;
    time_.Advance();
    RunPhase(phases_[static_cast<std::size_t>(FramePhase::Input)]);
    RunPhase(phases_[static_cast<std::size_t>(FramePhase::Update)]);
    sequences_.Tick();
    tweens_.Tick();
    RunPhase(phases_[static_cast<std::size_t>(FramePhase::Physics)]);
    RunPhase(phases_[static_cast<std::size_t>(FramePhase::LateUpdate)]);
    stepping_ = false;
}

void Runtime::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

int Runtime::RunRealTime(double realSeconds) {
    const int frames = time_.Accumulate(realSeconds);
    StepFrames(frames);
    return frames;
}

void Runtime::RunPhase(Phase& phase) {
    if (!phase.pending.empty()) {
        std::erase_if(phase.pending, [](const Entry& e) { return e.removed; });
        for (Entry& e : phase.pending) {
            // After every entry of the same order: registration order breaks ties.
            const auto at =
                std::upper_bound(phase.entries.begin(), phase.entries.end(), e.order,
                                 [](int order, const Entry& other) { return order < other.order; });
            phase.entries.insert(at, std::move(e));
        }
        phase.pending.clear();
    }
    // The list does not change size meanwhile: registrations go to pending, removals only mark.
    for (Entry& e : phase.entries) {
        if (!e.removed) {
            try {
                e.callback(time_);
            } catch (...) {
                // Skipped for this frame only, as an engine does with a script error.
                detail::LogUnhandledException("Frame callback threw");
            }
        }
    }
    std::erase_if(phase.entries, [](const Entry& e) { return e.removed; });
}

}  // namespace orbalune::engine
