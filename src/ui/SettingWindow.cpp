// "setting": the switches (sound, music, vibration, notifications, colour-blind marks), the
// language window, achievements, the privacy policy and the support mail; the version below.

#include <algorithm>
#include <string>
#include <vector>

#include "common/VersionManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/FontTable.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/RightToLeftMirror.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

constexpr engine::Vec2 kPanelSize{900.0f, 1560.0f};
constexpr float kRowWidth = 780.0f;
constexpr float kRowHeight = 132.0f;
constexpr float kRowTop = 575.0f;
constexpr float kRowStep = 148.0f;
// A switch row: the icon well on the left, the name, the switch on the right.
constexpr float kToggleX = kRowWidth * 0.5f - 104.0f;
constexpr engine::Vec2 kToggleSize{156.0f, 86.0f};
constexpr float kLabelLeft = -kRowWidth * 0.5f + 146.0f;
constexpr float kLabelRight = kToggleX - kToggleSize.x * 0.5f - 14.0f;
constexpr float kLabelWidth = kLabelRight - kLabelLeft;
constexpr float kLabelX = (kLabelLeft + kLabelRight) * 0.5f;
// The strip under a switch: the panel's own violet, a shade darker.
constexpr engine::Color kRowTint{0.62f, 0.56f, 0.95f, 1.0f};
constexpr engine::Color kSubtleText{0.78f, 0.74f, 1.0f, 1.0f};

struct Switch {
    const char* name;
    const char* onIcon;
    const char* offIcon;
    const char* fallback;
    int row;
    void (UIManager::*toggle)();
    std::vector<engine::Node*> UIManager::*onObjects;
    std::vector<engine::Node*> UIManager::*offObjects;
};

// One switch: the whole strip takes the tap; the on and off pictures of the toggle (and of the
// icon, where it has two) are what OptionSet shows and hides.
engine::Node& BuildSwitch(UIManager& ui, engine::Node& panel, const Switch& s, float y) {
    engine::Button& row =
        Kit::MakeButton(panel, std::string(s.name) + "Switch", "panel", {0.0f, y},
                        {kRowWidth, kRowHeight}, [&ui, toggle = s.toggle] { (ui.*toggle)(); });
    row.node().GetComponent<engine::Image>()->color = kRowTint;
    engine::Node& well = Kit::PictureBox(row.node(), "IconWell", "button_round_violet",
                                         {-kRowWidth * 0.5f + 78.0f, 0.0f}, {108.0f, 108.0f});
    RightToLeftMirror::Add(well, RightToLeftMirror::kPlace, ui.languageManager);
    engine::Node& onIcon = Kit::PictureBox(well, "IconOn", s.onIcon, {0.0f, 4.0f}, {66.0f, 66.0f});
    engine::Node& offIcon =
        Kit::PictureBox(well, "IconOff", s.offIcon, {0.0f, 4.0f}, {66.0f, 66.0f});
    Kit::TextStyle labelStyle;
    labelStyle.anchor = {0.5f, 0.5f};
    // From the icon to the switch, two lines tall: a long name wraps before it shrinks.
    engine::Node& label =
        Kit::Label(row.node(), "Label", s.fallback, {kLabelX, 2.0f},
                   {kLabelWidth, kRowHeight - 6.0f}, 46.0f, labelStyle, s.row, ui.languageManager);
    label.text->alignment = engine::TextAlignment::MiddleLeft;
    RightToLeftMirror::Add(label, RightToLeftMirror::kPlace | RightToLeftMirror::kAlign,
                           ui.languageManager);
    // The knob sits on the reading end when on: the right, or the left for right to left.
    engine::Node& toggleOn =
        Kit::PictureBox(row.node(), "ToggleOn", "toggle_on", {kToggleX, 0.0f}, kToggleSize);
    engine::Node& toggleOff =
        Kit::PictureBox(row.node(), "ToggleOff", "toggle_off", {kToggleX, 0.0f}, kToggleSize);
    for (engine::Node* toggle : {&toggleOn, &toggleOff}) {
        RightToLeftMirror::Add(*toggle, RightToLeftMirror::kPlace | RightToLeftMirror::kFlip,
                               ui.languageManager);
    }
    (ui.*s.onObjects).push_back(&toggleOn);
    (ui.*s.offObjects).push_back(&toggleOff);
    if (std::string_view(s.onIcon) != s.offIcon) {
        (ui.*s.onObjects).push_back(&onIcon);
        (ui.*s.offObjects).push_back(&offIcon);
    } else {
        // One picture for both states: it dims while off.
        offIcon.SetActive(false);
        engine::Node& dimmed =
            Kit::PictureBox(well, "IconDim", "button_round_violet", {}, {108.0f, 108.0f});
        dimmed.GetComponent<engine::Image>()->color = engine::Color{0.2f, 0.15f, 0.35f, 0.55f};
        (ui.*s.offObjects).push_back(&dimmed);
    }
    return label;
}

