#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"

namespace orbalune {

class UIManager;

// The counters and badges of the main screen's timed-bonus buttons (daily bonus, lucky spin,
// free coins), on the group that holds them: the wait as H:M:S under a button whose bonus
// waits, a badge when it can be taken, and the free coins taken today; and the sale's minutes
// and seconds left under its button while it runs. Redrawn only when a text changes.
class BonusCounters : public engine::Component {
public:
    BonusCounters() { receivesUpdates = true; }

    UIManager* uiManager = nullptr;

    // Adds the labels and badges to the buttons named DailyBonusButton, LuckySpinButton and
    // FreeCoinButton under this component's node.
    void Build();
    // Adds the sale's countdown to its button, wherever that stands.
    void AddSale(engine::Node& button);

protected:
    void Update(const engine::Time& time) override;

private:
    struct Counter {
        engine::Node* label = nullptr;
        engine::Node* badge = nullptr;
        std::string shown;
        bool badgeShown = false;
    };
    void Show(Counter& counter, const std::string& text, bool ready);

    std::array<Counter, 3> counters_{};
    Counter sale_;
};

}  // namespace orbalune
