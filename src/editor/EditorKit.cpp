/*
 * Builds the editor's widgets as trees of nodes. Two placing functions create a node with its
 * rectangle, others put an image or text on it, and the buttons, toggles and fields are put
 * together from these, with the caller's callback attached as a listener. Nothing is kept here
 * between calls: the nodes belong to the parent passed in, and the caller gets references or
 * pointers to the parts it may want to change later.
 */
#include "editor/EditorKit.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Toggle.h"

namespace orbalune::EditorKit {

namespace {

constexpr engine::Color kOnGold = engine::Color::FromBytes(42, 22, 80);

}  // namespace

// Adds up estimated character widths and cuts before the first character that would leave no room
// for the ellipsis. At size 15 and width 50, a Latin letter counts 8.4 and the ellipsis 9, so six
// letters become four and an ellipsis, while five are returned whole: the last character needs no
// room after it.
std::string Fit(std::string_view text, float width, float size) {
    float used = 0.0f;
    const float ellipsis = size * 0.6f;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 character gives its length in bytes. Stepping by whole
        // characters means that a cut never splits one, provided the text is valid UTF-8.
        const std::size_t len = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
        // Hangul, kana and ideographs start at three bytes; Latin and the like stay narrower.
        used += size * (len >= 3 ? 1.0f : 0.56f);
        if (used + ellipsis > width && i + len < text.size()) {
            return std::string(text.substr(0, i)) + "\u2026";
        }
        i += len;
    }
    return std::string(text);
}

float FitSize(std::string_view text, float width, float size, std::string_view fontRole) {
    // Rough em widths: wide scripts a whole em, Latin and Cyrillic about six tenths, a little
    // more in the bold faces.
    const float narrow = fontRole == "body" ? 0.6f : 0.66f;
    float ems = 0.0f;
    float longest = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
        // A line break starts a new count, so the widest line decides the size, not the whole
        // text.
        if (text[i] == '\n') {
            ems = 0.0f;
        } else {
            ems += len >= 3 ? 1.0f : narrow;
        }
        longest = std::max(longest, ems);
        i += len;
    }
    constexpr float kSmallest = 9.0f;
    const float needed = longest * size;
    // Eight Latin letters in the body face make 4.8 ems, or 72 units at size 15; a width of 60
    // lowers the size to 12.5. Shrinking stops at 9, so very long text can still run over. Empty
    // text keeps its size.
    return needed > width && needed > 0.0f ? std::max(kSmallest, size * width / needed) : size;
}

engine::Node& At(engine::Node& parent, std::string name, float x, float y, float w, float h) {
    engine::Node& node = parent.AddChild(std::move(name));
    engine::RectTransform rect;
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    // Anchors and pivot sit at the top-left corner and the rectangle's y grows upwards, so a box
    // 20 units down is placed at -20.
    rect.anchoredPosition = {x, -y};
    rect.sizeDelta = {w, h};
    node.rect = rect;
    return node;
}

engine::Node& Fill(engine::Node& parent, std::string name, float left, float top, float right,
                   float bottom) {
    engine::Node& node = parent.AddChild(std::move(name));
    engine::RectTransform rect;
    // The margins are regrouped into the lower-left and upper-right corners. Negative margins make
    // the box reach beyond its parent, as the toggle's ring does.
    rect.Stretch({left, bottom}, {right, top});
    node.rect = rect;
    return node;
}

engine::Image& Picture(engine::Node& node, std::string_view key, engine::Color color, bool blocks) {
    auto& image = node.AddComponent<engine::Image>();
    image.pictureKey = std::string(key);
    image.color = color;
    image.raycastTarget = blocks;
    return image;
}

engine::Node& Framed(engine::Node& parent, std::string name, float x, float y, float w, float h,
                     engine::Color fill, engine::Color edge, bool blocks) {
    engine::Node& node = At(parent, std::move(name), x, y, w, h);
    // The edge colour covers the whole box, and the fill, a child one unit smaller on each side,
    // leaves only a thin frame of it visible. Children that callers add to the returned node come
    // after the fill.
    Picture(node, {}, edge, blocks);
    Picture(Fill(node, "Fill", 1.0f, 1.0f, 1.0f, 1.0f), {}, fill);
    return node;
}

engine::Node& Text(engine::Node& parent, std::string name, float x, float y, float w, float h,
                   std::string_view text, float size, engine::Color color,
                   engine::TextAlignment align, std::string_view fontRole) {
    engine::Node& node = At(parent, std::move(name), x, y, w, h);
    engine::TextVisual visual;
    visual.text = std::string(text);
    // Only the width is fitted; the height of the box plays no part in the size.
    visual.fontSize = FitSize(text, w, size, fontRole);
    visual.fontRole = std::string(fontRole);
    visual.color = color;
    visual.alignment = align;
    node.text = visual;
    return node;
}

