// "setting": the switches (sound, music, vibration, notifications, colour-blind marks), the
// language window, achievements, the privacy policy and the support mail; the version below.

#include <algorithm>
#include <memory>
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
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

constexpr engine::Vec2 kPanelSize{900.0f, 1400.0f};
constexpr float kRowWidth = 780.0f;
constexpr float kRowHeight = 132.0f;
constexpr float kRowTop = 495.0f;
constexpr float kRowStep = 148.0f;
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

// A text that shrinks to stay on one line whatever the language says.
struct Fitted {
    engine::Node* label;
    float width;
    float maxSize;
    float minSize;
    // Words may go on two lines (text without spaces keeps to one: it would break anywhere).
    bool twoLines = false;
};

// Right-to-left languages read the rows from the right: these swap sides.
struct Mirrored {
    engine::Node* node;
    float homeX;
};

void AddMirrored(std::vector<Mirrored>& out, engine::Node& parent) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        engine::Node* child = parent.child(i);
        out.push_back({child, child->rect->anchoredPosition.x});
    }
}

// One switch: the whole strip takes the tap; the on and off pictures of the toggle (and of the
// icon, where it has two) are what OptionSet shows and hides.
engine::Node& BuildSwitch(UIManager& ui, engine::Node& panel, const Switch& s, float y) {
    engine::Button& row =
        Kit::MakeButton(panel, std::string(s.name) + "Switch", "panel", {0.0f, y},
                        {kRowWidth, kRowHeight}, [&ui, toggle = s.toggle] { (ui.*toggle)(); });
    row.node().GetComponent<engine::Image>()->color = kRowTint;
    engine::Node& well = Kit::PictureBox(row.node(), "IconWell", "button_round_violet",
                                         {-kRowWidth * 0.5f + 78.0f, 0.0f}, {108.0f, 108.0f});
    engine::Node& onIcon = Kit::PictureBox(well, "IconOn", s.onIcon, {0.0f, 4.0f}, {66.0f, 66.0f});
    engine::Node& offIcon =
        Kit::PictureBox(well, "IconOff", s.offIcon, {0.0f, 4.0f}, {66.0f, 66.0f});
    Kit::TextStyle labelStyle;
    labelStyle.anchor = {0.5f, 0.5f};
    engine::Node& label =
        Kit::Label(row.node(), "Label", s.fallback, {-25.0f, 4.0f}, {400.0f, 120.0f}, 46.0f,
                   labelStyle, s.row, ui.languageManager);
    label.text->alignment = engine::TextAlignment::MiddleLeft;
    engine::Node& toggleOn = Kit::PictureBox(row.node(), "ToggleOn", "toggle_on",
                                             {kRowWidth * 0.5f - 120.0f, 0.0f}, {176.0f, 97.0f});
    engine::Node& toggleOff = Kit::PictureBox(row.node(), "ToggleOff", "toggle_off",
                                              {kRowWidth * 0.5f - 120.0f, 0.0f}, {176.0f, 97.0f});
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

// A square button below the switches: an icon over a short caption.
constexpr float kTileWidth = 262.0f;

engine::Node& BuildTile(UIManager& ui, engine::Node& panel, const char* name, const char* icon,
                        const char* fallback, int row, engine::Vec2 at, int num) {
    engine::Button& tile =
        Kit::MakeButton(panel, name, "button_violet", at, {kTileWidth, 170.0f},
                        [&ui, num] { ui.popups()->OnButton_Main_Settings(num); });
    Kit::PictureBox(tile.node(), "Icon", icon, {0.0f, 30.0f}, {78.0f, 78.0f});
    return Kit::Label(tile.node(), "Label", fallback, {0.0f, -42.0f}, {kTileWidth - 16.0f, 66.0f},
                      30.0f, "title", row, ui.languageManager);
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
    std::vector<Fitted> fitted;
    std::vector<Mirrored> mirrored;
    std::vector<engine::Node*> rowLabels;
    for (std::size_t i = 0; i < switches.size(); ++i) {
        engine::Node& label =
            BuildSwitch(ui, panel, switches[i], kRowTop - kRowStep * static_cast<float>(i));
        fitted.push_back({&label, label.rect->sizeDelta.x, 46.0f, 30.0f});
        AddMirrored(mirrored, *label.parent());
        rowLabels.push_back(&label);
    }

    // The language: its own name on the button, so the way back is readable in any script.
    const float languageY = kRowTop - kRowStep * 5.0f - 30.0f;
    engine::Button& language =
        Kit::MakeButton(panel, "LanguageButton", "button_gold", {0.0f, languageY},
                        {kRowWidth, 140.0f}, [&ui] { ui.popups()->OnButton_Main_Settings(1); });
    fitted.push_back(
        {&Kit::Label(language.node(), "Label", "Language", {-170.0f, 6.0f}, {400.0f, 110.0f}, 52.0f,
                     "title", StringRow::kLanguage, ui.languageManager),
         400.0f, 52.0f, 34.0f});
    engine::Node& current = Kit::Label(language.node(), "Current", "English", {200.0f, 6.0f},
                                       {320.0f, 100.0f}, 44.0f, "body");
    current.text->outlineWidth = 0.1f;
    AddMirrored(mirrored, language.node());

    const float tileY = languageY - 200.0f;
    const float tileX = kTileWidth + 10.0f;
    for (engine::Node* label :
         {&BuildTile(ui, panel, "AchievementsButton", "icon_trophy", "Achievements",
                     StringRow::kAchievements, {-tileX, tileY}, 0),
          &BuildTile(ui, panel, "PrivacyButton", "icon_info", "Privacy Policy",
                     StringRow::kPrivacyPolicy, {0.0f, tileY}, 2),
          &BuildTile(ui, panel, "SupportButton", "icon_mail", "Contact us", StringRow::kContactUs,
                     {tileX, tileY}, 3)}) {
        fitted.push_back({label, label->rect->sizeDelta.x, 30.0f, 20.0f, true});
    }

    engine::Node& version = Kit::Label(panel, "Version", "", {0.0f, -kPanelSize.y * 0.5f + 100.0f},
                                       {600.0f, 50.0f}, 30.0f, "body");
    version.text->color = kSubtleText;
    version.text->outlineWidth = 0.0f;

    engine::Button& close = Kit::MakeButton(
        panel, "CloseButton", "button_round_violet",
        {kPanelSize.x * 0.5f - 50.0f, kPanelSize.y * 0.5f - 20.0f}, {130.0f, 130.0f},
        [&ui] { ui.popups()->OnButton_Main_Close("setting", "main"); }, "icon_close");
    window.backButton = &close;

    auto rtl = std::make_shared<bool>(false);
    window.refresh = [&ui, &panel, &current, &version, fitted, mirrored, rowLabels, rtl] {
        FitPanelToScreen(panel, kPanelSize.y);
        for (const Fitted& f : fitted) {
            const std::string& text = f.label->text->text;
            const bool wraps = f.twoLines && text.find(' ') != std::string::npos;
            float size = FitFontSize(text, f.width, f.maxSize, f.minSize);
            if (wraps) {
                // Two lines, each word whole on its line.
                std::string_view longest;
                for (std::size_t at = 0; at <= text.size();) {
                    const std::size_t end = std::min(text.find(' ', at), text.size());
                    if (end - at > longest.size()) {
                        longest = std::string_view(text).substr(at, end - at);
                    }
                    at = end + 1;
                }
                size = std::min({f.maxSize * 0.87f,
                                 FitFontSize(text, f.width * 1.8f, f.maxSize, f.minSize),
                                 FitFontSize(longest, f.width, f.maxSize, f.minSize)});
            }
            f.label->text->fontSize = size;
        }
        const LanguageManager* lm = ui.languageManager;
        const int num = lm != nullptr && lm->languageNumber >= 0 ? lm->languageNumber
                                                                 : LanguageManager::kEnglish;
        current.text->text = std::string(kLanguageOwnNames[static_cast<std::size_t>(num)]);
        if (const bool rightToLeft = FontTable::Language(num).rightToLeft; rightToLeft != *rtl) {
            *rtl = rightToLeft;
            for (const Mirrored& m : mirrored) {
                m.node->rect->anchoredPosition.x = rightToLeft ? -m.homeX : m.homeX;
            }
            for (engine::Node* label : rowLabels) {
                label->text->alignment = rightToLeft ? engine::TextAlignment::MiddleRight
                                                     : engine::TextAlignment::MiddleLeft;
            }
        }
        version.text->text = ui.Text(StringRow::kVersion, "Version") + " " +
                             std::string(VersionManager::VersionString());
    };
    // The switches show what is stored from the first frame on.
    ui.OptionSet();
}

}  // namespace orbalune
