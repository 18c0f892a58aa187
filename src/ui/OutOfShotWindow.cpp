// "out_of_shot": the continue offer when the shots have run out: more shots for coins (the
// price rises with each buy in the level) or for a video, or give up.

#include <algorithm>
#include <array>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/CoinNote.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {
constexpr std::array<int, 4> kExtraPrices = {8, 21, 32, 41};
// The boosters that come with the shots, in the order the offers add them: from the second
// offer a lightning, from the third a laser too, with the fourth a bomb as well.
constexpr std::array<const char*, 3> kBundlePictures = {"shot_lightning", "shot_laser",
                                                        "shot_bomb"};
constexpr float kBundleStep = 130.0f;
constexpr float kBuyBesideVideo = -208.0f;
// Wide enough for "Free!" in every language beside the icon.
constexpr engine::Vec2 kOfferSize{400.0f, 150.0f};
}  // namespace

void BuildOutOfShotWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "out_of_shot", {860, 820}, "Out of bubbles!", 39);
    engine::Node& panel = PanelOf(window);
    // The shots badge and, from the second offer on, the boosters that come with them, in a
    // row centred on the panel.
    engine::Node& shots =
        UiKit::PictureBox(panel, "ShotsIcon", "shots_badge", {0.5f, 0.5f}, {0, 200}, {150, 150});
    UiKit::Label(shots, "PlusLabel", "+5", {0, 0}, {150, 100}, 56, "number");
    std::array<engine::Node*, kBundlePictures.size()> bundle{};
    for (std::size_t i = 0; i < bundle.size(); ++i) {
        bundle[i] = &UiKit::PictureBox(panel, "Bundle_" + std::to_string(i), "booster_slot",
                                       {0.5f, 0.5f}, {0, 200}, {120, 120});
        UiKit::PictureBox(*bundle[i], "Picture", kBundlePictures[i], {0.5f, 0.5f}, {}, {80, 80});
        UiKit::Label(*bundle[i], "Count", "+1", {36, -44}, {90, 56}, 38, "number");
        bundle[i]->SetActive(false);
    }
    UiKit::Label(panel, "Message", "Get 5 more bubbles and keep playing?", {0, 60}, {760, 100}, 40,
                 "body", 40, ui.languageManager);
    engine::Button& buy = UiKit::MakeButton(
        panel, "BuyButton", "button_gold", {kBuyBesideVideo, -120}, kOfferSize,
        [&ui] { ui.popups()->OnButton_Game_OutOfShots_Plus(); }, "coin", "8");
    engine::Button& video = UiKit::MakeButton(
        panel, "VideoButton", "button_green", {-kBuyBesideVideo, -120}, kOfferSize,
        [&ui] { ui.popups()->OnButton_Game_OutOfShots_Video(); }, "icon_video", "Free!", 49,
        ui.languageManager);
    window.backButton = &UiKit::MakeButton(
        panel, "CloseButton", "button_round_violet", {360, 340}, {110, 110},
        [&ui] { ui.popups()->OnButton_Game_OutOfShots_Close(); }, "icon_close");
    CoinNote::Add(ui, window, {0, -300});
    engine::Node* price = buy.node().FindChild("Label");
    window.refresh = [&ui, &buy, &video, price, &shots, bundle] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        const int k = gm->moveMoreCount;
        const int extras = std::clamp(k, 0, static_cast<int>(bundle.size()));
        const float rowStart = -0.5f * kBundleStep * static_cast<float>(extras);
        shots.rect->anchoredPosition.x = rowStart;
        for (std::size_t i = 0; i < bundle.size(); ++i) {
            const bool on = static_cast<int>(i) < extras;
            if (bundle[i]->activeSelf() != on) {
                bundle[i]->SetActive(on);
            }
            bundle[i]->rect->anchoredPosition.x =
                rowStart + kBundleStep * static_cast<float>(i + 1);
        }
        const bool left = k >= 0 && k < static_cast<int>(kExtraPrices.size());
        if (price != nullptr && price->text && left) {
            price->text->text = std::to_string(kExtraPrices[static_cast<std::size_t>(k)]);
        }
        // The coins must exceed the price. Too few: the offer shows its price greyed and a
        // press says why nothing was bought.
        buy.interactable = left;
        const bool affordable =
            left && gm->coin > kExtraPrices[static_cast<std::size_t>(left ? k : 0)];
        buy.node().GetComponent<engine::Image>()->color =
            affordable ? engine::Color::White() : engine::Color{0.55f, 0.55f, 0.6f, 1.0f};
        if (video.node().activeSelf() != gm->continueRewardButtonShown) {
            video.node().SetActive(gm->continueRewardButtonShown);
        }
        // Alone once the video has been used: the buy button takes the middle.
        buy.node().rect->anchoredPosition.x =
            gm->continueRewardButtonShown ? kBuyBesideVideo : 0.0f;
    };
}

}  // namespace orbalune
