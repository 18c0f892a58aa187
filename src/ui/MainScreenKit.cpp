/*
 * Builds UI nodes in layers: Box and Fill add a child and place it, Picture puts an image on a
 * node, and PictureBox, Label and MakeButton combine these. Each returned reference is to a node
 * or component in the parent's tree, so callers can adjust it further but do not own it.
 */
#include "ui/MainScreenKit.h"

#include <utility>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace orbalune::MainScreenKit {

engine::Node& Box(engine::Node& parent, std::string name, engine::Vec2 anchor,
                  engine::Vec2 position, engine::Vec2 size) {
    engine::Node& node = parent.AddChild(std::move(name));
    node.rect.emplace();
    // Both anchors are the same point, so the box keeps its own size and does not stretch with the
    // parent.
    node.rect->anchorMin = anchor;
    node.rect->anchorMax = anchor;
    node.rect->pivot = anchor;
    node.rect->anchoredPosition = position;
    node.rect->sizeDelta = size;
    return node;
}

engine::Node& Fill(engine::Node& parent, std::string name) {
    engine::Node& node = parent.AddChild(std::move(name));
    node.rect.emplace();
    node.rect->Stretch();
    return node;
}

engine::Image& Picture(engine::Node& node, std::string_view key, engine::Color color) {
    auto& image = node.AddComponent<engine::Image>();
    image.pictureKey = std::string(key);
    image.color = color;
    // Pictures let presses through unless the caller turns this on, as MakeButton does.
    image.raycastTarget = false;
    return image;
}

engine::Node& PictureBox(engine::Node& parent, std::string name, std::string_view key,
                         engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor) {
    engine::Node& node = Box(parent, std::move(name), anchor, position, size);
    // Box left the pivot at the anchor. Moving it to the middle makes position name the picture's
    // centre, whichever anchor is used.
    node.rect->pivot = {0.5f, 0.5f};
    Picture(node, key);
    return node;
}

engine::Node& Label(engine::Node& parent, std::string name, std::string_view text,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color,
                    std::string_view fontRole, engine::Vec2 anchor) {
    engine::Node& node = Box(parent, std::move(name), anchor, position, size);
    node.rect->pivot = {0.5f, 0.5f};
    engine::TextVisual visual;
    visual.text = std::string(text);
    visual.color = color;
    visual.outlineColor = kOutlineDark;
    visual.outlineWidth = 0.08f;  // a share of the font size
    visual.fontRole = std::string(fontRole);
    visual.fontSize = fontSize;
    node.text = std::move(visual);
    return node;
}

engine::Button& MakeButton(engine::Node& parent, std::string name, std::string_view picture,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           engine::Vec2 anchor) {
    engine::Node& node = Box(parent, std::move(name), anchor, position, size);
    node.rect->pivot = {0.5f, 0.5f};
    // With no picture the node gets no image at all, only the button.
    if (!picture.empty()) {
        Picture(node, picture).raycastTarget = true;
    }
    auto& button = node.AddComponent<engine::Button>();
    // An empty std::function would throw when called, so it is not added as a listener.
    if (onClick) {
        button.onClick.AddListener(std::move(onClick));
    }
    return button;
}

}  // namespace orbalune::MainScreenKit
