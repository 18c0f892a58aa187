/*
 * Writes one string table row and the matching font role to the node's text. Bind finds the
 * language manager and subscribes to it; a request made before the language is ready only sets
 * pending_, and the manager's signal later runs Apply.
 */
#include "ui/LocalizingText.h"

#include <memory>

#include "common/SingletonMono.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ui/LanguageManager.h"

namespace orbalune {

void LocalizingText::Awake() {
    if (node().text) {
        // Recorded before Apply can switch to the Thai font, which would otherwise be taken for
        // the node's own.
        originalFont = node().text->fontRole;
    }
    Bind();
}

void LocalizingText::OnEnable() {
    if (localizingIndex >= 0) {
        SetLocalizing();
    }
}

// Can be called repeatedly: the search is retried until a manager turns up, and listening_ keeps
// the subscription to one.
bool LocalizingText::Bind() {
    if (languageManager == nullptr) {
        if (engine::SceneManager* scenes = SingletonScenes::Get()) {
            if (engine::Node* holder = scenes->Find("LanguageManager")) {
                languageManager = holder->GetComponent<LanguageManager>();
            }
        }
    }
    if (languageManager == nullptr) {
        return false;
    }
    if (!listening_) {
        listening_ = true;
        // The signal outlives neither party's checks: both liveness tokens are tested first.
        languageManager->onLanguageSet.AddListener(
            [this, self = Liveness(), manager = languageManager->Liveness()](int /*num*/) {
                if (self.expired() || manager.expired()) {
                    return;
                }
                // A pending request is honoured even on a hidden node; otherwise hidden nodes wait
                // for OnEnable.
                if (pending_ || isActiveAndEnabled()) {
                    Apply();
                }
            });
    }
    return true;
}

void LocalizingText::SetLocalizing() {
    if (!Bind() || !node().text) {
        ORB_WARN("Reference NULL! : " + node().name);
        return;
    }
    if (!languageManager->languageReady) {
        pending_ = true;
        return;
    }
    Apply();
}

void LocalizingText::Apply() {
    pending_ = false;
    if (!node().text || localizingIndex < 0) {
        return;
    }
    engine::TextVisual& text = *node().text;
    text.fontRole = languageManager->IsThai() ? languageManager->m_oThaiFont : originalFont;
    if (static_cast<std::size_t>(localizingIndex) < languageManager->gameString.size()) {
        text.text = languageManager->gameString[static_cast<std::size_t>(localizingIndex)];
    } else {
        ORB_WARN("no string " + std::to_string(localizingIndex) + " for " + node().name);
    }
}

}  // namespace orbalune
