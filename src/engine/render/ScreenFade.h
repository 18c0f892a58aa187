#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace orbalune::engine {

// A colour laid over the whole screen, above every canvas: scene changes and the loading cover
// tween its alpha. Alpha 0 draws nothing.
class ScreenFade : public Component {
public:
    Color color = Color::Clear();
};

}  // namespace orbalune::engine
