// The editor's windows: the save, test and grid questions, the help and the recovery of
// unsaved work. Each is a dimmed cover that takes every click with a window in the middle,
// shown while it is the editor's open window.

#include <functional>
#include <string>
#include <vector>

#include "editor/EditorBindings.h"
#include "editor/EditorKit.h"
#include "editor/EditorManager.h"
#include "editor/EditorPanels.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace orbalune {

namespace {

using engine::Node;
using engine::TextAlignment;

// Creates the windows that ask the user something or show help, all of them once and up front.
// Question turns a message and a list of Choice entries into buttons, and Window supplies the
// cover and frame it builds on. A window is visible while the manager's popup value names it, so
// at most one shows at a time. A button's action goes to the manager, which has to change that
// value for the window to go away.
struct Choice {
    EditorMsg label;
    bool primary;
    std::function<void()> run;
};

// Returns the inner window and not the cover, so callers place their contents relative to the
// window.
Node& Window(Node& layer, EditorBindings& b, EditorManager& m, EditorPopup kind, std::string name,
             float w, float h) {
    Node& cover = EditorKit::Fill(layer, std::move(name));
    EditorKit::Picture(cover, {}, EditorKit::kDim, true);
    // Bound to the cover, so the dimming and the window come and go together.
    b.Shown(cover, [&m, kind] { return m.popup == kind; });
    Node& window = cover.AddChild("Window");
    engine::RectTransform rect;
    rect.sizeDelta = {w, h};
    window.rect = rect;
    EditorKit::Panel(window);
    return window;
}

// The choices are taken by value because their actions are moved into the buttons.
void Question(Node& layer, EditorManager& m, EditorBindings& b, EditorPopup kind, std::string name,
              EditorMsg message, std::vector<Choice> choices) {
    constexpr float kWidth = 580.0f;
    constexpr float kHeight = 220.0f;
    Node& window = Window(layer, b, m, kind, std::move(name), kWidth, kHeight);
    EditorKit::Text(window, "Message", 36.0f, 30.0f, kWidth - 72.0f, 110.0f, m.text.Get(message),
                    17.0f, EditorKit::kText, TextAlignment::MiddleCenter);
    constexpr float kButton = 140.0f;
    constexpr float kGap = 16.0f;
    const auto count = static_cast<float>(choices.size());
    // Centres the row. Two buttons start at (580 - 280 - 16) / 2 = 142 and three at 64. Four would
    // need 608 and start outside the window.
    float x = (kWidth - count * kButton - (count - 1.0f) * kGap) * 0.5f;
    for (Choice& c : choices) {
        // The node is named after the label's number, so a label should appear once per question.
        EditorKit::CaptionButton(window, "Button_" + std::to_string(static_cast<int>(c.label)), x,
                                 kHeight - 66.0f, kButton, 36.0f, m.text.Get(c.label), c.primary,
                                 std::move(c.run));
        x += kButton + kGap;
    }
}

}  // namespace

void EditorPanels::Popups(Node& layer, EditorManager& m, EditorBindings& b) {
    // Closes without giving an answer.
    const auto close = [&m] { m.TogglePopup(false); };
    Question(layer, m, b, EditorPopup::SaveQuestion, "SaveQuestion", EditorMsg::AskSaveLevel,
             {{EditorMsg::LabelYes, true, [&m] { m.Ask(true); }},
              {EditorMsg::LabelNo, false, [&m] { m.Ask(false); }}});
    // Cancel just closes the window, so AskTest isn't called at all; No is an answer and does
    // reach it.
    Question(layer, m, b, EditorPopup::TestQuestion, "TestQuestion", EditorMsg::AskTest,
             {{EditorMsg::LabelYes, true, [&m] { m.AskTest(true); }},
              {EditorMsg::LabelNo, false, [&m] { m.AskTest(false); }},
              {EditorMsg::LabelCancel, false, close}});
    Question(layer, m, b, EditorPopup::GridQuestion, "GridQuestion", EditorMsg::AskGridChange,
             {{EditorMsg::LabelYes, true, [&m] { m.AskGrid(true); }},
              {EditorMsg::LabelNo, false, [&m] { m.AskGrid(false); }}});
    Question(layer, m, b, EditorPopup::Recover, "Recover", EditorMsg::RecoverAsk,
             {{EditorMsg::LabelRestore, true, [&m] { m.Recover(true); }},
              {EditorMsg::LabelDiscard, false, [&m] { m.Recover(false); }}});

    constexpr float kHelpWidth = 900.0f;
    constexpr float kHelpHeight = 230.0f;
    // Uses Window directly, as the help has a title and text aligned to the upper left in place of
    // a question. Its text ends at 154, above the button at 230 - 62 = 168.
    Node& help = Window(layer, b, m, EditorPopup::Help, "Help", kHelpWidth, kHelpHeight);
    EditorKit::Header(help, "Title", 36.0f, 26.0f, 400.0f, m.text.Get(EditorMsg::LabelHelp));
    EditorKit::Text(help, "Text", 36.0f, 54.0f, kHelpWidth - 72.0f, 100.0f,
                    m.text.Get(EditorMsg::LabelHelpText), EditorKit::kBodySize, EditorKit::kText,
                    TextAlignment::UpperLeft);
    EditorKit::CaptionButton(help, "Close", (kHelpWidth - 140.0f) * 0.5f, kHelpHeight - 62.0f,
                             140.0f, 36.0f, m.text.Get(EditorMsg::LabelClose), true, close);
}

}  // namespace orbalune
