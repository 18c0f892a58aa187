/*
 * Builds scene nodes for windows and screens out of a few nested helpers. Box and Fill create a
 * child node with its rect, and Picture and Label put an image or text on such a node. MakeButton
 * combines them: a box with a picture and a button component, then optional icon and caption
 * children laid out from the button's final size. The shorter overloads only fill in defaults and
 * pass on to the full ones.
 */
#include "ui/UiKit.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/LocalizingText.h"

namespace orbalune::UiKit {

// Both anchors are the same point, so the box keeps the given size whatever the size of its
// parent, and position is the offset from that point.
engine::Node& Box(engine::Node& parent, std::string name, engine::Vec2 anchor,
                  engine::Vec2 position, engine::Vec2 size, Pivot pivot) {
    engine::Node& node = parent.AddChild(std::move(name));
    engine::RectTransform rect;
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    // With AtAnchor, an anchor of {0, 1} is also the pivot, so the box's own corner sits at the
    // given position; otherwise its centre does.
    rect.pivot = pivot == Pivot::AtAnchor ? anchor : kCentre;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    node.rect = rect;
    return node;
}

engine::Node& Fill(engine::Node& parent, std::string name) {
    engine::Node& node = parent.AddChild(std::move(name));
    engine::RectTransform rect;
    // Stretches the rect with the parent instead of giving it a size of its own.
    rect.Stretch();
    node.rect = rect;
    return node;
}

engine::Image& Picture(engine::Node& node, std::string_view key, engine::Color color) {
    auto& image = node.AddComponent<engine::Image>();
    image.pictureKey = std::string(key);
    image.color = color;
    // Decoration only: the pointer goes to the buttons and panels that want it.
    image.raycastTarget = false;
    return image;
}

engine::Node& PictureBox(engine::Node& parent, std::string name, std::string_view key,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::Node& node = Box(parent, std::move(name), anchor, position, size);
    Picture(node, key);
    return node;
}

engine::Node& PictureBox(engine::Node& parent, std::string name, std::string_view key,
                         engine::Vec2 position, engine::Vec2 size) {
    return PictureBox(parent, std::move(name), key, kCentre, position, size);
}

engine::Node& Label(engine::Node& parent, std::string name, std::string_view fallback,
                    engine::Vec2 position, engine::Vec2 size, float fontSize,
                    std::string_view fontRole, int stringRow, LanguageManager* language) {
    // Only the font role differs from the default style; colour, outline and anchor keep the
    // TextStyle defaults.
    TextStyle style;
    style.fontRole = fontRole;
    return Label(parent, std::move(name), fallback, position, size, fontSize, style, stringRow,
                 language);
}

engine::Node& Label(engine::Node& parent, std::string name, std::string_view fallback,
                    engine::Vec2 position, engine::Vec2 size, float fontSize,
                    const TextStyle& style, int stringRow, LanguageManager* language) {
    engine::Node& node = Box(parent, std::move(name), style.anchor, position, size);
    engine::TextVisual text;
    text.text = std::string(fallback);
    text.fontSize = fontSize;
    text.fontRole = std::string(style.fontRole);
    text.color = style.color;
    text.outlineColor = style.outlineColor;
    text.outlineWidth = style.outlineWidth;
    node.text = text;
    // Either a negative row or a missing language manager leaves the fallback as plain text with
    // no localizing component.
    if (stringRow >= 0 && language != nullptr) {
        auto& localizing = node.AddComponent<LocalizingText>();
        localizing.languageManager = language;
        localizing.originalFont = std::string(style.fontRole);
        localizing.localizingIndex = stringRow;
        // Called last, once the manager, font and row it works from are set.
        localizing.SetLocalizing();
    }
    return node;
}

engine::Button& MakeButton(engine::Node& parent, std::string name, std::string_view picture,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           std::string_view icon, std::string_view caption, int stringRow,
                           LanguageManager* language) {
    return MakeButton(parent, std::move(name), picture, position, size, std::move(onClick),
                      ButtonStyle{}, icon, caption, stringRow, language);
}

engine::Button& MakeButton(engine::Node& parent, std::string name, std::string_view picture,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           const ButtonStyle& style, std::string_view icon,
                           std::string_view caption, int stringRow, LanguageManager* language) {
    // Done before anything is built, because the box, icon and caption are all measured from this
    // size: 60 x 120 becomes 96 x 120.
    if (style.raiseToMinSide) {
        size.x = std::max(size.x, kMinButtonSide);
        size.y = std::max(size.y, kMinButtonSide);
    }
    engine::Node& node = Box(parent, std::move(name), style.anchor, position, size);
    // Picture has just switched the pointer off for the image, so the style's choice must be set
    // after it.
    Picture(node, picture).raycastTarget = style.pictureCatchesPointer;
    auto& button = node.AddComponent<engine::Button>();
    // Calling an empty std::function throws, so a button without an action gets no listener.
    if (onClick) {
        button.onClick.AddListener([call = std::move(onClick)] { call(); });
    }
    // The shorter side sets the icon size, so it fits a wide button as well as a tall one: 400 x
    // 100 gives 55.
    const float side = std::min(size.x, size.y) * 0.55f;
    const bool both = !icon.empty() && !caption.empty();
    if (!icon.empty()) {
        // Alone, the icon is centred; beside a caption it moves to the left rim. For 400 x 100, x
        // is -200 + 49.5 = -150.5, so the icon spans -178 to -123.
        const float x = both ? -size.x * 0.5f + side * 0.9f : 0.0f;
        PictureBox(node, "Icon", icon, {0.5f, 0.5f}, {x, 4.0f}, {side, side});
    }
    if (!caption.empty()) {
        // From the icon's edge (or the rim) to the rim, clear of the rounded ends.
        const float left = both ? -size.x * 0.5f + side * 1.4f + 8.0f : -size.x * 0.5f + 14.0f;
        // For the same 400 x 100 button with an icon, left is -200 + 77 + 8 = -115 and right is
        // 186, so the label is 301 wide, centred at 35.5. Without an icon it runs from -186 to
        // 186, centred at 0.
        const float right = size.x * 0.5f - 14.0f;
        Label(node, "Label", caption, {(left + right) * 0.5f, 6.0f}, {right - left, size.y},
              size.y * 0.36f, "title", stringRow, language);
    }
    return button;
}

}  // namespace orbalune::UiKit
