/*
 * Turns a node's place, picture and text alignment over when the language's reading direction
 * changes. Bind looks up a language manager, or Add is handed one, and Listen then passes each
 * language change to Apply. Apply compares the wanted direction with the state it remembers and
 * calls Turn only on a change. Turn toggles rather than sets, so that remembered state must always
 * match what has been done to the node.
 */
#include "ui/RightToLeftMirror.h"

#include "common/SingletonMono.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ui/FontTable.h"
#include "ui/LanguageManager.h"

namespace orbalune {

namespace {

// Swaps left and right within the same line and leaves other alignments alone. Applied twice it
// gives back the original, which Turn relies on.
engine::TextAlignment Mirrored(engine::TextAlignment a) {
    using A = engine::TextAlignment;
    switch (a) {
        case A::UpperLeft:
            return A::UpperRight;
        case A::UpperRight:
            return A::UpperLeft;
        case A::MiddleLeft:
            return A::MiddleRight;
        case A::MiddleRight:
            return A::MiddleLeft;
        case A::LowerLeft:
            return A::LowerRight;
        case A::LowerRight:
            return A::LowerLeft;
        default:
            return a;
    }
}

}  // namespace

RightToLeftMirror& RightToLeftMirror::Add(engine::Node& node, std::uint8_t marks,
                                          LanguageManager* languages) {
    auto* mirror = node.GetComponent<RightToLeftMirror>();
    if (mirror == nullptr) {
        mirror = &node.AddComponent<RightToLeftMirror>();
        // The field starts as kPlace; cleared, so that a node given only kFlip is not moved as
        // well.
        mirror->marks = 0;
    }
    const bool was = mirror->mirrored_;
    // Undoes the old marks before adding new ones, then mirrors again with the full set. If kAlign
    // were simply added to a mirrored node, its text would not be turned now, and the next return
    // to left to right would turn it the wrong way.
    mirror->Apply(false);
    mirror->marks = static_cast<std::uint8_t>(mirror->marks | marks);
    mirror->Apply(was);
    // The first manager found or given is kept, so the listener is added only once.
    if (languages != nullptr && mirror->languageManager_ == nullptr) {
        mirror->languageManager_ = languages;
        mirror->Listen();
    }
    return *mirror;
}

void RightToLeftMirror::Awake() {
    Bind();
}

// Tries again, in case no manager was there at Awake; Bind returns at once when there is one.
void RightToLeftMirror::OnEnable() {
    Bind();
}

void RightToLeftMirror::Bind() {
    if (languageManager_ != nullptr) {
        return;
    }
    if (engine::SceneManager* scenes = SingletonScenes::Get()) {
        if (engine::Node* holder = scenes->Find("LanguageManager")) {
            languageManager_ = holder->GetComponent<LanguageManager>();
        }
    }
    if (languageManager_ != nullptr) {
        Listen();
    }
}

void RightToLeftMirror::Listen() {
    // The listener can outlast the mirror or the manager, so both are checked for life before this
    // object is touched.
    languageManager_->onLanguageSet.AddListener(
        [this, self = Liveness(), manager = languageManager_->Liveness()](int num) {
            if (!self.expired() && !manager.expired()) {
                Apply(FontTable::Language(num).rightToLeft);
            }
        });
    // Catches up with a language set before listening began. A negative number is no table row, so
    // the mirror then waits for the event.
    if (languageManager_->languageNumber >= 0) {
        Apply(FontTable::Language(languageManager_->languageNumber).rightToLeft);
    }
}

void RightToLeftMirror::Apply(bool rightToLeft) {
    // A repeated call must do nothing, as a second Turn would undo the first.
    if (rightToLeft == mirrored_) {
        return;
    }
    mirrored_ = rightToLeft;
    Turn(marks);
}

void RightToLeftMirror::Turn(std::uint8_t which) {
    engine::Node& n = node();
    if ((which & kPlace) != 0 && n.rect) {
        engine::RectTransform& r = *n.rect;
        r.anchoredPosition.x = -r.anchoredPosition.x;
        // Kept because anchorMin.x is overwritten before anchorMax.x needs it. The anchors trade
        // roles so that min stays below max: 0 to 0.25 becomes 0.75 to 1, and a pivot of 0 becomes
        // 1.
        const float min = r.anchorMin.x;
        r.anchorMin.x = 1.0f - r.anchorMax.x;
        r.anchorMax.x = 1.0f - min;
        r.pivot.x = 1.0f - r.pivot.x;
    } else if ((which & kPlace) != 0) {
        // A node without a rect has no anchors, so only its local position changes sides.
        n.localPosition.x = -n.localPosition.x;
    }
    if ((which & kFlip) != 0) {
        if (auto* image = n.GetComponent<engine::Image>()) {
            image->flipX = !image->flipX;
        }
        if (n.sprite) {
            n.sprite->flipX = !n.sprite->flipX;
        }
    }
    if ((which & kAlign) != 0 && n.text) {
        n.text->alignment = Mirrored(n.text->alignment);
    }
}

}  // namespace orbalune
