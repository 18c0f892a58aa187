#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Selectable.h"
#include "engine/scene/Signal.h"

namespace orbalune::engine {

class Node;

// A one-line text entry. Tapping it takes the keyboard focus; typed text goes to the end;
// Backspace removes the last character; Enter, or a tap elsewhere, ends the edit. The text is
// shown on textNode (its TextVisual), the placeholder while the text is empty.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters (not bytes); 0: no limit
    Node* textNode = nullptr;
    Node* placeholder = nullptr;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Sets the text as typed would be: filtered by the content type and cut to the limit.
    void SetText(std::string_view value) { Set(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Set(value, false); }
    [[nodiscard]] bool isFocused() const { return focused_; }

    // Appends typed text (UTF-8), keeping what the content type allows.
    void Type(std::string_view utf8);
    void Backspace();

    [[nodiscard]] bool TakesFocus() const override { return true; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyDown(const KeyEvent& e) override;
    void OnTextInput(std::string_view utf8) override { Type(utf8); }

private:
    void Set(std::string_view value, bool notify);
    void UpdateVisuals();
    [[nodiscard]] bool Allows(std::string_view character, const std::string& before) const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace orbalune::engine
