#pragma once

#include <string>

#include "common/CodeManager.h"
#include "engine/scene/Component.h"

namespace orbalune {

class LanguageManager;

// Shows one row of the string table on its node's text, in the selected language: when the node
// is shown, after each SetLocalizing(), and at once when the language changes while it is
// shown (a hidden one catches up when it is shown again). Thai switches the text to the Thai
// face; every other language gives it back its own.
class LocalizingText : public engine::Component {
public:
    ORB_LOG_CLASS(LocalizingText);

    // Found by the object name "LanguageManager" when not set before the first use.
    LanguageManager* languageManager = nullptr;
    // The node's own font role, as found when the component was added.
    std::string originalFont;
    int localizingIndex = -1;  // the string row; -1 none
    int itemNum = -1;

    void SetLocalizing();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Finds the manager once and listens to its language changes.
    bool Bind();
    void Apply();

    bool listening_ = false;
    bool pending_ = false;  // asked before the manager was ready
};

}  // namespace orbalune
