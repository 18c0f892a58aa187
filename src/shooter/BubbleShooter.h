#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/FrameWait.h"
#include "board/IBoardShooter.h"
#include "common/CodeManager.h"
#include "engine/Runtime.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Color.h"
#include "engine/store/PrefKey.h"
#include "game/GlobalDefine.h"

namespace orbalune {

namespace engine {
class InputState;
class Node;
class PointerPanel;
}  // namespace engine

class BubbleControl;
class CellControl;
class CellManager;
class GameManager;
class IBoosterFrontEnd;
class ResourceManager;

// What the ray of one guide segment met.
struct GuideHit {
    engine::ColliderId collider = engine::kNoCollider;
    engine::Vec2 point;
    float distance = 0.0f;

    explicit operator bool() const { return collider != engine::kNoCollider; }
};

// The launcher at the bottom of the field: the aim and its guide line, the target cell, the shot
// and the colours of the current and the next bubble.
class BubbleShooter : public IBoardShooter {
public:
    ORB_LOG_CLASS(BubbleShooter);

    static constexpr int kShotPoolSize = 10;
    static constexpr int kDefaultSegmentCount = 4;
    static constexpr int kProbeSteps = 200;
    static constexpr float kProbeStartRadius = 0.2f;
    static constexpr float kProbeRadiusStep = 0.01f;

    BubbleShooter();
    ~BubbleShooter() override;
    BubbleShooter(const BubbleShooter&) = delete;
    BubbleShooter& operator=(const BubbleShooter&) = delete;
    BubbleShooter(BubbleShooter&&) = delete;
    BubbleShooter& operator=(BubbleShooter&&) = delete;

    // Makes the launcher's nodes under root and hooks the frame loop: the aim runs in the update
    // phase, the flying bubbles in the physics phase. Call once when the scene is made; the
    // runtime must outlive the launcher, which unhooks itself when destroyed.
    void Setup(engine::Runtime& runtime, engine::CollisionWorld& world, engine::Node& root);

    // ---- collaborators, found once at creation
    GameManager* gameManager = nullptr;
    CellManager* cellManager = nullptr;
    ResourceManager* resourceManager = nullptr;
    engine::Runtime* runtime = nullptr;
    engine::CollisionWorld* collisionWorld = nullptr;

    // ---- layers, fixed at start
    engine::LayerMask cellOnLayer;
    engine::LayerMask cellOffLayer;
    engine::LayerMask lineReflectWallLayer;
    engine::LayerMask cellLayer;
    // The walls the flying bubble rebounds off, at the guide walls' x.
    engine::LayerMask ballReflectWallLayer;

    // ---- aiming
    bool pointerDown = false;
    engine::Vec2 pointerAngle;
    engine::Vec2 shootAngle;
    // The pointer in world units on the camera plane, and whether it lies inside the window;
    // the play-area panel writes both before PointerDown and PointerUp and while the finger moves.
    engine::Vec2 pointerPosition;
    bool pointerInWindow = false;
    float cameraDepth = 10.0f;
    // Screen (pixels) to the world point on the camera plane; false for a position outside the
    // window. Set by the screen setup; without it screen positions are taken as world points.
    std::function<bool(engine::Vec2 screen, engine::Vec2& world)> screenToWorld;
    // Polled each frame while a finger is down, so the aim follows a moving finger.
    const engine::InputState* input = nullptr;
    // The keys or a pad hold the finger where they aim (the mouse's position is not followed);
    // a press of the mouse on the play area takes the aim back.
    bool keyAim = false;
    // Segment i starts at guideLineTransform[i]'s position and points along its direction.
    int guideSegmentCount = kDefaultSegmentCount;
    std::vector<engine::Node*> guideLineTransform;
    std::vector<engine::Vec2> guideStart;
    std::vector<engine::Vec2> guideDirection;
    std::vector<std::vector<engine::Node*>> circleDot;
    std::vector<std::vector<engine::Node*>> circleDotSpriteRenderer;
    std::vector<engine::Node*> guideLinebox;
    engine::Node* guideLineEnableBox = nullptr;
    bool guideLineOn = true;
    std::array<engine::Node*, 2> guideLineOnOffButton{};
    float dotDistance = 0.6f;
    float magnitudeAdjust = 1.0f;
    std::array<float, 3> guideLineScaleDefault{1.0f, 1.0f, 1.0f};
    std::array<float, 3> guideLineScaleSmall{0.5f, 0.5f, 0.5f};
    float adjustPortraitShooter = 5.4f;
    float adjustLandscapeShooter = 8.2f;
    float adjustLandscapeCamera = 0.0f;
    engine::Node* targetOutline = nullptr;
    std::array<engine::Node*, 4> specialBubbleTutorial{};
    // The launcher; segment 0 starts at its position.
    engine::Node* bubbleShooterTransform = nullptr;
    // Where collected bubbles fly to.
    engine::Node* bubbleCollecterTransfrom = nullptr;
    // Launcher scale for the screen shape (set by the screen setup).
    float shooterScale = 1.0f;
    // The next bubble is shown this much smaller than the current one.
    static constexpr float kNextBubbleScale = 0.72f;

