// The consent steps of the start-up: the regional agreement windows, then the tracking step,
// then the services start and, on the very first start, level 1.

#include "editor/EditorStatic.h"
#include "engine/Runtime.h"
#include "engine/services/IDevice.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "services/ATTManager.h"
#include "services/AndroidGamesServiceManager.h"
#include "services/GDPRCheck.h"
#include "services/SDKManager.h"
#include "ui/UIManager.h"

namespace orbalune {

// Without a device the result is an empty string, so callers need no null check of their own.
std::string GameManager::Region() const {
    return device != nullptr ? device->Region() : std::string();
}

// Shows at most one agreement window and then stops; GDPRCheckKO or GDPRCheckEU resumes the
// start-up from there. In the level editor, or without a preference store to read the stored
// agreement from, it goes straight on to the tracking step.
void GameManager::DeviceLocaleCheck() {
    if (!CSVReader::isLevelEditor) {
        const std::string region = Region();
        ORB_LOG("Region : " + region);
        if (preferenceStore != nullptr) {
            // A Korean region with its agreement already stored skips the EU branch as well,
            // because that hangs on this outer test.
            if (region == kKoreaRegion) {
                if (!preferenceStore->Get(PrefKeys::kAgreementKo)) {
                    // Both toggles start off each time the window opens, since GDPRCheckKO goes on
                    // only when both are set.
                    agreementToggles = {};
                    gdprKoShown = true;
                    if (uiManager != nullptr) {
                        uiManager->OpenWindow("gdpr_ko");
                    }
                    return;
                }
            } else if (GDPRCheck(region) && !preferenceStore->Get(PrefKeys::kAgreementEu)) {
                gdprEuShown = true;
                if (uiManager != nullptr) {
                    uiManager->OpenWindow("gdpr_eu");
                }
                return;
            }
        }
    }
    if (attManager != nullptr) {
        attManager->region = Region();
        attManager->ShowConsentView();
    } else {
        SDKInit();
    }
}

void GameManager::GDPRCheckKO() {
    // With one toggle on and the other off, nothing is stored and the window stays pending. Once
    // accepted, the cleared shown flag makes a repeated call do nothing, so the next step is not
    // started twice.
    if (!gdprKoShown || !agreementToggles[0] || !agreementToggles[1]) {
        return;
    }
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kAgreementKo, true);
    }
    gdprKoShown = false;
    if (attManager != nullptr) {
        attManager->region = Region();
        attManager->ShowConsentView();
    } else {
        SDKInit();
    }
}

void GameManager::GDPRCheckEU() {
    if (!gdprEuShown) {
        return;
    }
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kAgreementEu, true);
    }
    gdprEuShown = false;
    if (attManager != nullptr) {
        attManager->region = Region();
        attManager->ShowConsentView();
    } else {
        SDKInit();
    }
}

void GameManager::SDKInit() {
    // The consent steps are over: what the player does from here on is reported.
    if (sdkManager != nullptr) {
        sdkManager->ConsentSettled();
    }
    if (uiManager != nullptr) {
        uiManager->OpenWindow("main");
    }
    if (runtime != nullptr) {
        // FirstStart needs the runtime to drive its waits; without one the automatic first level
        // is skipped and the services start at once.
        runtime->sequences().StartSequence(this, FirstStart());
    } else {
        StartServices();
    }
}

engine::Sequence GameManager::FirstStart() {
    co_await engine::NextFrame();
    if (!CSVReader::isLevelEditor && preferenceStore != nullptr &&
        preferenceStore->Get(PrefKeys::kFirstStart)) {
        level = 1;
        const bool agreed = preferenceStore->Get(PrefKeys::kAgreementKo) ||
                            preferenceStore->Get(PrefKeys::kAgreementEu);
        // The agreement result changes only the length of the pause, 0.6 s or 0.1 s; the level
        // starts either way.
        if (!agreed && GDPRCheck(Region())) {
            ORB_WARN("bIsAgree : False");
            co_await engine::Wait(0.6f);
        } else {
            co_await engine::Wait(0.1f);
        }
        // Cleared before the level starts, so later launches skip this block and only start the
        // services.
        preferenceStore->Set(PrefKeys::kFirstStart, false);
        GameStart();
    }
    StartServices();
}

void GameManager::StartServices() {
    if (sdkManager != nullptr) {
        sdkManager->SDKStart(true);
    }
    if (androidGamesService != nullptr) {
        androidGamesService->ActivateGamesService();
    }
}

}  // namespace orbalune
