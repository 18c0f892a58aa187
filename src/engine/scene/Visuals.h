#pragma once

#include <cstdint>
#include <string>

#include "engine/Vec2.h"
#include "engine/scene/Color.h"
#include "engine/text/TextLayout.h"

namespace orbalune::engine {

// A picture drawn at its node. The platform looks the key up in its atlases; the node's world
// transform places it. Higher sortingOrder draws on top; ties draw in tree order.
struct SpriteVisual {
    bool enabled = true;
    std::string pictureKey;
    Color color = Color::White();
    int sortingOrder = 0;
    // Drawn size in local units; zero means the picture's own size.
    Vec2 size{};
    bool flipX = false;
    bool flipY = false;
};

// Where text sits in its box, as the nine anchors of a text box.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text drawn at its node, inside the node's rect when it has one. fontRole names the face the
// platform picks (it switches faces per language); it is a role, not a file. In a rect the text
// keeps inside it by one rule (TextFitter): it breaks into lines where its script allows, as
// many as the rect's height holds, and shrinks from fontSize down to a floor when that is not
// enough.
struct TextVisual {
    bool enabled = true;
    std::string text;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;  // 0: no outline
    std::string fontRole = "body";
    float fontSize = 40.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    int sortingOrder = 0;
    // Lines may break inside the rect (false: only at line feeds, e.g. a number).
    bool wrap = true;
    // The smallest size the text shrinks to, as a share of fontSize (TextFitter::FloorOf).
    float floorShare = 0.75f;
    // At most this many lines; 0: as many as the rect's height holds.
    int maxLines = 0;
    // The text as last laid out in its rect, with what it was made from.
    mutable TextLayoutCache layout;
};

// A burst of particles. Only the state lives here; the platform simulates and draws the
// particles, restarting whenever playSerial changes.
struct ParticleBurst {
    int count = 10;
    Color startColor = Color::White();
    float lifetime = 0.5f;  // seconds
    float speed = 3.0f;     // world units per second
    float size = 0.2f;      // world units
    int sortingOrder = 0;
    bool playing = false;
    std::uint32_t playSerial = 0;

    void Play() {
        playing = true;
        ++playSerial;
    }
    void Stop() { playing = false; }
};

}  // namespace orbalune::engine
