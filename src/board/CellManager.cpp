/*
 * Keeps the board running between a shot and the next turn. Cells are read and written through a
 * level code, and effects and falling copies come from pools that are built once and then reused.
 * ColorPop starts a timed walk over the collected rings, whose end settles the hit count and asks
 * for the next turn. UnconnectedCellCheck marks what still hangs and drops the rest. Tick is the
 * heartbeat: it stores the frame's time first, because the pop wait and new bounces read it, then
 * steps the pops, the camera, the bounces, the pooled items and the strike flights.
 */
#include "board/CellManager.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "board/BoardSpecials.h"
#include "board/CollectBubbleControl.h"
#include "board/DropBubbleControl.h"
#include "board/EffectManager.h"
#include "board/IBoardAudio.h"
#include "board/IBoardShooter.h"
#include "board/PopEffect.h"
#include "board/ResourceManager.h"
#include "board/ScoreLabel.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"
#include "game/PrefKeys.h"
#include "level/CellCode.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// Lifetimes of the themed and flying effects (scene data).
constexpr float kThemedEffectLifetime = 1.0f;
constexpr float kFlyingEffectLifetime = 2.0f;
// Bounces that can run at once: a landing starts 7, a booster a few more.
constexpr std::size_t kBounceCapacity = 256;
// Variants of the themed and flying effects.
constexpr int kThemedVariants = 5;
constexpr int kFlyingVariants = 3;

// Lists every item of the pool with the busy list it joins when shown.
template <typename Pool>
void ListPool(Pool& pool, PoolBusyList& busy) {
    // An item keeps the address of its busy list and its own index in the pool, so neither may
    // move and the pool must keep its order after this call.
    busy.Reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) {
        pool[i]->poolEntry = {&busy, static_cast<int>(i)};
    }
}

// Builds one pooled effect: a node with a child per variant, each with particles and, if asked,
// two sprites. The EffectManager is made once its variants exist, and the node is then hidden, as
// an idle pool item must be. The returned reference stays valid when the pool vector grows,
// because the vector holds pointers and the object itself does not move.
EffectManager& MakeEffect(engine::Node& parent, const char* name, int variants, bool pictures,
                          float lifetime, std::vector<std::unique_ptr<EffectManager>>& pool) {
    engine::Node& n = parent.AddChild(name);
    for (int v = 0; v < variants; ++v) {
        engine::Node& variant = n.AddChild("Variant_" + std::to_string(v));
        variant.particles.emplace();
        if (pictures) {
            engine::Node& p0 = variant.AddChild("Sprite_0");
            p0.sprite.emplace();
            engine::Node& p1 = variant.AddChild("Sprite_1");
            p1.sprite.emplace();
        }
    }
    pool.push_back(std::make_unique<EffectManager>(n, lifetime));
    n.SetActive(false);
    return *pool.back();
}

}  // namespace

// The constructor and destructor are defined here because the header merely forward-declares the
// pooled types, and unique_ptr needs the complete type to destroy them.
CellManager::CellManager() = default;
CellManager::~CellManager() = default;

// The range check covers both ends, so neighbour arithmetic that leaves the grid yields null.
// Callers whose loop is already bounded by CellCount use the result without a check.
CellControl* CellManager::Cell(int i) const {
    if (i < 0 || i >= CellCount()) {
        return nullptr;
    }
    return (*cellControlPool)[static_cast<std::size_t>(i)].get();
}

int CellManager::GridWidth() const {
    return gameManager != nullptr ? gameManager->gridSizeX : GlobalDefine::gridDefaultX;
}

// The return value combines two checks: the text must decode, and SetContent must accept the
// specials and colours. An index outside the grid returns false without a log line.
bool CellManager::WriteCellCode(int i, std::string_view code) {
    CellControl* cell = Cell(i);
    if (cell == nullptr) {
        return false;
    }
    const CellCodeResult decoded = CellCode::Decode(code);
    if (!decoded.Ok()) {
        ORB_WARN("cell " + std::to_string(i) + ": \"" + std::string(code) + "\" " +
                 decoded.Describe() + ", drawn empty");
        // The cell is overwritten even on failure, so no earlier content survives a bad code.
        cell->SetContent(false, S::kOrdinary, S::kNone, 0, -1);
        return false;
    }
    const CellCode& c = decoded.cell;
    return cell->SetContent(c.present, c.baseSpecial, c.overlaySpecial, c.firstColor,
                            c.secondColor);
}

