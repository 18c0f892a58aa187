/*
 * Drives a pooled effect whose child nodes are alternative variants, with currentEffectIndex
 * selecting one. A caller first prepares a variant through one of the Set methods, then Show
 * starts the lifetime, activates the parent node and plays the particles. Tick ends it by
 * switching off the variant and the parent. The methods reach the variant through Current, so an
 * index outside objectList leaves the variants untouched.
 */
#include "board/EffectManager.h"

#include "engine/scene/Node.h"

namespace orbalune {

namespace {

void SetParticleColor(engine::Node& n, const engine::Color& color) {
    if (n.particles) {
        n.particles->startColor = color;
    }
}

void StopParticles(engine::Node& n) {
    if (n.particles && n.particles->playing) {
        n.particles->Stop();
    }
}

}  // namespace

EffectManager::EffectManager(engine::Node& effectNode, float leftTime)
    : _leftTime(leftTime), falseDelay(leftTime), node(&effectNode) {
    for (std::size_t i = 0; i < effectNode.childCount(); ++i) {
        objectList.push_back(effectNode.child(i));
    }
    // Variants start hidden because the setters activate the chosen one without hiding all the
    // others.
    for (engine::Node* variant : objectList) {
        if (variant->activeSelf()) {
            variant->SetActive(false);
        }
    }
}

bool EffectManager::IsFree() const {
    return !node->activeSelf();
}

engine::Node* EffectManager::Current() const {
    if (currentEffectIndex < 0 ||
        static_cast<std::size_t>(currentEffectIndex) >= objectList.size()) {
        return nullptr;
    }
    return objectList[static_cast<std::size_t>(currentEffectIndex)];
}

void EffectManager::Show(const engine::Time* time) {
    // Showing again restarts the lifetime.
    life_.Begin(time);
    node->SetActive(true);
    poolEntry.Shown();
    // Plays the variant and its direct children, but doesn't activate the variant. Tick switches
    // it off at the end, so each new showing needs a Set call first.
    if (engine::Node* current = Current()) {
        for (std::size_t i = 0; i < current->childCount(); ++i) {
            if (current->child(i)->particles) {
                current->child(i)->particles->Play();
            }
        }
        if (current->particles) {
            current->particles->Play();
        }
    }
}

void EffectManager::SetEffectBS3(int newIndex) {
    // Must run before the index changes, since it acts on the current variant; afterwards the old
    // one would stay active.
    ParticleEffects_Disable();
    currentEffectIndex = newIndex;
    if (engine::Node* current = Current()) {
        current->SetActive(true);
    }
}

void EffectManager::SetEffectBS3(int newIndex, const engine::Color& newColor) {
    ParticleEffects_Disable();
    currentEffectIndex = newIndex;
    // Comes after the index change, so the tint goes to the new variant and not the one just
    // switched off.
    ParticleEffects_SetColor(newColor);
    if (engine::Node* current = Current()) {
        current->SetActive(true);
    }
}

// The expand setters don't switch off the previous variant, so when the index changes it should
// already be hidden, by Tick or CurrentEffect_Disable.
void EffectManager::SetExpandEffectBS3(int newIndex) {
    currentEffectIndex = newIndex;
    if (engine::Node* current = Current()) {
        current->SetActive(true);
    }
}

void EffectManager::SetExpandEffectBS3(int newIndex, const engine::Color& color1) {
    currentEffectIndex = newIndex;
    if (engine::Node* current = Current()) {
        // A variant without this child or its sprite is still shown, just not recoloured.
        if (engine::Node* picture = current->FindChild("Sprite_0");
            picture != nullptr && picture->sprite.has_value()) {
            picture->sprite->color = color1;
        }
        current->SetActive(true);
    }
}

void EffectManager::SetExpandEffectBS3(int newIndex, const char* sprite1, const char* sprite2) {
    currentEffectIndex = newIndex;
    if (engine::Node* current = Current()) {
        if (engine::Node* p0 = current->FindChild("Sprite_0");
            p0 != nullptr && p0->sprite.has_value()) {
            p0->sprite->pictureKey = sprite1;
        }
        if (engine::Node* p1 = current->FindChild("Sprite_1");
            p1 != nullptr && p1->sprite.has_value()) {
            p1->sprite->pictureKey = sprite2;
        }
        current->SetActive(true);
    }
}

void EffectManager::CurrentEffect_Disable() {
    if (engine::Node* current = Current()) {
        current->SetActive(false);
    }
}

void EffectManager::ParticleEffects_Disable() {
    engine::Node* current = Current();
    if (current == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < current->childCount(); ++i) {
        StopParticles(*current->child(i));
    }
    StopParticles(*current);
    current->SetActive(false);
}

void EffectManager::ParticleEffects_SetColor(const engine::Color& newColor) {
    engine::Node* current = Current();
    if (current == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < current->childCount(); ++i) {
        SetParticleColor(*current->child(i), newColor);
    }
    SetParticleColor(*current, newColor);
}

void EffectManager::Tick(const engine::Time& time) {
    // The length is falseDelay, which the constructor copies from leftTime; changing _leftTime
    // later has no effect here.
    if (life_.Step(time, falseDelay)) {
        ParticleEffects_Disable();
        node->SetActive(false);
    }
}

}  // namespace orbalune
