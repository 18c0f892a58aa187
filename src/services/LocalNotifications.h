#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "engine/DateTime.h"
#include "engine/Sequence.h"
#include "services/ILocalNotifications.h"

namespace orbalune {

namespace engine {
class INotifier;
class PreferenceStore;
class Runtime;
}  // namespace engine

// The local-notification package of the desktop build. The schedule is kept in the preference
// store (it survives the game's end, as a phone's pending notifications do); a notification
// that falls due while the game runs goes to the desktop's notification service, or only to the
// log where none answers. One that fell due while the game was closed is dropped at start: the
// desktop had nobody to show it.
class LocalNotifications final : public ILocalNotifications {
public:
    ORB_LOG_CLASS(LocalNotifications);

    struct Pending {
        int id = 0;
        // UTC.
        engine::DateTime due;
        std::string title;
        std::string text;
    };

    LocalNotifications() = default;
    ~LocalNotifications() override;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;
    LocalNotifications(LocalNotifications&&) = delete;
    LocalNotifications& operator=(LocalNotifications&&) = delete;

    engine::Runtime* runtime = nullptr;
    engine::PreferenceStore* preferenceStore = nullptr;
    // Null: due notifications are only logged.
    engine::INotifier* notifier = nullptr;

    // Reads the stored schedule, drops what is already past and checks it every real second.
    void Initialize() override;
    void Schedule(std::int64_t seconds, std::string_view title, std::string_view text,
                  int id) override;

    // What is pending now, by id.
    [[nodiscard]] std::vector<Pending> PendingNotifications() const;
    // The schedule as a store holds it (read without a running game).
    [[nodiscard]] static std::vector<Pending> Read(const engine::PreferenceStore& store);
    // Shows (or logs) every notification due by now and takes it off the schedule.
    void DeliverDue();

private:
    engine::Sequence CheckEverySecond();
    [[nodiscard]] engine::DateTime UtcNow() const;
    void Remove(int id);

    std::map<int, Pending> pending_;
    bool initialized_ = false;
};

}  // namespace orbalune