    // ---- target and shot
    CellControl* targetCellControl = nullptr;
    bool shootTargetSet = false;
    engine::Vec2 lastGuideVector;
    bool shootAble = false;
    bool isShooting = false;
    // World units per second. The flight is swept, so any speed lands where the guide says.
    float shootSpeed = 36.0f;
    int shootCount = 0;
    int leftBubbleCount = 0;
    int maxBubbleCount = 0;
    int shootBubbleColor = -1;
    std::vector<std::unique_ptr<BubbleControl>> bubbleRighdbodyPool;
    engine::Node* shotBubbleBox = nullptr;
    engine::Node* leftBubbleCountLabel = nullptr;
    bool showLog = false;
    // Where the last successful search met its bubble: the segment and the point on it.
    int targetSegmentIndex = -1;
    engine::Vec2 targetHitPoint;
    engine::Vec2 targetHitCentre;
    float targetHitRadius = 0.5f;

    // ---- colours
    std::array<int, 2> bubbleColorNum{-1, -1};
    std::array<engine::Node*, 2> bubbleSprite{};
    std::array<engine::Node*, 2> bubbleSpriteTransform{};
    std::array<engine::Node*, 2> bubbleSpriteAnimator{};
    std::vector<int> levelBubbleColorNum;
    std::vector<int> bubbleOnColorNumberPool;
    bool bubbleColorChanging = false;
    bool specialBubbleShooted = false;
    bool colorDoesNotMatch = false;
    // The swap animation's trigger state: "Idle" at rest, "Rotate" while swapping.
    std::string animator = "Idle";
    // Length of the swap animation; ChangeFinish runs when it ends.
    float bubbleChangeTime = 0.2f;
    std::string startColorBuilder;
    std::vector<engine::Node*> shooterEffectParticle;

    // ---- boosters (0 bomb, 1 rainbow, 2 lightning, 3 laser)
    static constexpr int kBoosterCount = 4;
    static constexpr float kBombRadius = 1.8f;
    static constexpr float kBoomEffectTime = 0.6f;
    static constexpr float kLazerEffectTime = 0.4f;
    // The stock screen, the buy window and the analytics hub; may be null (rigs, the editor).
    IBoosterFrontEnd* boosterFrontEnd = nullptr;
    int specialBubbleNumber = -1;
    // Stock per booster, as stored; only SpecialBubbleCountControl changes it.
    std::array<int, kBoosterCount> specialBubbleCount{1, 1, 1, 1};
    // The stock on each booster button: the number, or "+" when none is left.
    std::array<engine::Node*, kBoosterCount> specialBubbleLabel{};
    // Cells of the area of a ready bomb, lightning or laser, filled by the preview.
    std::vector<CellControl*> cellArray;
    engine::Vec2 electricBoxSize{30.0f, 0.5f};
    engine::Vec2 laserSize{1.0f, 500.0f};
    float fireBallDisableDelay = 0.5f;
    engine::Node* laser = nullptr;
    engine::Node* laserEffect = nullptr;
    // The explosion of a bomb landing and the flash of a lightning landing.
    engine::Node* boomEffect = nullptr;
    engine::Node* lazerEffect = nullptr;
    // Shown while no booster is ready; the cancel button while one is.
    engine::Node* specialBubblePanel = nullptr;
    engine::Node* specialBubbleCancelButton = nullptr;
    engine::Node* bubbleChangeButton = nullptr;
    // The launcher's rotating part, hidden with the next picture while a booster is ready.
    engine::Node* shooterRotatePart = nullptr;
    // The ring the next bubble sits in.
    engine::Node* nextRing = nullptr;
    // The boss and the treasure outlines, lit while the aimed shot would hit the target.
    std::array<engine::Node*, 2> hitTargetOutline{};

