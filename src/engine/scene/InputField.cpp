#include "engine/scene/InputField.h"

#include <cctype>

#include "engine/scene/Node.h"

namespace orbalune::engine {
namespace {

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte,
// so broken input is still consumed one byte at a time).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0U) {
        return 4;
    }
    if (lead >= 0xE0U) {
        return 3;
    }
    if (lead >= 0xC0U) {
        return 2;
    }
    return 1;
}

}  // namespace

bool InputField::Allows(std::string_view character, const std::string& before) const {
    if (character.size() == 1 && std::iscntrl(static_cast<unsigned char>(character[0])) != 0) {
        return false;  // new lines and other controls do not belong in a one-line field
    }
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
        const std::size_t len =
            std::min(SequenceLength(static_cast<unsigned char>(value[i])), value.size() - i);
        const std::string_view ch = value.substr(i, len);
        i += len;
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
    joined += utf8;
    Set(joined, true);
}

void InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) {
        return;
    }
    std::size_t cut = text_.size() - 1;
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