std::string CellManager::ReadCellCode(int i) const {
    // The string gets its full length first, because CopyCellCode writes characters in place and
    // does not resize anything.
    std::string out(CellCode::kLength, ' ');
    CopyCellCode(i, out.data());
    return out;
}

void CellManager::CopyCellCode(int i, char* out) const {
    // The caller must supply at least kLength writable characters; the span carries that length on
    // to the writer.
    const std::span<char, CellCode::kLength> code(out, CellCode::kLength);
    const CellControl* cell = Cell(i);
    if (cell == nullptr) {
        // An index outside the grid still fills the buffer, so a caller that joins codes one after
        // another keeps its spacing.
        std::ranges::copy(CellCode::kEmpty, code.begin());
        return;
    }
    CellCode c;
    c.present = cell->BubbleOn;
    c.baseSpecial = cell->specialBubbleNumber[0];
    c.overlaySpecial = cell->specialBubbleNumber[1];
    // A negative first colour is written as 0, while the second colour keeps its sign: -1 is the
    // value an empty cell is given there.
    c.firstColor = cell->colorNumber[0] < 0 ? 0 : cell->colorNumber[0];
    c.secondColor = cell->colorNumber[1];
    c.WriteCanonical(code);
}

// ---------------------------------------------------------------------------------------------
// Pools

void CellManager::CreateBubblePopEffect(engine::Node& effectBoxNode) {
    effectBox = &effectBoxNode;
    // Rings and fill stack for the largest grid the build will make; the grids re-check it.
    const int rows = 2 * (GlobalDefine::gridDefaultY / 2 + 5);
    const int gridY = gameManager != nullptr ? gameManager->gridSizeY : GlobalDefine::gridDefaultY;
    const int gridX = gameManager != nullptr ? gameManager->gridSizeX : GlobalDefine::gridDefaultX;
    // Width and height are maximised separately, so the product covers any pairing of the two
    // grids. The halving rounds down: a gridY of 11 gives 2 * (5 + 5) = 20 rows, the same as 10.
    const int largest =
        std::max(gridX, GlobalDefine::hitTargetGridX) * std::max(rows, 2 * (gridY / 2 + 5));
    ReserveWorkLists(static_cast<std::size_t>(largest));
    bubblePopEffectParticle[0].clear();
    bubblePopEffectParticle[1].clear();

    if (gameManager != nullptr) {
        for (int i = 0; i < GlobalDefine::scoreLabelPoolSize; ++i) {
            engine::Node& n = effectBoxNode.AddChild("PlusScore_" + std::to_string(i));
            n.text.emplace();
            n.text->fontRole = "score";
            n.text->outlineWidth = 0.1f;
            n.text->sortingOrder = 20;
            // Room for the score text is taken now, so writing up to 15 characters later needs no
            // allocation.
            n.text->text.reserve(15);
            gameManager->plusScorePool.push_back(std::make_unique<ScoreLabel>(n));
            n.SetActive(false);
        }
        for (int i = 0; i < GlobalDefine::collectBubblePoolSize; ++i) {
            engine::Node& n = effectBoxNode.AddChild("CollectBubble_" + std::to_string(i));
            gameManager->collectBubblePool.push_back(
                std::make_unique<CollectBubbleControl>(n, *resourceManager, *gameManager));
            n.SetActive(false);
        }
        // The groups a popped bomb joins during a turn.
        const auto room = static_cast<std::size_t>(largest);
        // A group can hold at most the whole grid if a cell joins it once, so this much room
        // avoids growth during a turn.
        gameManager->morphBombCellControlPool.reserve(room);
        gameManager->glueBombCellControlPool.reserve(room);
        gameManager->colorBombCellControlPool.reserve(room);
        gameManager->ufoCellControlPool.reserve(room);
    }
    for (int i = 0; i < GlobalDefine::popEffectPoolSize; ++i) {
        engine::Node& n = effectBoxNode.AddChild("BubblePopEffect_" + std::to_string(i));
        engine::Node& p5 = n.AddChild("Particle_5");
        p5.particles.emplace();
        engine::Node& p6 = n.AddChild("Particle_6");
        p6.particles.emplace();
        bubblePopEffectParticle[0].push_back(&p5);
        bubblePopEffectParticle[1].push_back(&p6);
        bubblePopEffectPool.push_back(std::make_unique<PopEffect>(n, p5, p6));
        n.SetActive(false);
    }
    for (int i = 0; i < GlobalDefine::themedPopEffectPoolSize; ++i) {
        MakeEffect(effectBoxNode, "BS3_PopEffect", kThemedVariants, false, kThemedEffectLifetime,
                   BS3_popEffectPool);
    }
    for (int i = 0; i < GlobalDefine::flyingEffectPoolSize; ++i) {
        // The sprites are left out when a resource manager is present and has picture building
        // turned off; the particles are made either way.
        MakeEffect(effectBoxNode, "BS3_ExpandEffect", kFlyingVariants,
                   resourceManager == nullptr || resourceManager->buildPictures,
                   kFlyingEffectLifetime, BS3_expandEffectPool);
    }
    for (int i = 0; i < GlobalDefine::dropBubblePoolSize; ++i) {
        engine::Node& n = effectBoxNode.AddChild("DropBubble_" + std::to_string(i));
        dropBubblePool.push_back(
            std::make_unique<DropBubbleControl>(n, *resourceManager, *gameManager, *this));
        n.SetActive(false);
    }
    // Listing waits until the pools are full, because ListPool sizes each busy list from the final
    // pool size and hands out final indices.
    if (gameManager != nullptr) {
        ListPool(gameManager->plusScorePool, gameManager->plusScoreBusy);
        ListPool(gameManager->collectBubblePool, gameManager->collectBubbleBusy);
    }
    ListPool(bubblePopEffectPool, popEffectBusy);
    ListPool(BS3_popEffectPool, themedEffectBusy);
    ListPool(BS3_expandEffectPool, flyingEffectBusy);
    ListPool(dropBubblePool, dropBubbleBusy);
    // This capacity also serves as the limit: StartBounce turns a bounce away once the list is
    // full, so the vector does not reallocate during play.
    bounces_.reserve(kBounceCapacity);
    // A flight uses a flying effect, so the pool size bounds how many can be under way.
    strikeFlights.Reserve(BS3_expandEffectPool.size());
}

