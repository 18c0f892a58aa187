/*
 * Plays a level by itself and reports how it went. On each turn Play waits for the launcher,
 * sweeps the aims to find the cells a bubble can land in, and has ScoreLanding rate each cell for
 * the loaded and the next colour, with BombReach rating a bomb there. The best choice is then
 * carried out as a swap, a booster or a plain shot. Scoring only reads the board and keeps its
 * marks in local arrays, so many landings can be compared before one is fired.
 */
#include "game/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/Random.h"
#include "game/HeadlessGame.h"
#include "shooter/BubbleShooter.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// Only the relation between these worths matters. A drop counts more than a pop, so two matches
// that bring down three bubbles (10 + 20 + 42 = 72) beat six matches that drop nothing (10 + 60 =
// 70).
constexpr double kPopWorth = 10.0;
constexpr double kDropWorth = 14.0;
constexpr double kHitWorth = 30.0;
constexpr double kSpecialWorth = 6.0;
// A chained or iced bubble in the group loses a layer and stays: worth less than a pop, and
// it still holds what hangs from it.
constexpr double kLayerWorth = 4.0;
// A landing beside a black hole is swallowed: the shot is spent for nothing.
constexpr double kSwallowedWorth = -5.0;
// A stock booster is fired only when it beats the best plain shot by this much; the free
// gauge bomb whenever it beats it.
constexpr double kStockMargin = 1.5;

// Chains and ice come off one layer at a time instead of popping.
bool LosesLayer(int overlay) {
    // ScoreLanding keeps such cells standing when it works out what falls.
    return S::IsChainFamily(overlay) || overlay == S::kIce || overlay == S::kIceOnGlue;
}

// Only the base decides, so a bubble under ice or a chain still joins a group. A duet matches by
// either of its two colours.
bool Matches(const CellControl& cell, int color) {
    return cell.BubbleOn && S::HasOwnColor(cell.specialBubbleNumber[0]) &&
           (cell.colorNumber[0] == color ||
            (cell.specialBubbleNumber[0] == S::kDuet && cell.colorNumber[1] == color));
}

// Scratch marks per cell number, reset per call; small enough to keep per call.
struct Marks {
    std::vector<char> popped;
    std::vector<char> held;
};

// Play calls this before each shot and once at the end, so specials that turn up during the run
// are included; the sets keep each number once.
void RecordSpecials(const HeadlessGame& game, LevelBotResult& result) {
    const CellManager& cells = game.scene->cellManager;
    for (int i = 0; i < cells.CellCount(); ++i) {
        const CellControl* c = cells.Cell(i);
        if (c == nullptr || !c->BubbleOn) {
            continue;
        }
        if (c->specialBubbleNumber[0] != S::kOrdinary) {
            result.baseSpecials.insert(c->specialBubbleNumber[0]);
        }
        if (c->specialBubbleNumber[1] != S::kNone) {
            result.overlaySpecials.insert(c->specialBubbleNumber[1]);
        }
    }
}

// Bubbles within the bomb's reach of a landing cell.
int BombReach(const HeadlessGame& game, const CellControl& target) {
    const CellManager& cells = game.scene->cellManager;
    const engine::Vec2 centre = target.Position();
    int count = 0;
    for (int i = 0; i < cells.CellCount(); ++i) {
        const CellControl* c = cells.Cell(i);
        if (c != nullptr && c->BubbleOn) {
            const engine::Vec2 d = c->Position() - centre;
            // Squared distances spare the root. A bubble exactly on the radius counts, whatever
            // its colour.
            if (d.x * d.x + d.y * d.y <= BubbleShooter::kBombRadius * BubbleShooter::kBombRadius) {
                ++count;
            }
        }
    }
    return count;
}

struct Candidate {
    engine::Vec2 direction;
    const CellControl* target = nullptr;
};

}  // namespace

double LevelBot::ScoreLanding(const HeadlessGame& game, const CellControl& target, int color,
                              bool hitTargetMission) {
    return ScoreLanding(game.scene->cellManager, target, color, hitTargetMission);
}

