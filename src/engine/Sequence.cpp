/*
 * Suspends a sequence's innermost coroutine on a timed wait: each await_suspend records that
 * coroutine as the task's leaf, which the runner resumes, and BeginWait resets the clock the
 * runner then advances.
 */
#include "engine/Sequence.h"

#include "engine/Time.h"

namespace orbalune::engine {

namespace detail {

void BeginWait(SequenceTask& task, WaitKind kind, float seconds) {
    task.kind = kind;
    task.seconds = seconds;
    task.elapsed = 0.0;
    // The runner skips a wait until the frame count passes this one.
    task.beganFrame = task.time->frameCount();
}

}  // namespace detail

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    detail::SequenceTask& task = *h.promise().task;
    task.leaf = h;
    detail::BeginWait(task, detail::WaitKind::GameTime, seconds);
}

void WaitRealtime::await_suspend(Sequence::Handle h) const noexcept {
    detail::SequenceTask& task = *h.promise().task;
    task.leaf = h;
    detail::BeginWait(task, detail::WaitKind::RealTime, seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    detail::SequenceTask& task = *h.promise().task;
    task.leaf = h;
    detail::BeginWait(task, detail::WaitKind::NextFrame, 0.0f);
}

}  // namespace orbalune::engine
