#pragma once

#include <array>
#include <string>

namespace orbalune {

// A share of runs and the 90 % Wilson score interval around it.
struct ShareInterval {
    double share = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// What a shipped level must show over the bot's held-out runs: a win share inside the band of
// its difficulty, nearly every win worth the first star and a few worth the third.
struct LevelBand {
    double winLow = 0.0;
    double winHigh = 1.0;

    static constexpr double kFirstStarMin = 0.95;
    static constexpr double kThirdStarMin = 0.05;
    static constexpr double kThirdStarMax = 0.30;
    // The normal quantile of a two-sided 90 % interval.
    static constexpr double kZ90 = 1.6448536269514722;

    // Easy, normal, hard and very hard (level difficulty 0 to 3; outside, the nearest).
    static LevelBand ForDifficulty(int difficulty);
    static const char* DifficultyName(int difficulty);
    static ShareInterval Wilson(int successes, int trials);
};

// The verdict on one level's runs.
struct LevelVerdict {
    ShareInterval win;
    // Shares of the wins reaching at least one, two and three stars.
    std::array<double, 3> starShares{};
    bool winInBand = false;
    bool starsInBand = false;
    [[nodiscard]] bool Pass() const { return winInBand && starsInBand; }
    // Empty when the level passes; else what is outside, in words.
    std::string why;
};

// `starCounts[k]`: won runs that ended with exactly k stars.
LevelVerdict JudgeLevel(const LevelBand& band, int runs, int wins,
                        const std::array<int, 4>& wonStarCounts);

}  // namespace orbalune
