/*
 * Decides whether a level's runs match what its difficulty asks for. ForDifficulty gives the
 * allowed win shares, and JudgeLevel compares the measured share with them, checks the stars among
 * the wins and puts each miss into words. Wilson supplies the share with its interval; the verdict
 * uses only the share, and the interval is passed on in the result.
 */
#include "game/LevelBand.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orbalune {

namespace {

// Rounds to whole percents for the text only; the checks in JudgeLevel use the unrounded shares.
std::string Percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%";
}

}  // namespace

LevelBand LevelBand::ForDifficulty(int difficulty) {
    switch (std::clamp(difficulty, 0, 3)) {
        case 0:
            return {0.90, 1.00};
        case 1:
            return {0.75, 0.95};
        case 2:
            return {0.55, 0.80};
        default:
            return {0.40, 0.65};
    }
}

const char* LevelBand::DifficultyName(int difficulty) {
    static constexpr std::array<const char*, 4> kNames = {"easy", "normal", "hard", "very hard"};
    return kNames.at(static_cast<std::size_t>(std::clamp(difficulty, 0, 3)));
}

// No trials leave the interval fully open, from 0 to 1. Nine of ten gives a share of 0.9 and an
// interval of about 0.65 to 0.98, which leans towards one half because the sample is small.
ShareInterval LevelBand::Wilson(int successes, int trials) {
    if (trials <= 0) {
        return {0.0, 0.0, 1.0};
    }
    const double n = trials;
    const double p = std::clamp(successes, 0, trials) / n;
    const double z2 = kZ90 * kZ90;
    const double denominator = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = kZ90 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / denominator;
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LevelVerdict JudgeLevel(const LevelBand& band, int runs, int wins,
                        const std::array<int, 4>& wonStarCounts) {
    LevelVerdict v;
    v.win = LevelBand::Wilson(wins, runs);
    int atLeast = 0;
    // Counted from three stars down, so each share includes the better results. Counts {1, 3, 12,
    // 4} over 20 wins give 4/20 = 0.20 for three stars, 16/20 = 0.80 for two and 19/20 = 0.95 for
    // one.
    for (int k = 3; k >= 1; --k) {
        atLeast += wonStarCounts[static_cast<std::size_t>(k)];
        v.starShares[static_cast<std::size_t>(k - 1)] =
            wins > 0 ? static_cast<double>(atLeast) / wins : 0.0;
    }
    // Shares are compared as the report rounds them, so a level never fails on a hair.
    constexpr double kHair = 1e-9;
    // A level without runs is never in band, and one without wins fails the star check.
    v.winInBand =
        runs > 0 && v.win.share >= band.winLow - kHair && v.win.share <= band.winHigh + kHair;
    v.starsInBand = wins > 0 && v.starShares[0] >= LevelBand::kFirstStarMin - kHair &&
                    v.starShares[2] >= LevelBand::kThirdStarMin - kHair &&
                    v.starShares[2] <= LevelBand::kThirdStarMax + kHair;
    if (!v.winInBand) {
        v.why = "won " + Percent(v.win.share) + ", band " + Percent(band.winLow) + "-" +
                Percent(band.winHigh);
    }
    if (!v.starsInBand) {
        std::string stars;
        if (wins == 0) {
            stars = "no wins for stars";
        } else {
            if (v.starShares[0] < LevelBand::kFirstStarMin - kHair) {
                stars = "first star in " + Percent(v.starShares[0]) + " of wins (95% needed)";
            }
            if (v.starShares[2] < LevelBand::kThirdStarMin - kHair ||
                v.starShares[2] > LevelBand::kThirdStarMax + kHair) {
                stars += std::string(stars.empty() ? "" : ", ") + "third star in " +
                         Percent(v.starShares[2]) + " of wins (5-30% wanted)";
            }
        }
        // Both misses can be reported together, joined by a semicolon.
        v.why += (v.why.empty() ? "" : "; ") + stars;
    }
    return v;
}

}  // namespace orbalune