engine::Node& Header(engine::Node& parent, std::string name, float x, float y, float w,
                     std::string_view text) {
    return Text(parent, std::move(name), x, y, w, 18.0f, text, kHeaderSize, kHeader,
                engine::TextAlignment::MiddleLeft, "title");
}

engine::Image& Panel(engine::Node& node) {
    engine::Image& edge = Picture(node, {}, kEdge, true);
    Picture(Fill(node, "PanelFill", 1.0f, 1.0f, 1.0f, 1.0f), {}, kPanel);
    // The image returned is the edge on the panel's own node, not the fill.
    return edge;
}

engine::Button& CaptionButton(engine::Node& parent, std::string name, float x, float y, float w,
                              float h, std::string_view caption, bool primary,
                              std::function<void()> onClick) {
    engine::Node& node = At(parent, std::move(name), x, y, w, h);
    Picture(node, primary ? "button_gold" : "button_violet");
    auto& button = node.AddComponent<engine::Button>();
    // An empty callback gets no listener, since calling an empty std::function throws.
    if (onClick) {
        button.onClick.AddListener([call = std::move(onClick)] { call(); });
    }
    Text(node, "Label", 4.0f, 0.0f, w - 8.0f, h, caption, kBodySize, primary ? kOnGold : kText,
         engine::TextAlignment::MiddleCenter, "title");
    return button;
}

engine::Button& PictureButton(engine::Node& parent, std::string name, float x, float y, float w,
                              float h, std::string_view picture, std::function<void()> onClick) {
    engine::Node& node = Framed(parent, std::move(name), x, y, w, h, kSlot, kEdge);
    auto& button = node.AddComponent<engine::Button>();
    if (onClick) {
        button.onClick.AddListener([call = std::move(onClick)] { call(); });
    }
    Picture(Fill(node, "Picture", 3.0f, 3.0f, 3.0f, 3.0f), picture).preserveAspect = true;
    return button;
}

// Exactly one node is made to show the on state: a fill added before the picture and caption, or a
// ring added after the picture, so that their order among the children differs. Picture and
// caption stay null in the result when none was asked for.
ToggleParts MakeToggle(engine::Node& parent, std::string name, float x, float y, float w, float h,
                       std::string_view caption, std::string_view picture,
                       std::function<void(bool)> onChange, bool ringWhenOn) {
    ToggleParts parts;
    engine::Node& node = Framed(parent, std::move(name), x, y, w, h, kSlot, kEdge);
    parts.node = &node;
    engine::Node* on = nullptr;
    if (!ringWhenOn) {
        on = &Fill(node, "On", 1.0f, 1.0f, 1.0f, 1.0f);
        Picture(*on, {}, kSlotOn);
    }
    if (!picture.empty()) {
        // Captioned pictures sit at the left, as an icon before its word.
        const float side = h - 6.0f;
        parts.picture = caption.empty() ? &Fill(node, "Picture", 3.0f, 3.0f, 3.0f, 3.0f)
                                        : &At(node, "Picture", 4.0f, 3.0f, side, side);
        Picture(*parts.picture, picture).preserveAspect = true;
    }
    if (ringWhenOn) {
        on = &Fill(node, "On", -2.0f, -2.0f, -2.0f, -2.0f);
        Picture(*on, "outline", kGold);
    }
    if (!caption.empty()) {
        const float left = picture.empty() ? 4.0f : h;
        parts.caption = &Text(node, "Label", left, 0.0f, w - left - 4.0f, h, caption, kBodySize,
                              kText, engine::TextAlignment::MiddleCenter);
    }
    auto& toggle = node.AddComponent<engine::Toggle>();
    toggle.SetGraphic(on);
    if (onChange) {
        toggle.onValueChanged.AddListener([call = std::move(onChange)](bool isOn) { call(isOn); });
    }
    parts.toggle = &toggle;
    return parts;
}

FieldParts MakeField(engine::Node& parent, std::string name, float x, float y, float w, float h,
                     engine::InputField::ContentType type, int characterLimit) {
    FieldParts parts;
    engine::Node& node = At(parent, std::move(name), x, y, w, h);
    Picture(node, {}, kEdge);
    // Frame and node are the same node here, because the edge colour is the image on the field's
    // outer box.
    parts.frame = &node;
    Picture(Fill(node, "Fill", 1.0f, 1.0f, 1.0f, 1.0f), {}, kField);
    // The text starts out empty, so its size isn't lowered and typed text begins at the full body
    // size, whatever the width of the field.
    engine::Node& text = Text(node, "Text", 6.0f, 0.0f, w - 12.0f, h, {}, kBodySize, kText,
                              engine::TextAlignment::MiddleLeft);
    auto& field = node.AddComponent<engine::InputField>();
    field.contentType = type;
    field.characterLimit = characterLimit;
    // The field is pointed at the text node made above, which must therefore exist first.
    field.textNode = &text;
    parts.field = &field;
    parts.node = &node;
    return parts;
}

}  // namespace orbalune::EditorKit
