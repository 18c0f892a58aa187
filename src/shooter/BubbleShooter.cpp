// The launcher's set-up, its pools and the aim: pointer direction, guide segments and dots.

#include "shooter/BubbleShooter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "board/ResourceManager.h"
#include "engine/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/scene/Node.h"
#include "engine/scene/PointerPanel.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleControl.h"
#include "shooter/GuideGeometry.h"

namespace orbalune {

namespace {

constexpr std::string_view kShotBubbleLayer = "ShotBubble";
constexpr std::string_view kCeilingLayer = "Ceiling";

// The returned reference is kept by callers as a plain pointer, so the node has to stay in the
// tree as long as they use it.
engine::Node& AddSprite(engine::Node& parent, const std::string& name, const char* picture,
                        int order) {
    engine::Node& node = parent.AddChild(name);
    node.sprite.emplace();
    node.sprite->pictureKey = picture;
    node.sprite->sortingOrder = order;
    return node;
}

}  // namespace

BubbleShooter::BubbleShooter() = default;

BubbleShooter::~BubbleShooter() {
    // The frame callbacks capture this, so they must be gone before the members are. Without a
    // Setup there is no runtime and nothing to unhook.
    if (runtime != nullptr) {
        runtime->Unregister(updateHandle_);
        runtime->Unregister(physicsHandle_);
        runtime->sequences().StopAll(this);
    }
}

void BubbleShooter::Setup(engine::Runtime& runtimeIn, engine::CollisionWorld& world,
                          engine::Node& root) {
    runtime = &runtimeIn;
    collisionWorld = &world;
    root_ = &root;

    // Two of these masks drive the guide: lineReflectWallLayer sees just the walls and gives the
    // bounce points, while cellLayer also stops at bubbles and the ceiling and gives the length of
    // the dotted line.
    cellOnLayer = engine::LayerMask::GetMask({"CellOn"});
    cellOffLayer = engine::LayerMask::GetMask({"CellOff"});
    lineReflectWallLayer = engine::LayerMask::GetMask({"LineReflectWall"});
    ballReflectWallLayer = engine::LayerMask::GetMask({"BallReflectWall"});
    // The ceiling above row 0 is on its own layer so the board's area queries never see it; the
    // guide must meet it, or a gap in the top row could never be aimed at.
    cellLayer = engine::LayerMask::GetMask({"CellOn", "LineReflectWall", kCeilingLayer});

    engine::Node& launcher = root.AddChild("BubbleShooter");
    launcher.localPosition = {0.0f, -8.0f};
    bubbleShooterTransform = &launcher;
    bubbleCollecterTransfrom = &launcher.AddChild("BubbleCollecter");
    // Current bubble on the launcher's ring, the next one smaller in its own ring beside it.
    const std::array<engine::Vec2, 2> slots{engine::Vec2{0.0f, 0.0f}, engine::Vec2{-1.3f, -0.6f}};
    const std::array<float, 2> slotScales{1.0f, kNextBubbleScale};
    AddSprite(launcher, "LauncherBase", "launcher", 16);
    nextRing = &AddSprite(launcher, "NextRing", "next_ring", 19);
    nextRing->localPosition = slots[1];
    shooterRotatePart = &launcher.AddChild("RotatePart");
    engine::Node& arrow = AddSprite(*shooterRotatePart, "AimArrow", "aim_arrow", 17);
    arrow.localPosition = {0.0f, 0.62f};
    arrow.localScale = {0.5f, 0.5f};
    // Slot 0 is the current bubble and slot 1 the next. The holder carries the slot's place and
    // scale, and its child the picture, so either can be changed without disturbing the other.
    for (std::size_t i = 0; i < 2; ++i) {
        engine::Node& holder = launcher.AddChild("BubbleSprite_" + std::to_string(i));
        holder.localPosition = slots[i];
        holder.localScale = {slotScales[i], slotScales[i]};
        engine::Node& picture = holder.AddChild("Picture");
        picture.sprite.emplace();
        picture.sprite->sortingOrder = 20;
        // The colour-blind setting is read here, so resourceManager has to be assigned before
        // Setup for the marks to follow it.
        AddMark(picture, resourceManager != nullptr && resourceManager->blindMarks);
        bubbleSpriteTransform[i] = &holder;
        bubbleSprite[i] = &picture;
        bubbleSpriteAnimator[i] = &holder;
    }

    engine::Node& guide = root.AddChild("GuideLine");
    guideLineEnableBox = &guide;
    guideLineHolder_ = &guide;
    guide.SetActive(false);
    // At least two segments, the straight line and one bounce. The raised value is written back
    // because the drawing loops run to guideSegmentCount and index these vectors without a check.
    const int segments = std::max(guideSegmentCount, 2);
    guideSegmentCount = segments;
    guideLineTransform.clear();
    guideLinebox.clear();
    guideStart.assign(static_cast<std::size_t>(segments), ShooterPosition());
    guideDirection.assign(static_cast<std::size_t>(segments), engine::Vec2{0.0f, 1.0f});
    for (int i = 0; i < segments; ++i) {
        engine::Node& segment = guide.AddChild("Guide_" + std::to_string(i));
        engine::Node& box = segment.AddChild("GuideLineBox");
        box.SetActive(false);
        guideLineTransform.push_back(&segment);
        guideLinebox.push_back(&box);
    }
    // The dot lists stay empty until CreateGuideLineDot fills them; ShowDots then clamps to zero
    // and shows nothing.
    circleDot.assign(static_cast<std::size_t>(segments), {});
    circleDotSpriteRenderer.assign(static_cast<std::size_t>(segments), {});
    dotShown_.assign(static_cast<std::size_t>(segments), 0);

    engine::Node& outline = root.AddChild("TargetOutline");
    outline.sprite.emplace();
    outline.sprite->pictureKey = "outline";
    outline.sprite->sortingOrder = 15;
    outline.SetActive(false);
    targetOutline = &outline;

    shotBubbleBox = &root.AddChild("ShotBubbles");
    CreateBoosterEffects(root, launcher);

    updateHandle_ =
        runtime->Register(engine::FramePhase::Update, [this](const engine::Time&) { Update(); });
    physicsHandle_ = runtime->Register(
        engine::FramePhase::Physics, [this](const engine::Time& t) { FixedUpdate(t.deltaTime()); });
}

void BubbleShooter::CreateBubbleShooterEffect() {
    // The pool is filled once and needs the box made by Setup. A repeated call keeps the bubbles
    // but rebuilds the guide dots, so a changed grid width takes effect.
    if (bubbleRighdbodyPool.empty() && shotBubbleBox != nullptr) {
        const int layer = engine::LayerMask::NameToLayer(kShotBubbleLayer);
        bubbleRighdbodyPool.reserve(kShotPoolSize);
        for (int i = 0; i < kShotPoolSize; ++i) {
            auto bubble = std::make_unique<BubbleControl>();
            const std::string name = "ShotBubble_" + std::to_string(i);
            engine::Node& node = shotBubbleBox->AddChild(name);
            node.sprite.emplace();
            node.sprite->sortingOrder = 18;
            // The flying bubble shows its colour-blind mark like the one it left.
            AddMark(node, resourceManager != nullptr && resourceManager->blindMarks);
            bubble->node = &node;
            bubble->bubbleSpriteRenderer = &node;
            bubble->bubbleShooter = this;
            bubble->collisionWorld = collisionWorld;
            if (collisionWorld != nullptr) {
                engine::ColliderInfo info;
                // A negative layer number, for a name that is not found, falls back to layer 0.
                info.layer = std::max(layer, 0);
                info.tag = "ShotBubble";
                info.name = name;
                // The user value is the index in the pool, while for a cell's collider it is used
                // as the cell number; CellOfCollider has to tell the two apart.
                info.userValue = i;
                info.isTrigger = true;
                bubble->circleCollider2D =
                    collisionWorld->AddCircle(ShooterPosition(), bubble->bodyRadius, info);
                // Bubbles wait in the pool with their body switched off; Launch enables it and
                // Deactivate switches it off again.
                collisionWorld->SetEnabled(bubble->circleCollider2D, false);
            }
            node.SetActive(false);
            bubbleRighdbodyPool.push_back(std::move(bubble));
        }
    }
    overlapScratch_.resize(64);
    ReserveBoosterBuffers();
    CreateGuideLineDot();
}

void BubbleShooter::CreateGuideLineDot() {
    dotDistance = GuideGeometry::DotDistanceFor(
        gameManager != nullptr ? gameManager->gridSizeX : GlobalDefine::gridDefaultX);
    for (std::size_t i = 0; i < guideLinebox.size(); ++i) {
        engine::Node& box = *guideLinebox[i];
        // The old dots are destroyed together with the lists that point to them, so no list keeps
        // a pointer to a dead node.
        box.DestroyAllChildren();
        circleDot[i].clear();
        circleDotSpriteRenderer[i].clear();
        for (int j = 1; j <= GuideGeometry::kDotsPerSegment; ++j) {
            engine::Node& dot = box.AddChild("Dot_" + std::to_string(j));
            // Counting from 1 keeps the launcher or bounce point itself free: with a distance of
            // 0.6 the dots sit at 0.6, 1.2, 1.8 and so on. They lie along local y, which
            // SetSegment turns into the segment's direction.
            dot.localPosition = {0.0f, dotDistance * static_cast<float>(j)};
            dot.sprite.emplace();
            dot.sprite->pictureKey = "guide_dot";
            dot.sprite->sortingOrder = 10;
            dot.SetActive(false);
            circleDot[i].push_back(&dot);
            circleDotSpriteRenderer[i].push_back(&dot);
        }
        // Matches the dots just made, which are all hidden. ShowDots trusts this number and would
        // otherwise skip dots that need showing.
        dotShown_[i] = 0;
    }
}

engine::Vec2 BubbleShooter::ShooterPosition() const {
    return bubbleShooterTransform != nullptr ? bubbleShooterTransform->WorldPosition()
                                             : engine::Vec2{};
}

engine::Vec2 BubbleShooter::CollectorPosition() const {
    return bubbleCollecterTransfrom != nullptr ? bubbleCollecterTransfrom->WorldPosition()
                                               : ShooterPosition();
}

void BubbleShooter::AttachLauncherToCamera(bool hitTargetLevel) {
    if (bubbleShooterTransform == nullptr || cellManager == nullptr ||
        cellManager->cameraTransform == nullptr) {
        return;
    }
    engine::Node* camera = cellManager->cameraTransform;
    // A repeated call finds the launcher already under the camera and adjusts just its height.
    if (bubbleShooterTransform->parent() != camera) {
        bubbleShooterTransform->SetParent(*camera, true);
    }
    // The launcher's rest under the camera centre on the wide board, clear of the booster row.
    constexpr float kWideBoardHeight = -5.478516f;
    float& y = bubbleShooterTransform->localPosition.y;
    if (hitTargetLevel) {
        // The height grows with the launcher: a scale of 1.25 gives about -6.85.
        y = shooterScale * kWideBoardHeight;
    } else if (gameManager != nullptr && gameManager->gridSizeX > GlobalDefine::gridDefaultX) {
        // A wide normal board has the same camera: the launcher rests no lower than there.
        y = std::max(y, shooterScale * kWideBoardHeight);
    }
}

void BubbleShooter::SetShooterScale(float defaultCameraSize, EMission mission) {
    // A camera size of 13 gives 1.25; sizes up to 10.4 give 1, so the launcher never shrinks.
    const float m = std::max(defaultCameraSize / 10.4f, 1.0f);
    shooterScale = m;
    if (bubbleShooterTransform != nullptr) {
        bubbleShooterTransform->localScale = {m, m};
    }
    const bool hitTarget = mission == EMission::BOSS || mission == EMission::TREASURE;
    // Dividing by the scale makes up for the guide line being drawn m times larger, which spreads
    // the dots. At m = 1.25 this is 0.8, or 1.4 on boss and treasure missions.
    magnitudeAdjust = (hitTarget ? 1.75f : 1.0f) / m;
    const std::array<float, 3>& scale = hitTarget ? guideLineScaleSmall : guideLineScaleDefault;
    // The guide line is drawn at the launcher's scale; the ring keeps the size of a cell.
    if (guideLineHolder_ != nullptr) {
        guideLineHolder_->localScale = {m * scale[0], m * scale[1]};
    }
}

bool BubbleShooter::TimeRunsNormally() const {
    // Compared exactly, so a slowed or sped-up clock counts as not normal, just like a stopped
    // one. Without a runtime time counts as normal.
    return runtime == nullptr || runtime->time().timeScale == 1.0f;
}

bool BubbleShooter::BoardScrolling() const {
    return cellManager != nullptr && cellManager->cellMove;
}

void BubbleShooter::SetPointer(engine::Vec2 worldPosition, bool insideWindow) {
    // A position that is not finite would spread through every angle and ray, so it is replaced by
    // the origin and treated as outside the window.
    const bool finite = std::isfinite(worldPosition.x) && std::isfinite(worldPosition.y);
    pointerPosition = finite ? worldPosition : engine::Vec2{};
    pointerInWindow = insideWindow && finite;
}

void BubbleShooter::SetScreenPointer(engine::Vec2 screenPosition) {
    if (!screenToWorld) {
        SetPointer(screenPosition, true);
        return;
    }
    engine::Vec2 world;
    const bool inside = screenToWorld(screenPosition, world);
    SetPointer(world, inside);
}

// The listeners hold this launcher, so the panel may raise these events only while it lives. Both
// store the pointer first, because PointerDown and PointerUp aim from the stored position.
void BubbleShooter::BindPlayArea(engine::PointerPanel& panel) {
    panel.onPointerDown.AddListener([this](const engine::PointerEvent& e) {
        keyAim = false;
        SetScreenPointer(e.position);
        PointerDown();
    });
    panel.onPointerUp.AddListener([this](const engine::PointerEvent& e) {
        SetScreenPointer(e.position);
        PointerUp();
    });
}

bool BubbleShooter::PointerGuard() const {
    // Without a game manager the guard fails, which is why code behind it may use gameManager once
    // the level is known.
    const bool inGame = gameManager != nullptr && gameManager->inGame;
    const bool nextTurning = gameManager != nullptr && gameManager->nextTurning;
    return inGame && !nextTurning && !BoardScrolling() && shootAble && !isShooting &&
           !bubbleColorChanging;
}

void BubbleShooter::PointerDown() {
    // Set before the guard, so a finger put down during a turn change is remembered and Update
    // takes up the aim while it stays down.
    pointerDown = true;
    if (!PointerGuard()) {
        SetShown(guideLineEnableBox, false);
        return;
    }
    DrawGuideLine();
    // The first levels' tutorial boxes go away with the first touch.
    const int level = gameManager != nullptr ? gameManager->level : 0;
    // Level 1 uses entry 0. A level of at least 1 also proves that gameManager is not null.
    if (level >= 1 && level <= static_cast<int>(gameManager->levelTutorialBoxShown.size())) {
        gameManager->levelTutorialBoxShown[static_cast<std::size_t>(level - 1)] = false;
    }
    if (level == 3 && gameManager->preferenceStore != nullptr) {
        gameManager->preferenceStore->Set(PrefKeys::kLevel2Tutorial, true);
    }
    for (engine::Node* hint : specialBubbleTutorial) {
        SetShown(hint, false);
    }
}

void BubbleShooter::PointerUp() {
    pointerDown = false;
    if (!PointerGuard()) {
        SetShown(guideLineEnableBox, false);
        return;
    }
    // Aims once more from the release position, so the target tested below belongs to where the
    // finger was lifted and not to the last frame.
    DrawGuideLine();
    if (targetCellControl == nullptr) {
        // Nowhere to land on this line: no shot, and the aim goes away with the finger.
        SetShown(guideLineEnableBox, false);
        SetShown(targetOutline, false);
        if (cellManager != nullptr && cellManager->audioManager != nullptr) {
            cellManager->audioManager->ErrorSoundPlay();
        }
        return;
    }
    // Cleared first, so a flight is planned only if this very call of ShootBubble launches a
    // bubble. The guide and target are brought up to date before the plan is made, and the pointer
    // is cleared again so that no later release can plan for an old bubble.
    launched_ = nullptr;
    ShootBubble();
    TargetCellControlSet();
    DrawGuideLine();
    if (launched_ != nullptr) {
        PlanLaunchedFlight();
        launched_ = nullptr;
    }
}

void BubbleShooter::Update() {
    // These steps run whether or not a finger is down, since pictures and effects have to finish
    // on their own.
    GrowNextPicture();
    StepLaserWait();
    StepBoosterEffects();
    // The pointer is read before the guide is drawn, so the line does not trail the finger by a
    // frame. Under key aim the stored position stays where the keys put it.
    if (input != nullptr && pointerDown && !keyAim) {
        SetScreenPointer(input->pointerPosition());
    }
    if (gameManager != nullptr && gameManager->inGame && pointerDown) {
        DrawGuideLine();
    }
}

void BubbleShooter::FixedUpdate(float deltaTime) {
    // Walks the pool by reference; a bubble that lands or is dropped in its Tick just turns
    // inactive and keeps its place.
    for (const auto& bubble : bubbleRighdbodyPool) {
        if (bubble->IsActive()) {
            bubble->Tick(deltaTime);
        }
    }
}

// Reads pointerAngle, which DrawGuideLine works out just before asking. While this is false the
// segments keep their last place and dots.
bool BubbleShooter::CanAim() const {
    const bool clear = gameManager != nullptr && gameManager->clear;
    return shootAble && !bubbleColorChanging && leftBubbleCount > 0 && !BoardScrolling() &&
           !clear && GuideGeometry::AboveLimit(pointerAngle);
}

void BubbleShooter::Initialize() {
    // The stocks are read first because DrawGuideLine ends in the booster preview.
    SpecialBubbleCountInit();
    DrawGuideLine();
}

// Works in two passes over the segments. The first follows the walls alone and places each segment
// where the one before it bounced; the second casts the placed segments against bubbles, walls and
// ceiling to find how many dots to show. The target search and the booster preview come last, as
// they need the finished segments.
void BubbleShooter::DrawGuideLine() {
    if (gameManager != nullptr && gameManager->nextTurning) {
        SetShown(guideLineEnableBox, false);
        return;
    }
    const engine::Vec2 launcher = ShooterPosition();
    pointerAngle = pointerInWindow
                       ? GuideGeometry::PointerAngle(pointerPosition, launcher, cameraDepth)
                       : engine::Vec2{};
    if (GuideGeometry::AboveLimit(pointerAngle)) {
        SetShown(guideLineEnableBox, shootAble);
    } else {
        SetShown(guideLineEnableBox, false);
        // A line below the limit aims at nothing, so cells gathered for a booster's area are
        // dropped with it.
        ClearCellArray();
    }

    if (CanAim()) {
        shootAngle = (pointerPosition - launcher).Normalized();
        const int n = guideSegmentCount;
        // All directions are set before the first segment is placed, because both SetSegment and
        // CastSegment read them.
        for (int i = 0; i < n; ++i) {
            guideDirection[static_cast<std::size_t>(i)] =
                GuideGeometry::SegmentDirection(shootAngle, i);
        }
        SetSegment(0, launcher);
        // Order matters here: segment i must be in place before its ray can tell where segment i +
        // 1 starts. The last segment has no successor, so its hit is not used.
        for (int i = 0; i < n; ++i) {
            const GuideHit hit = CastSegment(i, lineReflectWallLayer);
            if (hit && i < n - 1) {
                SetSegment(i + 1, hit.point);
            } else if (i < n - 1) {
                // No wall was met, so the next segment keeps its old start; the call still turns
                // its node to the new direction.
                SetSegment(i + 1, guideStart[static_cast<std::size_t>(i) + 1]);
            }
        }
        for (int i = 0; i < n; ++i) {
            const GuideHit hit = CastSegment(i, cellLayer);
            int count =
                hit ? GuideGeometry::DotCount(hit.distance, dotDistance, magnitudeAdjust) : 0;
            // With booster 3 ready the first segment shows its full row of dots, whatever the ray
            // met.
            if (i == 0 && specialBubbleNumber == 3) {
                count = GuideGeometry::kDotsPerSegment;
            }
            // With the guide line switched off the first bounce is merely hinted at: a count of 8
            // becomes 3, a count of 2 stays 2.
            if (i == 1 && !guideLineOn) {
                count = std::min(count, 3);
            }
            ShowDots(i, count);
        }
    }

    // Also runs when aiming is not possible, so target and preview are brought up to date in that
    // case too.
    TargetCellControlSet();
    SpecialBubblePopPreview();
}

void BubbleShooter::SetSegment(int i, engine::Vec2 position) {
    const auto index = static_cast<std::size_t>(i);
    // The start is kept here as well as in the node; the rays are cast from this copy. The
    // direction of segment i must already be set, since the rotation comes from it.
    guideStart[index] = position;
    engine::Node* node = guideLineTransform[index];
    node->SetWorldPosition(position);
    node->localRotation = GuideGeometry::UpRotationDegrees(guideDirection[index]);
    // The launcher's aim arrow turns with the first segment.
    if (i == 0 && shooterRotatePart != nullptr) {
        shooterRotatePart->localRotation = node->localRotation;
    }
}

engine::Vec2 BubbleShooter::SegmentStart(int i) const {
    return guideStart[static_cast<std::size_t>(i)];
}

GuideHit BubbleShooter::CastSegment(int i, engine::LayerMask mask) const {
    GuideHit out;
    if (collisionWorld == nullptr) {
        return out;
    }
    const engine::Vec2 dir = guideDirection[static_cast<std::size_t>(i)];
    // A bounced segment starts exactly on a wall. Moving the origin slightly along the ray keeps
    // it from meeting that same wall at once.
    const engine::Vec2 origin = SegmentStart(i) + dir * GuideGeometry::kRayStartOffset;
    const engine::RaycastHit hit =
        collisionWorld->Raycast(origin, dir, GuideGeometry::kRayLength, mask);
    if (hit) {
        out.collider = hit.collider;
        out.point = hit.point;
        out.distance = hit.distance;
    }
    return out;
}

void BubbleShooter::ShowDots(int segment, int count) {
    const auto index = static_cast<std::size_t>(segment);
    auto& dots = circleDot[index];
    const int shown = std::clamp(count, 0, static_cast<int>(dots.size()));
    // Only the dots whose state changes are touched.
    const int before = dotShown_[index];
    // The range covers the difference between the old and the new count: going from 5 to 8 shows
    // dots 5, 6 and 7, and going back from 8 to 5 hides the same three. Equal counts touch
    // nothing.
    for (int j = std::min(before, shown); j < std::max(before, shown); ++j) {
        SetShown(dots[static_cast<std::size_t>(j)], j < shown);
    }
    dotShown_[index] = shown;
}

int BubbleShooter::ShownDotCount(int segment) const {
    return dotShown_[static_cast<std::size_t>(segment)];
}

void BubbleShooter::ClearCellArray() {
    cellArray.clear();
}

void BubbleShooter::GuideLineOnOff() {
    guideLineOn = !guideLineOn;
    // The two buttons swap places: entry 0 is visible while the line is on, entry 1 while it is
    // off.
    SetShown(guideLineOnOffButton[0], guideLineOn);
    SetShown(guideLineOnOffButton[1], !guideLineOn);
}

BubbleControl* BubbleShooter::FlyingBubble() const {
    // Returns the first active bubble in pool order, which need not be the one launched last if
    // several fly.
    for (const auto& bubble : bubbleRighdbodyPool) {
        if (bubble->IsActive()) {
            return bubble.get();
        }
    }
    return nullptr;
}

CellControl* BubbleShooter::CellOfCollider(engine::ColliderId id) const {
    if (cellManager == nullptr || collisionWorld == nullptr || !collisionWorld->IsValid(id)) {
        return nullptr;
    }
    CellControl* cell = cellManager->Cell(collisionWorld->UserValue(id));
    // The user value alone proves nothing: shot bubble 3 carries a 3 as well and would find cell
    // 3. Comparing the cell's own collider with the id rules such strangers out.
    return cell != nullptr && cell->colliderId == id ? cell : nullptr;
}

std::string BubbleShooter::PictureOf(int color) const {
    // Without a resource manager the picture key is empty, so callers need no check of their own.
    return resourceManager != nullptr ? resourceManager->Ball(color) : std::string();
}

std::string BubbleShooter::BoosterPicture(int booster) const {
    return resourceManager != nullptr ? resourceManager->SpecialBall(booster) : std::string();
}

engine::Color BubbleShooter::ColorOf(int color) const {
    return resourceManager != nullptr ? resourceManager->ColorOf(color) : engine::Color::White();
}

}  // namespace orbalune
