// Built only with the window platform, as the window host it stands on.
#ifdef ORBALUNE_HAS_SDL

#include "app/WindowEditor.h"

#include <limits>
#include <string>

#include "app/PlaytestProbe.h"
#include "app/WindowGame.h"
#include "app/WindowHost.h"
#include "editor/EditorScreen.h"
#include "editor/EditorStatic.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/GameScene.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "ui/GameScreenShape.h"
#include "ui/LanguageManager.h"

namespace orbalune::app {

WindowEditor::WindowEditor(WindowHost& host, const WindowEditorSetup& setup)
    : host_(host), setup_(setup) {
    // The string table comes from the data folder, in the player's language.
    CSVReader::resourcesFolder = setup.dataDir;
    languageRoot_ = &host.scenes().persistentScene().AddRoot("EditorLanguage");
    language_ = &languageRoot_->AddComponent<LanguageManager>();
    language_->preferenceStore = setup.store;
    language_->device = setup.device;
    language_->Initialize();
    if (setup.store != nullptr && setup.store->Get(PrefKeys::kIsSetLanguage)) {
        testStore_.Set(PrefKeys::kIsSetLanguage, true);
        testStore_.Set(PrefKeys::kLanguage, setup.store->Get(PrefKeys::kLanguage));
    }
    UseEditorLanguage();

    EditorStatic::testLevel = setup.level > 0 ? setup.level : 1;
    manager_ = std::make_unique<EditorManager>(host.runtime(), setup.dataDir,
                                               setup.dataDir / "Resources" / "LevelData");
    manager_->text.SetSource([language = language_](int row) -> std::string {
        return row < static_cast<int>(language->gameString.size()) ? language->GetString(row)
                                                                   : std::string{};
    });
    manager_->testHost = this;
    screen_ =
        std::make_unique<EditorScreen>(host.runtime(), host.scenes(), host.router(), *manager_);
    // Before the screen's input: a scene is loaded or unloaded between frames of the game.
    tick_ = host.runtime().RegisterScoped(
        engine::FramePhase::Update, [this](const engine::Time& /*time*/) { Tick(); },
        std::numeric_limits<int>::min());
    if (const auto probeFile = PlaytestProbe::FileFromEnvironment(); !probeFile.empty()) {
        probe_.emplace(probeFile);
        // After the screen has read the editor back into its widgets.
        probeTick_ = host.runtime().RegisterScoped(
            engine::FramePhase::LateUpdate,
            [this](const engine::Time& /*time*/) {
                if (host_.game() == nullptr && !manager_->hiddenForTest) {
                    probe_->Tick(*manager_, *screen_, host_.scenes());
                }
            },
            2000);
    }
    manager_->Start();
}

WindowEditor::~WindowEditor() {
    // The window closed on unsaved edits: they go to the side file, whose recovery the next
    // start of the level offers, instead of being lost with the window.
    if (manager_->levelEdit) {
        manager_->Autosave();
    }
    host_.UnloadGame();
    screen_.reset();
    manager_.reset();
    host_.scenes().persistentScene().root().DestroyChild(*languageRoot_);
}

void WindowEditor::UseEditorLanguage() {
    host_.platform().Renderer().Text().SetLanguage(language_->languageNumber);
}

bool WindowEditor::BeginLoadGame() {
    if (unloadPending_) {
        return false;
    }
    loadPending_ = host_.game() == nullptr;
    return true;
}

bool WindowEditor::GameLoaded() const {
    return !loadPending_ && host_.game() != nullptr && host_.game()->scene().Started();
}

void WindowEditor::Tick() {
    if (unloadPending_) {
        unloadPending_ = false;
        host_.UnloadGame();
        host_.platform().SetScreenShape(engine::ScreenShape::Any());
        CSVReader::isLevelEditor = true;
        UseEditorLanguage();
        host_.router().enabled = true;
    }
    if (!loadPending_) {
        return;
    }
    loadPending_ = false;
    // The window keeps its size: the game shows the chosen device's shape centred in it. The
    // landscape toggle keeps the last device's shape too: the game has no landscape layout (its
    // bars and launcher are the phone's).
    host_.platform().SetScreenShape(EditorStatic::deviceRatio > 0.0f
                                        ? engine::ScreenShape::Fixed(EditorStatic::deviceRatio)
                                        : GameScreenShape::kShape);
    WindowGameSetup game;
    game.store = &testStore_;
    game.dataDir = setup_.dataDir;
    game.device = setup_.device;
    game.sound = setup_.sound;
    game.levelEditor = true;
    WindowGame& window = host_.LoadGame(game, 0);
    window.scene().uiManager.returnToEditor = [this] {
        // The game lets go of the input now and goes at the start of the next frame, outside
        // its own frame work.
        host_.router().enabled = false;
        manager_->TestEnded();
        unloadPending_ = true;
    };
}

}  // namespace orbalune::app

#endif  // ORBALUNE_HAS_SDL