void CellManager::ReserveWorkLists(std::size_t cellCount) {
    // Reserving does not shrink a vector, so a call for a smaller grid keeps the room made for a
    // larger one.
    colorPopCellPool.Reserve(cellCount);
    if (fillStack.capacity() < cellCount) {
        fillStack.reserve(cellCount);
    }
    strikeTargetCells.reserve(cellCount);
    strikeSelectedCells.reserve(cellCount);
    if (webFillStack.capacity() < cellCount) {
        webFillStack.reserve(cellCount);
    }
    // A web group may take in every cell of the grid.
    if (gameManager != nullptr) {
        for (std::vector<CellControl*>& group : gameManager->webCellControlPool) {
            if (group.capacity() < cellCount) {
                group.reserve(cellCount);
            }
        }
    }
}

DropBubbleControl* CellManager::FreeDropBubble() {
    return dropBubbleBusy.FirstFree(dropBubblePool);
}
PopEffect* CellManager::FreePopEffect() {
    return popEffectBusy.FirstFree(bubblePopEffectPool);
}
EffectManager* CellManager::FreeThemedEffect() {
    return themedEffectBusy.FirstFree(BS3_popEffectPool);
}
EffectManager* CellManager::FreeFlyingEffect() {
    return flyingEffectBusy.FirstFree(BS3_expandEffectPool);
}