// Collects the matching group around the target, then looks for bubbles that lose their hold.
// Landing in row 4 beside two plain matches that hold up one other bubble gives 10 - 0.2 + 20 + 14
// = 43.8.
double LevelBot::ScoreLanding(const CellManager& cells, const CellControl& target, int color,
                              bool hitTargetMission) {
    const int count = cells.CellCount();
    // Comes before any matching, since a black hole beside the cell outweighs every group there.
    if (std::ranges::any_of(target.aroundCellControl, [](const CellControl* n) {
            return n != nullptr && n->BubbleOn && n->specialBubbleNumber[0] == S::kBlackHole;
        })) {
        return kSwallowedWorth;
    }
    // Marks are indexed by cellNumber, which must therefore lie between 0 and CellCount() - 1.
    Marks marks{std::vector<char>(static_cast<std::size_t>(count), 0),
                std::vector<char>(static_cast<std::size_t>(count), 0)};
    const auto index = [](const CellControl* c) { return static_cast<std::size_t>(c->cellNumber); };

    // The group the landing bubble would join.
    std::vector<const CellControl*> group;
    // Cells are marked when they are put on this stack, not when taken off, so a cell reached from
    // two neighbours enters the group once.
    std::vector<const CellControl*> open;
    for (const CellControl* n : target.aroundCellControl) {
        if (n != nullptr && Matches(*n, color) && marks.popped[index(n)] == 0) {
            marks.popped[index(n)] = 1;
            open.push_back(n);
        }
    }
    while (!open.empty()) {
        const CellControl* c = open.back();
        open.pop_back();
        group.push_back(c);
        for (const CellControl* n : c->aroundCellControl) {
            if (n != nullptr && Matches(*n, color) && marks.popped[index(n)] == 0) {
                marks.popped[index(n)] = 1;
                open.push_back(n);
            }
        }
    }
    const auto touchesTarget = [](const CellControl& c) {
        return std::ranges::any_of(c.aroundCellControl, [](const CellControl* n) {
            return n != nullptr && n->BubbleOn && n->specialBubbleNumber[0] == S::kHitTarget;
        });
    };
    // A lower landing brings the pile nearer the launcher; prefer high cells slightly.
    const double height = -0.05 * static_cast<double>(target.row);
    // The landing bubble is the third, so two matches are enough to pop. Smaller groups still earn
    // 2 per match, which makes the bot prepare later pops.
    if (group.size() + 1 < 3) {
        double worth = 2.0 * static_cast<double>(group.size()) + height;
        if (hitTargetMission && touchesTarget(target)) {
            worth += 1.0;
        }
        return worth;
    }

    // The first kPopWorth is for the landing bubble, which is not in the group.
    double worth = kPopWorth + height;
    bool hitsTarget = touchesTarget(target);
    for (const CellControl* c : group) {
        const int overlay = c->specialBubbleNumber[1];
        if (LosesLayer(overlay)) {
            worth += kLayerWorth;
            // It stays on the board and keeps holding its neighbours.
            marks.popped[index(c)] = 0;
        } else {
            worth += kPopWorth + (overlay != S::kNone ? kSpecialWorth : 0.0);
        }
        hitsTarget = hitsTarget || touchesTarget(*c);
    }
    if (hitTargetMission && hitsTarget) {
        // A hit grows with the whole group: two matches plus the landing bubble add 90, even if
        // only one of them touches the target.
        worth += kHitWorth * static_cast<double>(group.size() + 1);
    }

    // What stays held from the ceiling once the group is gone; the rest falls.
    for (int i = 0; i < count; ++i) {
        // Starts from the bubbles left in row 0. This has to follow the loop above, which clears
        // the popped mark of cells that only lose a layer, so that they can hold others here.
        const CellControl* c = cells.Cell(i);
        if (c != nullptr && c->row == 0 && c->BubbleOn && marks.popped[index(c)] == 0) {
            marks.held[index(c)] = 1;
            open.push_back(c);
        }
    }
    while (!open.empty()) {
        const CellControl* c = open.back();
        open.pop_back();
        for (const CellControl* n : c->aroundCellControl) {
            if (n != nullptr && n->BubbleOn && marks.popped[index(n)] == 0 &&
                marks.held[index(n)] == 0) {
                marks.held[index(n)] = 1;
                open.push_back(n);
            }
        }
    }
    int drops = 0;
    for (int i = 0; i < count; ++i) {
        const CellControl* c = cells.Cell(i);
        // A hit target can hold bubbles up but is not counted as a drop itself.
        if (c != nullptr && c->BubbleOn && marks.popped[index(c)] == 0 &&
            marks.held[index(c)] == 0 && c->specialBubbleNumber[0] != S::kHitTarget) {
            ++drops;
        }
    }
    return worth + kDropWorth * static_cast<double>(drops);
}

