/*
 * Keeps a schedule of notifications in memory, mirrored in the preference store when there is one,
 * and delivers each entry once its time has come. Initialize loads the stored schedule, discards
 * what is already past and starts a sequence that keeps calling DeliverDue; Schedule and Remove
 * change both copies together. In the store, a due time of zero or less means that the id is free.
 * The runtime and the store have to be set before the first Initialize, which is the only call
 * that can start the sequence.
 */
#include "services/LocalNotifications.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Runtime.h"
#include "engine/services/INotifier.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"

namespace orbalune {

namespace {

constexpr float kCheckSeconds = 1.0f;

bool ValidId(int id) {
    return id >= PrefKeys::kNotificationIdFirst && id <= PrefKeys::kNotificationIdLast;
}

}  // namespace

// The sequence works on this object's members, so it is stopped before they are destroyed. The
// runtime therefore has to outlive this object.
LocalNotifications::~LocalNotifications() {
    if (runtime != nullptr) {
        runtime->sequences().StopAll(this);
    }
}

engine::DateTime LocalNotifications::UtcNow() const {
    return runtime != nullptr ? runtime->wallClock().UtcNow() : engine::DateTime{};
}

std::vector<LocalNotifications::Pending> LocalNotifications::Read(
    const engine::PreferenceStore& store) {
    std::vector<Pending> out;
    for (int id = PrefKeys::kNotificationIdFirst; id <= PrefKeys::kNotificationIdLast; ++id) {
        const std::int64_t due = store.Get(PrefKeys::NotificationDue(id));
        if (due <= 0) {
            continue;
        }
        // A stored value past the calendar is read as its last moment: still pending, never due.
        out.push_back({id, engine::DateTime::FromTicks(std::min(due, engine::DateTime::kMaxTicks)),
                       store.Get(PrefKeys::NotificationTitle(id)),
                       store.Get(PrefKeys::NotificationText(id))});
    }
    return out;
}

void LocalNotifications::Initialize() {
    pending_.clear();
    if (preferenceStore != nullptr) {
        for (Pending& p : Read(*preferenceStore)) {
            pending_[p.id] = std::move(p);
        }
    }
    const engine::DateTime now = UtcNow();
    // Ids are gathered first because Remove erases from pending_, which would invalidate the
    // iterator of the loop that finds them.
    std::vector<int> missed;
    for (const auto& [id, p] : pending_) {
        if (p.due <= now) {
            missed.push_back(id);
        }
    }
    for (const int id : missed) {
        ORB_LOG("id " + std::to_string(id) + " fell due while the game was closed: dropped");
        Remove(id);
    }
    // Calling Initialize again reloads the schedule but must not start a second sequence beside
    // the first.
    if (runtime != nullptr && !initialized_) {
        runtime->sequences().StartSequence(this, CheckEverySecond());
    }
    initialized_ = true;
}

void LocalNotifications::Schedule(std::int64_t seconds, std::string_view title,
                                  std::string_view text, int id) {
    if (!ValidId(id)) {
        ORB_WARN("id " + std::to_string(id) + " is outside " +
                 std::to_string(PrefKeys::kNotificationIdFirst) + " to " +
                 std::to_string(PrefKeys::kNotificationIdLast) + "; not scheduled");
        return;
    }
    const engine::DateTime now = UtcNow();
    // The whole seconds left before the calendar's last moment. Limiting the delay to them keeps
    // the multiplication and the sum below from overflowing; a negative delay becomes 0 and falls
    // due at the next check.
    const std::int64_t room =
        (engine::DateTime::kMaxTicks - now.ticks) / engine::DateTime::kTicksPerSecond;
    const std::int64_t ahead = std::clamp<std::int64_t>(seconds, 0, room);
    Pending p{id, now.AddTicks(ahead * engine::DateTime::kTicksPerSecond), std::string(title),
              std::string(text)};
    if (preferenceStore != nullptr) {
        const engine::PreferenceBatch batch(*preferenceStore);
        preferenceStore->Set(PrefKeys::NotificationTitle(id), p.title);
        preferenceStore->Set(PrefKeys::NotificationText(id), p.text);
        preferenceStore->Set(PrefKeys::NotificationDue(id), p.due.ticks);
    }
    ORB_LOG("id " + std::to_string(id) + " in " + std::to_string(ahead) + " s: " + p.text);
    pending_[id] = std::move(p);
}

std::vector<LocalNotifications::Pending> LocalNotifications::PendingNotifications() const {
    std::vector<Pending> out;
    out.reserve(pending_.size());
    for (const auto& [id, p] : pending_) {
        out.push_back(p);
    }
    return out;
}

// Only the due time is cleared in the store. The old title and text stay there unread until the id
// is scheduled again and they are overwritten.
void LocalNotifications::Remove(int id) {
    pending_.erase(id);
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::NotificationDue(id), std::int64_t{0});
    }
}

void LocalNotifications::DeliverDue() {
    const engine::DateTime now = UtcNow();
    // Full copies, since Remove erases the map entry while its title and text are still needed for
    // the notifier and the log.
    std::vector<Pending> due;
    for (const auto& [id, p] : pending_) {
        if (p.due <= now) {
            due.push_back(p);
        }
    }
    for (const Pending& p : due) {
        // Off the schedule first: a notifier that fails is not asked again every second.
        Remove(p.id);
        if (notifier != nullptr && notifier->Notify(p.title, p.text)) {
            ORB_LOG("id " + std::to_string(p.id) + " shown: " + p.text);
        } else {
            ORB_LOG("id " + std::to_string(p.id) + " due (no notification service): " + p.title +
                    " - " + p.text);
        }
    }
}

engine::Sequence LocalNotifications::CheckEverySecond() {
    for (;;) {
        // Checking comes before waiting, so an entry is normally noticed within about a second of
        // its due time.
        DeliverDue();
        co_await engine::WaitRealtime(kCheckSeconds);
    }
}

}  // namespace orbalune
