/*
 * Gives analytics its values by reading them straight from the game manager, the shooter and the
 * UI manager at the moment of each call. Nothing is cached here, so two calls around a change can
 * give different answers.
 */
#pragma once

#include <string>

#include "game/GameManager.h"
#include "services/IAnalyticsSource.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune {

// The game scene's values as the analytics events read them.
class GameAnalyticsSource final : public IAnalyticsSource {
public:
    GameAnalyticsSource(const GameManager& game, const BubbleShooter& shooter, const UIManager& ui)
        : game_(game), shooter_(shooter), ui_(ui) {}

    [[nodiscard]] int Level() const override { return game_.level; }
    [[nodiscard]] int MaxBubbleCount() const override { return shooter_.maxBubbleCount; }
    [[nodiscard]] int LeftBubbleCount() const override { return shooter_.leftBubbleCount; }
    [[nodiscard]] int Score() const override { return game_.score; }
    [[nodiscard]] int StarCount() const override { return game_.starCount; }
    [[nodiscard]] int LevelDifficulty() const override { return game_.levelDifficulty; }
    [[nodiscard]] int PlayTime() const override { return game_.playTime; }
    [[nodiscard]] std::string AbTestGroup() const override { return game_.abTestGroup; }
    [[nodiscard]] std::string CurrentWindowReport() const override {
        return ui_.currentWindowReport;
    }

private:
    // These are references, not copies: the three objects must outlive this one. The strings,
    // unlike them, are returned by value and stay valid on their own.
    const GameManager& game_;
    const BubbleShooter& shooter_;
    const UIManager& ui_;
};

}  // namespace orbalune