LevelBotResult LevelBot::Play(const LevelBotOptions& options) {
    LevelBotResult result;
    result.level = options.level;
    result.seed = options.seed;

    HeadlessGameOptions gameOptions;
    gameOptions.seed = options.seed;
    gameOptions.dataDir = options.dataDir;
    gameOptions.levelFile = options.levelFile;
    gameOptions.pictures = false;
    HeadlessGame game(gameOptions);
    // On failure the result carries only the level and seed, with started still false.
    if (!game.Boot() || !game.StartLevel(options.level)) {
        return result;
    }
    result.started = true;

    GameManager& manager = game.scene->gameManager;
    BubbleShooter& shooter = game.scene->bubbleShooter;
    const bool hitTargetMission = manager.IsHitTargetMission();
    result.difficulty = manager.levelDifficulty;
    result.mission = static_cast<int>(manager.m_eMission);
    // Ties between equal landings are broken by the bot's own generator, seeded like the game.
    engine::Random random(options.seed * 2654435761ULL + 17ULL);
    std::vector<Candidate> candidates;
    // At least two, because the sweep divides by aims - 1. The default 61 aims lie about 2.7
    // degrees apart, and number 30 points straight up.
    const int aims = std::max(2, options.aimCount);

    // Each pass uses up one count, including those that only decline a continue or wait, so the
    // loop ends even if no shot is ever fired.
    for (int guard = 0; guard < kShotGuard && !game.Ended(); ++guard) {
        if (game.scene->uiManager.continueWindowShown) {
            game.Continue("decline");
            continue;
        }
        for (int f = 0;
             f < HeadlessGame::kShotFrameLimit && !game.ReadyToShoot() && !game.Waiting(); ++f) {
            game.Step();
        }
        if (!game.ReadyToShoot()) {
            // The game wants an answer rather than more frames, so the next pass looks at the
            // continue window and at the end of the game again.
            if (game.Waiting()) {
                continue;
            }
            ORB_WARN("level " + std::to_string(options.level) + " seed " +
                     std::to_string(options.seed) + ": the launcher never got ready");
            break;
        }
        // Taken before the shot, while the bubbles it may remove are still on the board.
        RecordSpecials(game, result);

        // Which cell each aim lands in, one candidate per distinct cell.
        candidates.clear();
        for (int a = 0; a < aims; ++a) {
            const float t = static_cast<float>(a) / static_cast<float>(aims - 1);
            const float degrees = kMinAngleDegrees + (kMaxAngleDegrees - kMinAngleDegrees) * t;
            const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
            const engine::Vec2 direction{std::cos(radians), std::sin(radians)};
            game.Aim(direction);
            const CellControl* target = shooter.targetCellControl;
            // The first aim that reaches a cell stays, which is the one with the smallest angle.
            if (target == nullptr || std::ranges::any_of(candidates, [target](const Candidate& c) {
                    return c.target == target;
                })) {
                continue;
            }
            candidates.push_back({direction, target});
        }
        // The sweep leaves the launcher aimed, so the aim is dropped before any swap, booster or
        // shot.
        game.Cancel();
        if (candidates.empty()) {
            // Nowhere to land: straight up, as a player would try.
            game.Shoot({0.0f, 1.0f});
            continue;
        }

        const bool freeBomb = options.useBoosters && manager.itemGaugeValue[0] >= 1.0f;
        // The bomb from the stock, as the booster button fires it once the gauge is empty.
        const bool stockBomb = options.useBoosters && !freeBomb && manager.itemUseAble[0] &&
                               shooter.specialBubbleCount[0] >= 1;
        const int current = shooter.bubbleColorNum[0];
        const int next = shooter.bubbleColorNum[1];
        // Lower than any score, so the first candidate is always taken and chosen is set by the
        // time of the shot.
        double best = -1e9;
        const Candidate* chosen = nullptr;
        bool swap = false;
        bool bomb = false;
        double bestBlast = -1e9;
        const Candidate* blastAt = nullptr;
        for (const Candidate& c : candidates) {
            // Worths differ by steps of at least 0.05, so up to 0.01 of jitter decides only
            // between equal landings. Both colours and the bomb share one draw per candidate.
            const double jitter = random.Range(0.0f, 0.01f);
            const double here = ScoreLanding(game, *c.target, current, hitTargetMission) + jitter;
            if (here > best) {
                best = here;
                chosen = &c;
                swap = false;
                bomb = false;
            }
            // A negative number means there is no next bubble, and an equal colour would gain
            // nothing from a swap.
            if (next >= 0 && next != current) {
                const double swapped =
                    ScoreLanding(game, *c.target, next, hitTargetMission) - 0.5 + jitter;
                if (swapped > best) {
                    best = swapped;
                    chosen = &c;
                    swap = true;
                    bomb = false;
                }
            }
            if (freeBomb || stockBomb) {
                // Each bubble in reach is worth 8, a little less than a matched pop.
                const double blast = kPopWorth * BombReach(game, *c.target) * 0.8 + jitter;
                if (blast > bestBlast) {
                    bestBlast = blast;
                    blastAt = &c;
                }
            }
        }
        // Against a best shot of 40, a free bomb wins with six bubbles in reach (48), while one
        // from the stock has to pass 60 and so needs eight (64).
        if (blastAt != nullptr && bestBlast > (freeBomb ? best : best * kStockMargin)) {
            chosen = blastAt;
            swap = false;
            bomb = true;
        }
        if (swap) {
            game.Swap();
            // The swap animation runs before the launcher is ready again.
            for (int f = 0;
                 f < HeadlessGame::kShotFrameLimit && !game.ReadyToShoot() && !game.Ended(); ++f) {
                game.Step();
            }
        }
        // If the booster is refused it is not counted, and the shot below still goes in the chosen
        // direction.
        if (bomb && game.Booster(0)) {
            ++result.boostersUsed;
        }
        // A refused shot is cancelled and one frame is run, so the next pass does not meet exactly
        // the same moment.
        if (!game.Shoot(chosen->direction)) {
            game.Cancel();
            game.Step();
        }
    }
    // Also reached when the loop stops early, so an unfinished run still reports its shots, score
    // and stars; won depends only on the game's clear flag.
    RecordSpecials(game, result);
    result.won = manager.clear;
    result.shots = shooter.shootCount;
    result.score = manager.score;
    result.stars = manager.starCount;
    return result;
}

}  // namespace orbalune