void CellManager::ResetCollection() {
    // The rings and the marks in the cells are cleared together; a mark left behind would make a
    // cell look collected while no ring holds it. The other grid's cells keep their marks.
    colorPopCellPool.Clear();
    for (const auto& cell : *cellControlPool) {
        cell->colorPopAdded = false;
        cell->secondBubblePop = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Pop sequence: one ring every 0.04 s of game time

void CellManager::ColorPop() {
    // All sequence state is reset here, so a call during a running sequence starts again from ring
    // 0 and discards the hits counted so far.
    popRunning_ = true;
    popRing_ = 0;
    popHitCount_ = 0;
    popHasTarget_ = false;
    // Whether the group touches the hit target is settled before any cell pops, since Pop may
    // change the special numbers this scan reads.
    for (const CellControl* c : colorPopCellPool.All()) {
        if (c->specialBubbleNumber[0] == S::kHitTarget) {
            popHasTarget_ = true;
            break;
        }
    }
    // The first ring waits out the delay too; nothing pops inside this call.
    BeginPopWait();
}

void CellManager::StopColorPop() {
    // Stopping this way skips EndColorPop: counted hits are not taken off and NextTurn is not
    // called, so the caller must carry the turn on.
    popRunning_ = false;
}

void CellManager::BeginPopWait() {
    popWait_.Begin(gameTime);
}

void CellManager::StepColorPop(const engine::Time& time) {
    // At most one ring pops per call, however long the frame was. With two filled rings the
    // sequence takes three waits: ring 0, ring 1, then the empty ring 2 that ends it. The next
    // turn therefore starts one delay after the last pop.
    if (!popRunning_ || !popWait_.Step(time, GlobalDefine::colorPopDelay)) {
        return;
    }
    // The first empty ring means the end, so the rings must be filled without gaps; anything
    // behind a gap would not pop.
    const std::span<CellControl* const> ring = colorPopCellPool.Ring(popRing_);
    if (ring.empty()) {
        EndColorPop();
        return;
    }
    ++popRing_;
    gameManager->VibrationLight();
    bool chain = false;
    bool ice = false;
    // One sound is chosen for the whole ring, by the first chain or ice cell in ring order. This
    // has to run before the pops, which may clear the overlay being tested.
    for (const CellControl* c : ring) {
        if (S::IsChainFamily(c->specialBubbleNumber[1])) {
            chain = true;
            break;
        }
        if (c->specialBubbleNumber[1] == S::kIce) {
            ice = true;
            break;
        }
    }
    if (audioManager != nullptr) {
        if (chain) {
            audioManager->ChainSoundPlay();
        } else if (ice) {
            audioManager->IceSoundPlay();
        } else {
            audioManager->PopSoundPlay();
        }
    }
    for (CellControl* c : ring) {
        c->Pop();
        // The base special is read after Pop, so what Pop leaves in the cell decides whether it
        // counts. Without a target in the group, nothing is counted.
        if (popHasTarget_ && c->specialBubbleNumber[0] != S::kHitTarget) {
            ++popHitCount_;
        }
    }
    BeginPopWait();
}

void CellManager::EndColorPop() {
    // The flag is cleared before the calls below, so a sequence started from inside one of them
    // would not be switched off again on return.
    popRunning_ = false;
    // The count stops at zero: 3 left and 5 hits give 0, not -2. It is updated before NextTurn
    // because the clear check reads it.
    gameManager->m_nLeftHitCount = std::max(0, gameManager->m_nLeftHitCount - popHitCount_);
    gameManager->UpdateTargetHPState();
    if (popHitCount_ > 0) {
        gameManager->BossHit();
    }
    gameManager->NextTurn(false);
}

// ---------------------------------------------------------------------------------------------
// Colour census

void CellManager::MatchAbleCheck() {
    if (gameManager != nullptr && gameManager->showLog) {
        ORB_LOG(std::to_string(topCellIndex) + " to " + std::to_string(bottomCellIndex));
    }
    if (bubbleShooter == nullptr) {
        return;
    }
    // This is the shooter's own list, taken by reference. It is emptied, refilled by the cells and
    // then put to use by ColorSet, so that call must stay last.
    std::vector<int>& colors = bubbleShooter->BubbleOnColorNumberPool();
    colors.clear();
    // Both end indices are included. They come from the camera's last settling, and the bounds
    // guard against a range that no longer fits the grid.
    for (int i = std::max(0, topCellIndex); i <= bottomCellIndex && i < CellCount(); ++i) {
        const CellControl* c = Cell(i);
        if (c->BubbleOn) {
            c->MatchAbleCheck(colors);
        }
    }
    bubbleShooter->ColorSet();
}

// ---------------------------------------------------------------------------------------------
// Floating check

void CellManager::UnconnectedCellCheck() {
    // Marks from the previous check must go first, or a bubble that has lost its support would
    // still count as held.
    for (const auto& cell : *cellControlPool) {
        cell->connected = false;
        cell->cloudConnected = false;
    }
    // The top row is the first GridWidth cells; the minimum covers a grid with fewer cells than
    // one row.
    const int top = std::min(GridWidth(), CellCount());
    for (int i = 0; i < top; ++i) {
        CellControl* c = Cell(i);
        // A top cell already reached from a neighbour is skipped, so its group is not walked
        // twice.
        if (c->BubbleOn && !c->connected) {
            c->ConnectedCheck();
        }
    }
    for (CellControl* c : gameManager->cloudCellControlPool) {
        // The pool may hold null entries or cells that are no longer clouds, so each entry is
        // tested before it is allowed to hold others up.
        if (c != nullptr && c->BubbleOn && c->specialBubbleNumber[0] == S::kCloud) {
            c->CloudConnectedCheck();
        }
    }
    int drops = 0;
    // Dropping starts after all marking is finished, because a cell counts as loose only when both
    // walks have missed it.
    for (const auto& cell : *cellControlPool) {
        if (!cell->BubbleOn || cell->connected || cell->cloudConnected) {
            continue;
        }
        // The colours are copied before Drop, which may clear them, so the mission counts the
        // bubble as it hung.
        const int color0 = cell->colorNumber[0];
        const int color1 = cell->colorNumber[1];
        cell->Drop();
        gameManager->CountBubbleDailyMission(EDailyMission::BUBBLE_DROP, color0, color1);
        ++drops;
    }

    using AchievementTable::Measure;
    // Reached gives a negative number when there is nothing to report.
    if (const int a = AchievementTable::Reached(Measure::ShotDrops, drops); a >= 0) {
        gameManager->ReportAchievement(a);
    }

    // Without a store the total is just this check's drops; with one, it is the saved sum plus
    // these.
    int total = drops;
    if (engine::PreferenceStore* store = gameManager->preferenceStore) {
        total = store->Get(PrefKeys::kTotalDrop) + drops;
        store->Set(PrefKeys::kTotalDrop, total);
    }
    if (const int a = AchievementTable::Reached(Measure::TotalDrops, total); a >= 0) {
        gameManager->ReportAchievement(a);
    }

    // The run counts consecutive checks that dropped something, not bubbles: drops of 2, 5, 0 and
    // 4 leave it at 1, 2, 0 and 1.
    if (drops > 0) {
        ++comboDrop;
        if (const int a = AchievementTable::Reached(Measure::DropRun, comboDrop); a >= 0) {
            gameManager->ReportAchievement(a);
        }
    } else {
        comboDrop = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Frame

void CellManager::StartBounce(CellControl& cell, engine::Vec2 dir) {
    if (bounces_.size() >= bounces_.capacity() || cell.cellSpriteRendererTransform == nullptr) {
        return;  // a bounce is decoration; with no room it is skipped
    }
    const engine::Vec2 step = dir * GlobalDefine::bounceStep;
    // The first outward step is taken at once, which is why the frame counter starts at 1. Steps
    // are relative, so two bounces on one cell add up and still cancel out.
    cell.cellSpriteRendererTransform->localPosition += step;
    bounces_.push_back({&cell, step, 1, gameTime != nullptr ? gameTime->frameCount() : -1});
}

void CellManager::StepBounces() {
    for (std::size_t i = 0; i < bounces_.size();) {
        Bounce& b = bounces_[i];
        // A bounce that began in this frame has already moved, so it waits for the next one.
        if (gameTime != nullptr && b.started == gameTime->frameCount()) {
            ++i;
            continue;
        }
        engine::Node* holder = b.cell->cellSpriteRendererTransform;
        // The way out and the way back have equal length. If bounceFrames were 3, StartBounce and
        // two ticks would move out, three ticks would move back, and the counter would reach 6
        // with the sprite where it began.
        if (b.frame < GlobalDefine::bounceFrames) {
            holder->localPosition += b.step;
        } else {
            holder->localPosition -= b.step;
        }
        ++b.frame;
        if (b.frame >= 2 * GlobalDefine::bounceFrames) {
            // The last bounce fills the gap and the index stays put, so the moved entry is still
            // stepped in this pass. Order is free to change because bounces do not depend on each
            // other.
            bounces_[i] = bounces_.back();
            bounces_.pop_back();
        } else {
            ++i;
        }
    }
}

void CellManager::Tick(const engine::Time& time) {
    // This must come first: a ring popped below begins its next wait from gameTime, and a bounce
    // started during the frame records its frame number.
    gameTime = &time;
    StepColorPop(time);
    if (moveRunning_) {
        StepCellBoxMove();
    }
    StepBounces();
    const auto tick = [&time](auto& item) { item.Tick(time); };
    dropBubbleBusy.ForEachShown(dropBubblePool, tick);
    if (gameManager != nullptr) {
        gameManager->collectBubbleBusy.ForEachShown(gameManager->collectBubblePool, tick);
        gameManager->plusScoreBusy.ForEachShown(gameManager->plusScorePool, tick);
    }
    popEffectBusy.ForEachShown(bubblePopEffectPool, tick);
    themedEffectBusy.ForEachShown(BS3_popEffectPool, tick);
    flyingEffectBusy.ForEachShown(BS3_expandEffectPool, tick);
    // After the effects: a flight whose effect hid itself this frame lands before a new strike
    // can take that effect.
    strikeFlights.Tick(time);
}

}  // namespace orbalune
