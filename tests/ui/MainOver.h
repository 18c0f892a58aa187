/*
 * Puts a main screen on a persistent scene root and wires it to the managers of a headless game.
 * Boot the game first, since the constructor builds the screen and runs a frame, and keep it alive
 * as long as the screen, which holds pointers into it.
 */
#pragma once

// The main screen over a booted headless game, as the window puts them together.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/HeadlessGame.h"
#include "ui/MainScreen.h"

namespace orbalune::test {

struct MainOver {
    explicit MainOver(HeadlessGame& game) {
        scenes.AttachTo(game.runtime);
        engine::Node& root = scenes.persistentScene().AddRoot("MainScreenCanvas");
        root.rect.emplace();
        root.rect->Stretch();
        screen = &root.AddComponent<MainScreen>();
        screen->gameManager = &game.scene->gameManager;
        screen->uiManager = &game.scene->uiManager;
        screen->resourceManager = &game.scene->resourceManager;
        screen->tweens = &game.runtime.tweens();
        screen->Build({1080.0f, 1920.0f});
        game.Step();
    }
    engine::SceneManager scenes;
    MainScreen* screen = nullptr;
};

}  // namespace orbalune::test
