#pragma once

#include <string>

namespace orbalune {

// What the analytics events read from the game as it is now: the controller's level and
// counters, the launcher's shots and the screen report. The game scene supplies it.
class IAnalyticsSource {
public:
    virtual ~IAnalyticsSource() = default;
    IAnalyticsSource() = default;
    IAnalyticsSource(const IAnalyticsSource&) = delete;
    IAnalyticsSource& operator=(const IAnalyticsSource&) = delete;
    IAnalyticsSource(IAnalyticsSource&&) = delete;
    IAnalyticsSource& operator=(IAnalyticsSource&&) = delete;

    [[nodiscard]] virtual int Level() const = 0;
    [[nodiscard]] virtual int MaxBubbleCount() const = 0;
    [[nodiscard]] virtual int LeftBubbleCount() const = 0;
    [[nodiscard]] virtual int Score() const = 0;
    [[nodiscard]] virtual int StarCount() const = 0;
    [[nodiscard]] virtual int LevelDifficulty() const = 0;
    [[nodiscard]] virtual int PlayTime() const = 0;
    [[nodiscard]] virtual std::string AbTestGroup() const = 0;
    // The last window name handed to the screen report.
    [[nodiscard]] virtual std::string CurrentWindowReport() const = 0;
};

}  // namespace orbalune