    // ---- aiming
    void PointerDown();
    void PointerUp();
    // The pointer moved (or stayed) on the play area.
    void SetPointer(engine::Vec2 worldPosition, bool insideWindow);
    // The same from a screen position, through screenToWorld.
    void SetScreenPointer(engine::Vec2 screenPosition);
    // Connects the play area: its presses and releases reach PointerDown and PointerUp with
    // their screen positions.
    void BindPlayArea(engine::PointerPanel& panel);
    void DrawGuideLine();
    void Initialize();
    void CreateBubbleShooterEffect();
    void CreateGuideLineDot();
    void GuideLineOnOff();
    // Per frame: the aim while a finger is down.
    void Update();
    // Per frame: the flying bubbles.
    void FixedUpdate(float deltaTime);

    // ---- target and shot
    void TargetCellControlSet();
    void SetTargetCellNull(bool showLogLocal);
    void ShootBubble();
    void ShootAbleTrue() override;
    void ShootAbleFalse() { shootAble = false; }
    void ShootingTrue() { isShooting = true; }
    void ShootingFalse() { isShooting = false; }
    // ---- boosters
    // Reads the four stocks and shows them; the launcher's start (Initialize) runs it.
    void SpecialBubbleCountInit();
    // The booster buttons: readies booster num, or opens its buy window when none can be used.
    void SpecialBubbleReady(int num);
    void SpecialBubbleCancel();
    // The only writer of the stocks: adds to booster i's stock, shows and stores it.
    void SpecialBubbleCountControl(int bubbleIndex, int addCount);
    // Every frame of aiming: the cells a ready booster would hit, and the target outlines.
    void SpecialBubblePopPreview();
    // Whether booster num may be fired now for free or from its stock.
    [[nodiscard]] bool SpecialBubbleUsable(int num) const;
    [[nodiscard]] bool LaserWaiting() const { return laserWaiting_; }
    // The flying bubble, or null when none flies.
    [[nodiscard]] BubbleControl* FlyingBubble() const;
    // Sizes that follow the screen: launcher scale max(camera size / 10.4, 1), the dot count
    // correction and the guide line's scale for the mission.
    void SetShooterScale(float defaultCameraSize, EMission mission);
    // Launcher position (segment 0's start).
    [[nodiscard]] engine::Vec2 ShooterPosition() const;
    // Whether the game's clock runs at normal speed (a paused game refuses shots).
    [[nodiscard]] bool TimeRunsNormally() const;

    // ---- colours
    void ShootReady() override;
    void ColorSet() override;
    int GetRandomBubbleColor(int exceptColor);
    void BubbleChange();
    void BubbleChangeStart();
    void ChangeFinish();
    void SetIdle();
    void PrintStartColor();
    [[nodiscard]] std::string GetShotBubbleColors() const;
    static std::string ConvertColorNumToName(int colorNum);

    // ---- what the board reads and asks
    [[nodiscard]] int ShotSpecialNumber() const override { return specialBubbleNumber; }
    void SetShotSpecialNumber(int number) override { specialBubbleNumber = number; }
    [[nodiscard]] int ShotColorNumber() const override { return bubbleColorNum[0]; }
    [[nodiscard]] engine::Vec2 LastGuideVector() const override { return lastGuideVector; }
    std::vector<int>& BubbleOnColorNumberPool() override { return bubbleOnColorNumberPool; }
    [[nodiscard]] engine::Vec2 CollectorPosition() const override;
    void SetShootAble(bool value) override { shootAble = value; }
    void SetIsShooting(bool value) override { isShooting = value; }
    void AttachLauncherToCamera(bool hitTargetLevel) override;
    void SpecialBubblePop(CellControl& cell, int number) override;
    void RestartLightningEffect(engine::Vec2 at) override;

