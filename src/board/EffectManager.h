#pragma once

#include <vector>

#include "board/FrameWait.h"
#include "board/PoolBusyList.h"

namespace orbalune {

namespace engine {
class Node;
class Time;
struct Color;
}  // namespace engine

// A themed pop effect or a flying effect: one of several variants, each a child node with
// particles and, for flying effects, two pictures. Shown, it hides itself after _leftTime.
class EffectManager {
public:
    float _leftTime = 1.0f;
    int currentEffectIndex = 0;
    std::vector<engine::Node*> objectList;
    float falseDelay = 1.0f;

    // The effect's own node; its children are the variants.
    engine::Node* node = nullptr;
    // The pool that lists this item while it is shown.
    PoolEntry poolEntry;

    EffectManager(engine::Node& effectNode, float leftTime);

    [[nodiscard]] bool IsFree() const;
    // Shows the effect and restarts its lifetime.
    void Show(const engine::Time* time);
    void SetEffectBS3(int newIndex);
    void SetEffectBS3(int newIndex, const engine::Color& newColor);
    void SetExpandEffectBS3(int newIndex);
    void SetExpandEffectBS3(int newIndex, const engine::Color& color1);
    void SetExpandEffectBS3(int newIndex, const char* sprite1, const char* sprite2);
    void CurrentEffect_Disable();
    void ParticleEffects_Disable();
    void ParticleEffects_SetColor(const engine::Color& newColor);
    void Tick(const engine::Time& time);

private:
    [[nodiscard]] engine::Node* Current() const;
    FrameWait life_;
};

}  // namespace orbalune
