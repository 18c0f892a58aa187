// The game scene's boot: the title panel stays up while the board is built behind it.

#include "board/CellMaker.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "level/CSVReader.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

// The map settles before the board build takes the frames.
constexpr float kMapSettleTime = 0.5f;

}  // namespace

void UIManager::DrawSplashAndLoad() {
    if (runtime == nullptr) {
        return;
    }
    runtime->sequences().StopSequence(bootHandle_);
    booting_ = true;
    bootHandle_ = runtime->sequences().StartSequence(this, SplashAndLoadSequence());
}

void UIManager::ShowTitlePanel(bool shown) const {
    if (titlePanel != nullptr && titlePanel->activeSelf() != shown) {
        titlePanel->SetActive(shown);
    }
}

void UIManager::DestroyTitlePanel() {
    titlePanel = nullptr;
    if (destroyTitlePanel) {
        destroyTitlePanel();
    }
}

engine::Sequence UIManager::SplashAndLoadSequence() {
    const auto build = [this] {
        if (cellMaker != nullptr && gameManager != nullptr) {
            cellMaker->CreateGrid(gameManager->gridSizeX, gameManager->gridSizeY);
        }
    };
    if (CSVReader::isLevelEditor) {
        ShowTitlePanel(false);
        if (cellMaker != nullptr) {
            cellMaker->SetLoadingStatus(false);
        }
        build();
        co_await engine::NextFrame();
        DestroyTitlePanel();
        booting_ = false;
        co_return;
    }
    ShowTitlePanel(true);
    if (cellMaker != nullptr) {
        cellMaker->SetLoadingStatus(true);
    }
    co_await engine::NextFrame();
    if (levelScrollPosSet) {
        levelScrollPosSet();
    }
    // Real time: the game's clock may stand still until the start-up lets it run.
    co_await engine::WaitRealtime(kMapSettleTime);
    build();
    while (cellMaker != nullptr && cellMaker->isLoading) {
        co_await engine::NextFrame();
    }
    // The main window follows from the start-up (GameManager.DelayStart) once any consent
    // question is answered, so it is opened there, once.
    ShowTitlePanel(false);
    co_await engine::NextFrame();
    DestroyTitlePanel();
    booting_ = false;
}

}  // namespace orbalune
