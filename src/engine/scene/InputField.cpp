/*
 * Keeps a line of UTF-8 text that satisfies the content type and the character limit. Set and Type
 * rebuild the text through one filter, while Backspace only cuts the end and needs no filtering.
 * Each of them refreshes the visuals before notifying, so a handler finds the display up to date.
 * Typing and erasing need an interactable field; setting the text from code does not.
 */
#include "engine/scene/InputField.h"

#include <cctype>

#include "engine/scene/Node.h"

namespace orbalune::engine {
namespace {

// Length of the well-formed UTF-8 character at the start of s, or 0 when it is broken (a
// stray continuation byte, a cut-off sequence), so broken input is dropped byte by byte.
std::size_t CharacterLength(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t len = 0;
    if (lead < 0x80U) {
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upward lies beyond Unicode, so none
    // of them is accepted as a lead byte.
    if (lead >= 0xC2U && lead < 0xE0U) {
        len = 2;
    } else if (lead >= 0xE0U && lead < 0xF0U) {
        len = 3;
    } else if (lead >= 0xF0U && lead < 0xF5U) {
        len = 4;
    } else {
        return 0;
    }
    if (s.size() < len) {
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    return len;
}

}  // namespace

// Here before is the text accepted so far, not the field's current text, so a minus sign passes
// only as the first character kept and only one decimal point gets through.
bool InputField::Allows(std::string_view character, const std::string& before) const {
    if (character.size() == 1 && std::iscntrl(static_cast<unsigned char>(character[0])) != 0) {
        return false;  // new lines and other controls do not belong in a one-line field
    }
    // For a longer character this is its lead byte, 0xC2 or above, which cannot equal '-' or '.'.
    const char c = character[0];
    const bool digit = character.size() == 1 && std::isdigit(static_cast<unsigned char>(c)) != 0;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return digit || (c == '-' && before.empty());
        case ContentType::DecimalNumber:
            return digit || (c == '-' && before.empty()) ||
                   (c == '.' && before.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return character.size() == 1 && std::isalnum(static_cast<unsigned char>(c)) != 0;
    }
    return false;
}

void InputField::Set(std::string_view value, bool notify) {
    std::string filtered;
    std::size_t count = 0;
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t len = CharacterLength(value.substr(i));
        if (len == 0) {
            ++i;
            continue;
        }
        const std::string_view ch = value.substr(i, len);
        i += len;
        // Counts only characters that were kept: with a limit of 3, "1a23" in an integer field
        // becomes "123".
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        if (Allows(ch, filtered)) {
            filtered += ch;
            ++count;
        }
    }
    const bool changed = filtered != text_;
    text_ = std::move(filtered);
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::Type(std::string_view utf8) {
    if (!IsInteractable()) {
        return;
    }
    std::string joined = text_;
    // The whole text is filtered again, so the new part is judged in context: a '-' typed after
    // "5" is dropped.
    joined += utf8;
    Set(joined, true);
}

void InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) {
        return;
    }
    std::size_t cut = text_.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a character is removed whole: for
    // bytes 61 C3 A9, cut goes from 2 to 1 and 61 remains.
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    text_.erase(cut);
    UpdateVisuals();
    onValueChanged.Invoke(text_);
}

void InputField::OnSelect() {
    focused_ = IsInteractable();
}

void InputField::OnDeselect() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so Enter followed by a tap elsewhere ends the edit only once.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnKeyDown(const KeyEvent& e) {
    if (!focused_) {
        return;
    }
    if (e.key == Key::Backspace) {
        Backspace();
    } else if (e.key == Key::Enter) {
        OnDeselect();
    }
}

void InputField::UpdateVisuals() {
    if (textNode != nullptr && textNode->text) {
        textNode->text->text = text_;
    }
    if (placeholder != nullptr) {
        placeholder->SetActive(text_.empty());
    }
}

}  // namespace orbalune::engine
