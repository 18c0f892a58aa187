/*
 * Builds the small steps that Sync runs in the order they were added. The binding methods capture
 * their widgets by reference, together with callbacks that supply the current values, so the
 * widgets must stay alive as long as Sync is called. Two tables beside the steps link text fields
 * to their EditorField ids and nodes to hover texts; they are searched only on request.
 */
#include "editor/EditorBindings.h"

#include <algorithm>

#include "editor/EditorKit.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Toggle.h"

namespace orbalune {

namespace {

// Pictures inside a control that cannot be used now are drawn faint.
constexpr float kUnusableAlpha = 0.3f;

// Does nothing for a control without a child named Picture or without an Image on that child; only
// the alpha changes, so the tint stays.
void Fade(engine::Node& node, bool usable) {
    if (auto* picture = node.FindChild("Picture")) {
        if (auto* image = picture->GetComponent<engine::Image>()) {
            image->color.a = usable ? 1.0f : kUnusableAlpha;
        }
    }
}

}  // namespace

void EditorBindings::Toggle(engine::Toggle& toggle, std::function<bool()> isOn,
                            std::function<bool()> usable) {
    Add([&toggle, isOn = std::move(isOn), usable = std::move(usable)] {
        // Set without notifying, so that copying the state does not run the toggle's change
        // handlers on each Sync.
        toggle.SetIsOnWithoutNotify(isOn());
        if (usable) {
            const bool can = usable();
            if (toggle.interactable != can) {
                toggle.interactable = can;
                Fade(toggle.node(), can);
            }
        }
    });
}

void EditorBindings::Picture(engine::Node& node, std::function<std::string_view()> key,
                             std::function<engine::Color()> color) {
    // Looked up once, at registration: a node without an Image gets no step, and an Image added
    // later is not picked up.
    auto* image = node.GetComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    Add([&node, image, key = std::move(key), color = std::move(color)] {
        const std::string_view now = key();
        const bool show = !now.empty();
        if (node.activeSelf() != show) {
            node.SetActive(show);
        }
        if (show && image->pictureKey != now) {
            image->pictureKey = std::string(now);
        }
        if (color) {
            image->color = color();
        }
    });
}

void EditorBindings::Shown(engine::Node& node, std::function<bool()> shown) {
    Add([&node, shown = std::move(shown)] {
        const bool show = shown();
        if (node.activeSelf() != show) {
            node.SetActive(show);
        }
    });
}

void EditorBindings::Text(engine::Node& node, std::function<std::string()> text,
                          std::function<engine::Color()> color) {
    Add([&node, text = std::move(text), color = std::move(color)] {
        // Checked on every run, unlike Picture's Image, so a node may get its text after the
        // binding.
        if (!node.text) {
            return;
        }
        std::string now = text();
        if (node.text->text != now) {
            node.text->text = std::move(now);
        }
        if (color) {
            node.text->color = color();
        }
    });
}

void EditorBindings::Field(EditorField id, engine::InputField& field, engine::Node& frame,
                           std::function<std::string()> text) {
    fields_[static_cast<std::size_t>(id)] = &field;
    Add([&field, &frame, text = std::move(text)] {
        // The one being typed into keeps what is typed until the edit ends.
        if (!field.isFocused()) {
            const std::string now = text();
            if (field.text() != now) {
                field.SetTextWithoutNotify(now);
            }
        }
        if (auto* edge = frame.GetComponent<engine::Image>()) {
            edge->color = field.isFocused() ? EditorKit::kGold : EditorKit::kEdge;
        }
    });
}

// The result points into tooltips_, so adding another tooltip may invalidate it. If a node was
// given two, the first counts.
const std::string* EditorBindings::TooltipOf(const engine::Node* node) const {
    for (const engine::Node* n = node; n != nullptr; n = n->parent()) {
        const auto it = std::find_if(tooltips_.begin(), tooltips_.end(),
                                     [n](const auto& entry) { return entry.first == n; });
        if (it != tooltips_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

// The inverse of FieldAt: it compares addresses, so a widget not registered through Field gives
// None.
EditorField EditorBindings::FieldOf(const engine::Widget* widget) const {
    if (widget == nullptr) {
        return EditorField::None;
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] != nullptr && static_cast<const engine::Widget*>(fields_[i]) == widget) {
            return static_cast<EditorField>(i);
        }
    }
    return EditorField::None;
}

}  // namespace orbalune
