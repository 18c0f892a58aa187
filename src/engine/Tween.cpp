/*
 * Runs value animations: TweenFloat and TweenVec2 pack their arguments into one Tween record, and
 * Start gives it an id, stores it and, without a delay, sets its first value at once. Tick then
 * adds the frame's time to each live tween and passes it to Apply for a value on the way or to
 * Complete for the end. Setters and onComplete are game code that may call back into the runner,
 * so ending a tween just marks it dead. Compact erases the dead ones once iterating_ is back at 0,
 * which keeps indexes and references valid during callbacks.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/UnhandledException.h"

namespace orbalune::engine {

// One of setFloat and setVec2 is filled, depending on which public call made the tween. A float
// tween keeps its values in the x parts of from and to, so both kinds share the same
// interpolation. elapsed includes the delay.
struct TweenRunner::Tween {
    std::uint64_t id = 0;
    const void* owner = nullptr;
    Vec2 from;
    Vec2 to;
    float duration = 0.0f;
    TweenOptions options;
    std::function<void(float)> setFloat;
    std::function<void(Vec2)> setVec2;
    std::int64_t startFrame = 0;
    double elapsed = 0.0;
    bool dead = false;
};

TweenRunner::TweenRunner(const Time& time) : time_(time) {}

// Defined here because destroying the unique_ptr elements needs the complete Tween type, which the
// header only declares.
TweenRunner::~TweenRunner() = default;

TweenHandle TweenRunner::TweenFloat(const void* owner, float from, float to, float duration,
                                    std::function<void(float)> setter, TweenOptions options) {
    auto tween = std::make_unique<Tween>();
    tween->owner = owner;
    tween->from = {from, 0.0f};
    tween->to = {to, 0.0f};
    tween->duration = duration;
    tween->options = std::move(options);
    tween->setFloat = std::move(setter);
    return Start(std::move(tween));
}

TweenHandle TweenRunner::TweenVec2(const void* owner, Vec2 from, Vec2 to, float duration,
                                   std::function<void(Vec2)> setter, TweenOptions options) {
    auto tween = std::make_unique<Tween>();
    tween->owner = owner;
    tween->from = from;
    tween->to = to;
    tween->duration = duration;
    tween->options = std::move(options);
    tween->setVec2 = std::move(setter);
    return Start(std::move(tween));
}

// The handle is copied out before any callback, because the tween may already have ended and been
// freed by Compact when the call returns. In that case the caller gets a valid id for which
// IsActive says false.
TweenHandle TweenRunner::Start(std::unique_ptr<Tween> tween) {
    Tween& t = *tween;
    t.id = nextId_++;
    t.startFrame = time_.frameCount();
    const TweenHandle handle{t.id};
    // Stored before the first setter call, so a setter can already find its own tween. The
    // reference t survives the move and later growth of the vector, since the object itself stays
    // on the heap.
    tweens_.push_back(std::move(tween));
    if (t.options.delay <= 0.0f) {
        if (t.duration <= 0.0f) {
            Complete(t);
        } else {
            Apply(t, 0.0f);
        }
    }
    Compact();
    return handle;
}

void TweenRunner::Kill(TweenHandle handle, bool complete) {
    Tween* t = Find(handle);
    if (t == nullptr) {
        return;
    }
    if (complete) {
        Complete(*t);
    } else {
        t->dead = true;
    }
    Compact();
}

void TweenRunner::KillAll(const void* owner, bool complete) {
    ++iterating_;
    // The size is read again on each pass, so a tween that a completion starts for the same owner
    // is ended by this call too.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {  // NOLINT(modernize-loop-convert): grows
        Tween& t = *tweens_[i];
        if (!t.dead && t.owner == owner) {
            if (complete) {
                Complete(t);
            } else {
                t.dead = true;
            }
        }
    }
    --iterating_;
    Compact();
}

bool TweenRunner::IsActive(TweenHandle handle) const {
    return Find(handle) != nullptr;
}

std::size_t TweenRunner::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

std::size_t TweenRunner::ActiveCount(const void* owner) const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [owner](const auto& t) { return !t->dead && t->owner == owner; }));
}

void TweenRunner::Tick() {
    ++iterating_;
    // Tweens started during this tick are appended and move from the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        // A tween started in frame 10 is passed over while the frame count is 10 and gets its
        // first time step in frame 11.
        if (t.dead || t.startFrame >= time_.frameCount()) {
            continue;
        }
        t.elapsed +=
            t.options.timeMode == TimeMode::Game ? time_.deltaTime() : time_.unscaledDeltaTime();
        // With delay 0.5 and duration 1, an elapsed time of 0.75 gives local 0.25 and so progress
        // 0.25. Below zero the delay is still running and the setter is not called.
        const double local = t.elapsed - static_cast<double>(t.options.delay);
        if (local + kWaitEpsilon < 0.0) {
            continue;
        }
        // A duration of zero or less always ends here once the delay is over, so the division
        // below never has a zero divisor.
        if (local + kWaitEpsilon >= t.duration) {
            Complete(t);
        } else {
            Apply(t, static_cast<float>(local / t.duration));
        }
    }
    --iterating_;
    Compact();
}

// Dead tweens can still be in the list during a callback; they count as not found, so a second
// Kill on one does nothing.
TweenRunner::Tween* TweenRunner::Find(TweenHandle handle) const {
    if (!handle.Valid()) {
        return nullptr;
    }
    for (const auto& t : tweens_) {
        if (t->id == handle.id) {
            return t->dead ? nullptr : t.get();
        }
    }
    return nullptr;
}

void TweenRunner::Apply(Tween& tween, float progress) {
    const float e = Evaluate(tween.options.ease, progress, tween.options.overshoot);
    // At full progress the end value is taken as it is, so neither the easing curve nor rounding
    // can leave the value slightly off.
    const Vec2 value = progress >= 1.0f ? tween.to : tween.from + (tween.to - tween.from) * e;
    // The setter is game code and may kill this tween or start others; the tween object stays
    // put until the next compaction, so this call is safe.
    ++iterating_;
    try {
        if (tween.setFloat) {
            tween.setFloat(value.x);
        } else if (tween.setVec2) {
            tween.setVec2(value);
        }
    } catch (...) {
        detail::LogUnhandledException("Tween killed by an exception in its setter");
        // A throwing setter ends its tween, so the same error is not logged again each frame.
        tween.dead = true;
    }
    --iterating_;
}

void TweenRunner::Complete(Tween& tween) {
    // Marked dead before the callbacks, so a Kill from the setter or from onComplete finds nothing
    // and cannot complete the tween a second time.
    tween.dead = true;
    Apply(tween, 1.0f);
    if (tween.options.onComplete) {
        ++iterating_;
        try {
            tween.options.onComplete();
        } catch (...) {
            detail::LogUnhandledException("Tween completion threw");
        }
        --iterating_;
    }
}

void TweenRunner::Compact() {
    // A nested call, such as a Kill inside a setter, leaves the erasing to the outermost call,
    // which reaches this with the counter at 0.
    if (iterating_ == 0) {
        std::erase_if(tweens_, [](const auto& t) { return t->dead; });
    }
}

}  // namespace orbalune::engine
