#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"

namespace orbalune {

namespace engine {
class PreferenceStore;
}  // namespace engine

class AnalyticsJournal;
class IAnalyticsSource;

// One event parameter. `integer` marks a value a package that takes typed values gets as a
// whole number rather than as text.
struct AnalyticsParam {
    std::string key;
    std::string value;
    bool integer = false;

    bool operator==(const AnalyticsParam&) const = default;
};
using AnalyticsParams = std::vector<AnalyticsParam>;

// Zero padding by a digit pattern of `digits` zeros: at least that many digits, the sign in
// front (7 gives 0007, 12345 stays 12345, -7 gives -0007).
std::string PadNumber(int value, int digits);

// One analytics package behind the common event shapes: each operation builds the event's
// parameters from the game and the preference store, and SendEvent hands them to the package
// in its own form. An adapter drops every event until its package is initialised.
class AnalyticsTracker {
public:
    explicit AnalyticsTracker(std::string_view adapterName) : name_(adapterName) {}
    virtual ~AnalyticsTracker() = default;
    AnalyticsTracker(const AnalyticsTracker&) = delete;
    AnalyticsTracker& operator=(const AnalyticsTracker&) = delete;
    AnalyticsTracker(AnalyticsTracker&&) = delete;
    AnalyticsTracker& operator=(AnalyticsTracker&&) = delete;

    const IAnalyticsSource* source = nullptr;
    const engine::PreferenceStore* store = nullptr;
    const AnalyticsJournal* journal = nullptr;
    std::string installDate = "19990101";

    virtual void Initialize() = 0;
    void SetInstallDate(std::string date) { installDate = std::move(date); }
    virtual void SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) = 0;

    void UserAppOpen(std::string_view currentTime, std::string_view event_name);
    void ImpressionScenePlay(std::string_view currentTime, std::string_view event_name);
    void ImpressionSceneClear(std::string_view currentTime, std::string_view event_name);
    void ImpressionSceneFail(std::string_view currentTime, std::string_view event_name);
    virtual void ImpressionScene(std::string_view currentTime, std::string_view event_name,
                                 std::string_view sceneName);
    void ClickScene(std::string_view currentTime, std::string_view event_name,
                    std::string_view click);
    virtual void ClickItem(std::string_view currentTime, std::string_view event_name,
                           std::string_view description, std::string_view item_name, int count);
    void ImpressionAds(std::string_view currentTime, std::string_view event_name);

    [[nodiscard]] bool IsInitialized() const { return initialized_.load(); }
    [[nodiscard]] const std::string& name() const { return name_; }

    // Windows whose screen report also carries the level.
    static bool ReportsLevel(std::string_view sceneName);

protected:
    // "event_name", "install_date", "log_date".
    [[nodiscard]] AnalyticsParams Common(std::string_view event_name,
                                         std::string_view currentTime) const;
    [[nodiscard]] AnalyticsParams ClickItemParams(std::string_view currentTime,
                                                  std::string_view event_name,
                                                  std::string_view item_name) const;
    [[nodiscard]] AnalyticsParams ImpressionSceneParams(std::string_view currentTime,
                                                        std::string_view event_name,
                                                        std::string_view sceneName) const;
    [[nodiscard]] int Level() const;
    // The package has answered; may be called from the package's own thread.
    void MarkInitialized() { initialized_.store(true); }

    // The common forms the packages take, as JSON text: an object of texts, and an array of
    // (name, value) pairs with whole numbers where a parameter is one.
    static std::string TextMap(const AnalyticsParams& params);
    static std::string ParameterArray(const AnalyticsParams& params);

private:
    [[nodiscard]] AnalyticsParams SceneResult(std::string_view currentTime,
                                              std::string_view event_name, bool clear) const;
    void AddStocks(AnalyticsParams& params, int firstOption) const;

    std::string name_;
    std::atomic<bool> initialized_{false};
};

}  // namespace orbalune