// A button below the switches: an icon at its start, then its caption, which may take two
// lines. Half the row wide, or the whole row for the long legal names.
constexpr float kTileHeight = 84.0f;
constexpr float kTileGap = 10.0f;
constexpr float kHalfTile = (kRowWidth - kTileGap) * 0.5f;

engine::Node& BuildTile(UIManager& ui, engine::Node& panel, const char* name, const char* icon,
                        const char* fallback, int row, engine::Vec2 at, int num, float width) {
    engine::Button& tile =
        Kit::MakeButton(panel, name, "button_violet", at, {width, kTileHeight},
                        [&ui, num] { ui.popups()->OnButton_Main_Settings(num); });
    // Right to left the buttons read from the right, the icon at the right end.
    RightToLeftMirror::Add(tile.node(), RightToLeftMirror::kPlace, ui.languageManager);
    const float left = -width * 0.5f;
    RightToLeftMirror::Add(
        Kit::PictureBox(tile.node(), "Icon", icon, {left + 62.0f, 2.0f}, {54.0f, 54.0f}),
        RightToLeftMirror::kPlace, ui.languageManager);
    // From the icon to the rim, clear of the button's rounded end.
    const float captionLeft = left + 98.0f;
    const float captionRight = width * 0.5f - 22.0f;
    engine::Node& caption = Kit::Label(
        tile.node(), "Label", fallback, {(captionLeft + captionRight) * 0.5f, 4.0f},
        {captionRight - captionLeft, kTileHeight - 8.0f}, 34.0f, "title", row, ui.languageManager);
    RightToLeftMirror::Add(caption, RightToLeftMirror::kPlace, ui.languageManager);
    return caption;
}

}  // namespace

void BuildSettingWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window =
        MakeWindow(ui, parent, "setting", kPanelSize, "Settings", StringRow::kSettings);
    engine::Node& panel = PanelOf(window);

    const std::array<Switch, 5> switches = {{
        {"Sound", "icon_sound_on", "icon_sound_off", "Sound", StringRow::kSound,
         &UIManager::SoundOnOff, &UIManager::soundOnObject, &UIManager::soundOffObject},
        {"Music", "icon_music_on", "icon_music_off", "Music", StringRow::kMusic,
         &UIManager::MusicOnOff, &UIManager::musicOnObject, &UIManager::musicOffObject},
        {"Vibration", "icon_vibration", "icon_vibration", "Vibration", StringRow::kVibration,
         &UIManager::VibrationOnOff, &UIManager::vibrationOnObject, &UIManager::vibrationOffObject},
        {"Notification", "icon_notification", "icon_notification", "Notifications",
         StringRow::kNotifications, &UIManager::NotificationOnOff, &UIManager::notificationOnObject,
         &UIManager::notificationOffObject},
        {"Blind", "icon_blind", "icon_blind", "Colour-blind mode", StringRow::kColourBlindMode,
         &UIManager::BlindOnOff, &UIManager::blindOnObject, &UIManager::blindOffObject},
    }};
    for (std::size_t i = 0; i < switches.size(); ++i) {
        BuildSwitch(ui, panel, switches[i], kRowTop - kRowStep * static_cast<float>(i));
    }

    // The language: its own name on the button, so the way back is readable in any script.
    const float languageY = kRowTop - kRowStep * 5.0f - 30.0f;
    engine::Button& language =
        Kit::MakeButton(panel, "LanguageButton", "button_gold", {0.0f, languageY},
                        {kRowWidth, 140.0f}, [&ui] { ui.popups()->OnButton_Main_Settings(1); });
    engine::Node& languageLabel =
        Kit::Label(language.node(), "Label", "Language", {-200.0f, 6.0f}, {320.0f, 100.0f}, 52.0f,
                   "title", StringRow::kLanguage, ui.languageManager);
    // One line on the pill, however long the language's own name ("Bahasa Indonesia").
    engine::Node& current = Kit::Label(language.node(), "Current", "English", {170.0f, 6.0f},
                                       {400.0f, 96.0f}, 44.0f, "body");
    current.text->outlineWidth = 0.1f;
    current.text->maxLines = 1;
    for (engine::Node* side : {&languageLabel, &current}) {
        RightToLeftMirror::Add(*side, RightToLeftMirror::kPlace, ui.languageManager);
    }

    // Two short ones side by side; the legal names, long in many languages, a whole row each.
    const float tileTop = languageY - 70.0f - kTileGap;
    const auto tileY = [tileTop](int line) {
        return tileTop - kTileHeight * 0.5f - (kTileHeight + kTileGap) * static_cast<float>(line);
    };
    const float halfX = (kHalfTile + kTileGap) * 0.5f;
    BuildTile(ui, panel, "AchievementsButton", "icon_trophy", "Achievements",
              StringRow::kAchievements, {-halfX, tileY(0)}, 0, kHalfTile);
    BuildTile(ui, panel, "SupportButton", "icon_mail", "Contact us", StringRow::kContactUs,
              {halfX, tileY(0)}, 3, kHalfTile);
    BuildTile(ui, panel, "RateButton", "star_on", "Rate us", StringRow::kRateUs, {0.0f, tileY(1)},
              4, kRowWidth);
    BuildTile(ui, panel, "PrivacyButton", "icon_info", "Privacy Policy", StringRow::kPrivacyPolicy,
              {0.0f, tileY(2)}, 2, kRowWidth);
    BuildTile(ui, panel, "TermsButton", "icon_info", "Terms of Service", StringRow::kTermsOfService,
              {0.0f, tileY(3)}, 5, kRowWidth);

    engine::Node& version = Kit::Label(panel, "Version", "", {0.0f, -kPanelSize.y * 0.5f + 96.0f},
                                       {600.0f, 50.0f}, 30.0f, "body");
    version.text->color = kSubtleText;
    version.text->outlineWidth = 0.0f;

    engine::Button& close = Kit::MakeButton(
        panel, "CloseButton", "button_round_violet",
        {kPanelSize.x * 0.5f - 50.0f, kPanelSize.y * 0.5f - 20.0f}, {130.0f, 130.0f},
        [&ui] { ui.popups()->OnButton_Main_Close("setting", "main"); }, "icon_close");
    window.backButton = &close;

    window.refresh = [&ui, &panel, &current, &version] {
        FitPanelToScreen(panel, kPanelSize.y);
        const LanguageManager* lm = ui.languageManager;
        const int num = lm != nullptr && lm->languageNumber >= 0 ? lm->languageNumber
                                                                 : LanguageManager::kEnglish;
        current.text->text = std::string(kLanguageOwnNames[static_cast<std::size_t>(num)]);
        version.text->text = ui.Text(StringRow::kVersion, "Version") + " " +
                             std::string(VersionManager::VersionString());
    };
    // The switches show what is stored from the first frame on.
    ui.OptionSet();
}

}  // namespace orbalune
