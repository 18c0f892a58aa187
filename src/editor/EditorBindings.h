#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/EditorManager.h"
#include "engine/scene/Color.h"

namespace orbalune::engine {
class InputField;
class Node;
class Toggle;
class Widget;
}  // namespace orbalune::engine

namespace orbalune {

// How the editor screen's widgets follow the editor: each widget, as it is built, leaves a
// small step that reads the editor's state back into it (toggle states without notifying,
// texts, colours, visibility); the screen runs every step each frame, so the editor's fields
// are the one truth and a change made by a key, an undo or a load shows at once.
class EditorBindings {
public:
    static constexpr int kFieldSlots = static_cast<int>(EditorField::LastLevel) + 1;

    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Sync() const {
        for (const auto& step : steps_) {
            step();
        }
    }

    // The toggle shows isOn; it can be used while usable (always without one).
    void Toggle(engine::Toggle& toggle, std::function<bool()> isOn,
                std::function<bool()> usable = {});
    // The node shows the picture key() (an Image on it) and is hidden while the key is empty.
    void Picture(engine::Node& node, std::function<std::string_view()> key,
                 std::function<engine::Color()> color = {});
    // The node is shown while shown() holds.
    void Shown(engine::Node& node, std::function<bool()> shown);
    // The node's text follows text(); its colour follows color() when given.
    void Text(engine::Node& node, std::function<std::string()> text,
              std::function<engine::Color()> color = {});
    // A text field that shows the editor's text while it is not being edited, and is known to
    // the screen by its place in EditorField for the keyboard focus.
    void Field(EditorField id, engine::InputField& field, engine::Node& frame,
               std::function<std::string()> text);

    // The hover text of a node (and of everything inside it).
    void Tooltip(const engine::Node& node, std::string text) {
        tooltips_.emplace_back(&node, std::move(text));
    }
    // The hover text of the nearest node at or above this one that has one; empty when none.
    [[nodiscard]] const std::string* TooltipOf(const engine::Node* node) const;

    [[nodiscard]] engine::InputField* FieldAt(EditorField id) const {
        return fields_[static_cast<std::size_t>(id)];
    }
    [[nodiscard]] EditorField FieldOf(const engine::Widget* widget) const;

private:
    std::vector<std::function<void()>> steps_;
    std::vector<std::pair<const engine::Node*, std::string>> tooltips_;
    std::array<engine::InputField*, kFieldSlots> fields_{};
};

}  // namespace orbalune
