/*
 * Builds the stack of sprite nodes that makes up a bubble and sets what each one shows. Build
 * makes the nodes once, hidden; later drawing changes picture keys and enabled flags through
 * SetPicture, which also keeps the colour-blind mark in step with the colour. Whether marks are
 * wanted at all is held separately, in the mark node's active state, so a mark is seen only when
 * both agree.
 */
#include "board/BubblePictures.h"

#include <array>
#include <charconv>

#include "board/BoardSpecials.h"
#include "board/ResourceManager.h"
#include "engine/scene/Node.h"

namespace orbalune {

namespace {

// The sprite starts disabled, so a new node draws nothing until SetPicture gives it a key.
engine::Node* MakeSprite(engine::Node& parent, const char* name, int order) {
    engine::Node& n = parent.AddChild(name);
    n.sprite.emplace();
    n.sprite->enabled = false;
    n.sprite->sortingOrder = order;
    return &n;
}

}  // namespace

BubblePictures BubblePictures::Build(engine::Node& parent, bool marks) {
    BubblePictures p;
    p.holder = &parent.AddChild("Sprite");
    p.color0 = MakeSprite(*p.holder, "Color_0", 1);
    // Above the overlays, under the counter number.
    p.mark = &AddMark(*p.color0, marks);
    // AddMark has set one above the first colour, here 2, which would put the mark under the
    // overlay at 4.
    p.mark->sprite->sortingOrder = 5;
    p.color1 = MakeSprite(*p.holder, "Color_1", 2);
    p.base = MakeSprite(*p.holder, "Special_0", 3);
    p.overlay = MakeSprite(*p.holder, "Special_1", 4);
    p.counter = &p.holder->AddChild("Count");
    p.counter->text.emplace();
    p.counter->text->sortingOrder = 5;
    p.counter->text->fontRole = "number";
    p.blackHole = MakeSprite(*p.holder, "BlackHole", 3);
    // Unlike the others, this sprite stays enabled with a fixed picture, and the node's active
    // state decides whether it shows.
    p.blackHole->sprite->enabled = true;
    p.blackHole->sprite->pictureKey = "black_hole";
    p.blackHole->SetActive(false);
    return p;
}

void BubblePictures::DrawCopy(const ResourceManager& resources, int baseSpecial, int overlaySpecial,
                              int specialCount, int color0Number, int color1Number) const {
    const int overlayNumber = overlaySpecial;
    // Cleared first because the same nodes are drawn again for other bubbles, and only the counter
    // branch below writes a number.
    SetCounterText(counter, 0);
    if (baseSpecial == BoardSpecials::kOrdinary) {
        SetPicture(color0, resources.Ball(color0Number));
        SetPicture(color1, {});
        SetPicture(base, {});
    } else if (baseSpecial == BoardSpecials::kDuet) {
        SetPicture(color0, resources.Ball(color0Number));
        SetPicture(color1, resources.DuetHalf(color1Number));
        SetPicture(base, {});
    } else {
        SetPicture(color0, {});
        SetPicture(color1, {});
        SetPicture(base, resources.Base(baseSpecial));
    }
    if (BoardSpecials::IsCounter(overlayNumber)) {
        SetPicture(overlay, {});
        SetCounterText(counter, overlayNumber - 4);
        // Must come after SetPicture on color0, which turns the mark back on for a coloured ball.
        HideMark(color0);
    } else if (overlayNumber == BoardSpecials::kCurtain) {
        SetPicture(overlay, resources.State(specialCount));
    } else if (overlayNumber == BoardSpecials::kMask) {
        // A worn-out mask draws nothing over the bubble. Any other count picks a state picture two
        // further on, so count 1 uses State(3), while a curtain uses its count directly.
        if (specialCount == BoardSpecials::kMaskWornOut) {
            SetPicture(overlay, {});
        } else {
            SetPicture(overlay, resources.State(specialCount + 2));
        }
    } else if (overlayNumber == BoardSpecials::kNone) {
        SetPicture(overlay, {});
    } else {
        SetPicture(overlay, resources.Overlay(overlayNumber));
    }
}

engine::Node& AddMark(engine::Node& picture, bool shown) {
    engine::Node& mark = picture.AddChild(std::string(kMarkNodeName));
    mark.sprite.emplace();
    mark.sprite->enabled = false;
    mark.sprite->sortingOrder = picture.sprite ? picture.sprite->sortingOrder + 1 : 0;
    mark.SetActive(shown);
    return mark;
}

void ShowMarks(engine::Node& root, bool shown) {
    // Stops at a mark and does not search below it; any other node is only passed through to its
    // children.
    if (root.name == kMarkNodeName && root.sprite) {
        SetShown(&root, shown);
        return;
    }
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        ShowMarks(*root.child(i), shown);
    }
}

void SetPicture(engine::Node* node, const std::string& key) {
    if (node == nullptr || !node->sprite) {
        return;
    }
    node->sprite->enabled = !key.empty();
    node->sprite->pictureKey = key;
    if (node->childCount() == 0) {
        return;
    }
    // Only the first child is looked at, so a mark must be added to its picture before any other
    // child.
    engine::Node* mark = node->child(0);
    if (mark->name != kMarkNodeName || !mark->sprite) {
        return;
    }
    // The coloured bubbles' keys are "bubble_<colour>"; the grey one has no mark.
    constexpr std::string_view kBall = "bubble_";
    const std::string_view name(key);
    const bool coloured = name.starts_with(kBall) && name != "bubble_gray";
    // "bubble_red" turns on the mark "mark_red"; the grey ball, a special's picture or an empty
    // key turns the mark off.
    mark->sprite->enabled = coloured;
    if (coloured) {
        // Short keys: no allocation.
        mark->sprite->pictureKey.assign("mark_").append(name.substr(kBall.size()));
    }
}

void HideMark(engine::Node* picture) {
    if (picture == nullptr || picture->childCount() == 0) {
        return;
    }
    engine::Node* mark = picture->child(0);
    if (mark->name == kMarkNodeName && mark->sprite) {
        mark->sprite->enabled = false;
    }
}

void SetCounterText(engine::Node* node, int value) {
    if (node == nullptr || !node->text) {
        return;
    }
    if (value <= 0) {
        node->text->text.clear();
        return;
    }
    AssignNumber(node->text->text, value);
}

void AssignNumber(std::string& text, int value) {
    // Twelve characters hold any 32-bit int, since the longest, -2147483648, takes eleven.
    // to_chars writes no terminator, so the text is assigned up to result.ptr.
    std::array<char, 12> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text.assign(buffer.data(), result.ptr);
}

void SetShown(engine::Node* node, bool shown) {
    // SetActive is called only on a real change, so repeated calls with the same value do nothing.
    if (node != nullptr && node->activeSelf() != shown) {
        node->SetActive(shown);
    }
}

}  // namespace orbalune