    // The cell whose body a collider is, or null.
    [[nodiscard]] CellControl* CellOfCollider(engine::ColliderId id) const;
    // Casts segment i's ray (start moved 0.001 along it, 1000 units) against a mask.
    [[nodiscard]] GuideHit CastSegment(int i, engine::LayerMask mask) const;
    [[nodiscard]] engine::Vec2 SegmentStart(int i) const;
    // Dots of segment i shown now.
    [[nodiscard]] int ShownDotCount(int segment) const;

private:
    [[nodiscard]] bool PoolHas(int color) const;
    int RandomIndex(int count);
    [[nodiscard]] bool BoardScrolling() const;
    [[nodiscard]] bool CanAim() const;
    [[nodiscard]] bool PointerGuard() const;
    void SetSegment(int i, engine::Vec2 position);
    void PlanLaunchedFlight();
    void GrowNextPicture();
    engine::Sequence SwapAnimation();
    void ShowDots(int segment, int count);
    void ClearCellArray();
    bool ProbeTarget(int segment, const GuideHit& hit);
    void ResetComboIfNothingPopped();
    void RefreshBubblePictures();
    void RepaintAfterColorSet();
    void SetCurrentBubbleShown(bool shown);
    // The next bubble with its ring, and the aim arrow: hidden together while a booster waits.
    void SetNextShown(bool shown);
    void StartSwapAnimation();
    [[nodiscard]] std::string PictureOf(int color) const;
    [[nodiscard]] std::string BoosterPicture(int booster) const;
    [[nodiscard]] engine::Color ColorOf(int color) const;
    // Booster work (BubbleShooterBooster*.cpp).
    void CreateBoosterEffects(engine::Node& root, engine::Node& launcher);
    void StepBoosterEffects();
    void ReserveBoosterBuffers();
    void SpecialBubbleShotBookkeeping();
    void PayForBooster(int num);
    void CountBoosterUse(int num) const;
    void LaserShot();
    void StepLaserWait();
    void SetBoosterPanel(bool boosterReady, bool cancelShown) const;
    void HideBoosterHints();
    void HideBoosterOutlines();
    void CollectArea(engine::Vec2 centre, engine::Vec2 boxSize, float angle, float radius,
                     engine::LayerMask mask);
    void CollectLaserLine();
    void PreviewHitTargetOutline(bool previewing);
    [[nodiscard]] bool WouldHitTargetWithColor() const;
    [[nodiscard]] bool BoosterTutorialRuns(int num) const;
    void AreaPop(CellControl& cell);
    void RainbowPop(CellControl& cell) const;
    void AddItemUseMission(int booster) const;

    engine::Node* root_ = nullptr;
    engine::Node* guideLineHolder_ = nullptr;
    // Scratch for the probe's overlap query, sized once.
    std::vector<engine::ColliderId> overlapScratch_;
    std::vector<int> dotShown_;
    BubbleControl* launched_ = nullptr;
    engine::FrameCallbackHandle updateHandle_;
    engine::FrameCallbackHandle physicsHandle_;
    engine::SequenceHandle swapHandle_;
    // Scale of the next picture while it appears (1 at rest).
    float nextAppear_ = 1.0f;
    // Booster scratch, sized to the largest grid once: area queries, the pop list and the cells
    // the preview outlined (hidden again next frame without a walk over the grid).
    std::vector<engine::ColliderId> boosterScratch_;
    std::vector<CellControl*> boosterPopList_;
    std::vector<CellControl*> outlinedCells_;
    // Stock keys, built once so a shot does not build their names.
    std::array<engine::NumberedPrefKey<std::int32_t>, kBoosterCount> countKeys_;
    std::array<engine::NumberedPrefKey<std::int32_t>, kBoosterCount> tutorialKeys_;
    // Seconds the bomb's and the lightning's effects still show.
    float boomLeft_ = 0.0f;
    float lazerLeft_ = 0.0f;
    // The wait after a laser shot before the turn goes on.
    bool laserWaiting_ = false;
    FrameWait laserWait_;
};

}  // namespace orbalune
