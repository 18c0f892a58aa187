// The rating and opinion windows and the addresses the settings open: the privacy policy, the
// terms of service, the store's review page and the support mail, all configured in the data
// folder and handed to the desktop through the device.

#include <string>

#include "common/VersionManager.h"
#include "engine/services/IDevice.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "ui/AudioManager.h"
#include "ui/Links.h"
#include "ui/MainPopups.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

constexpr int kNetworkRow = 164;
constexpr std::string_view kProductName = "Orbalune";

}  // namespace

const Links& UIManager::links() {
    if (!links_) {
        links_ = std::make_unique<Links>();
        links_->Load(CSVReader::resourcesFolder.string());
    }
    return *links_;
}

void UIManager::Rated() {
    if (gameManager != nullptr && gameManager->preferenceStore != nullptr) {
        gameManager->preferenceStore->Set(PrefKeys::kRateUs, true);
    }
}

void UIManager::RateWindowOpen() {
    rateAsked = true;
    // Closing goes back to what was in front: the level start window or the settings.
    const std::string& front = currentWindow.empty() ? currentWindowReport : currentWindow;
    rateReturnWindow = front == "setting" ? "setting" : "mission";
    rateThanksShown = false;
    rateWindowShown = true;
    OpenWindow("rate");
}

void UIManager::OpinionWindowOpen() {
    opinionWindowShown = true;
    OpenWindow("opinion");
}

void UIManager::RateWindowCheck() {
    // Never in the editor's test play, and only over the start window alone: a popup already
    // up (a bonus, a reward) keeps the question for a later start window.
    if (rateAsked || rateWindowShown || CSVReader::isLevelEditor || gameManager == nullptr ||
        gameManager->preferenceStore == nullptr || gameManager->dailyMissionType > 0 ||
        ShownFrontWindow() != nullptr) {
        return;
    }
    const engine::PreferenceStore& store = *gameManager->preferenceStore;
    if (store.Get(PrefKeys::kRateUs) || store.Get(PrefKeys::kClearLevel) < kRateAskClearLevel) {
        return;
    }
    RateWindowOpen();
}

bool UIManager::OpenAddress(const std::string& address, std::string_view what) {
    if (address.empty()) {
        ORB_WARN(std::string(what) + ": no usable address in " + std::string(Links::kFileName));
    } else if (device == nullptr) {
        ORB_WARN(std::string(what) + ": nothing here opens addresses");
    } else if (device->OpenUrl(address)) {
        ORB_LOG(std::string(what) + " : " + address);
        return true;
    } else {
        ORB_WARN(std::string(what) + ": the desktop did not open " + address);
    }
    if (audioManager != nullptr) {
        audioManager->ErrorSoundPlay();
    }
    if (showToast) {
        showToast(address.empty() ? Text(StringRow::kComingSoon, "Coming soon")
                                  : Text(kNetworkRow, "Please check your network connection."));
    }
    return false;
}

bool UIManager::OpenPrivacyPolicy() {
    return OpenAddress(links().privacyPolicy, "privacy policy");
}

bool UIManager::OpenTermsOfService() {
    return OpenAddress(links().termsOfService, "terms of service");
}

bool UIManager::ReviewURLOpen() {
    return OpenAddress(links().storeReview, "store review");
}

bool UIManager::ComposeSupportMail() {
    const std::string& to = links().supportMail;
    if (to.empty()) {
        return OpenAddress({}, "support mail");
    }
    const std::string group = gameManager != nullptr && gameManager->preferenceStore != nullptr
                                  ? gameManager->preferenceStore->Get(PrefKeys::kAbTestGroup)
                                  : std::string("a");
    const std::string model = device != nullptr ? device->Model() : "unknown";
    const std::string os = device != nullptr ? device->OperatingSystem() : "unknown";
    const std::string body = "Please write your questions : \r\n\r\n\r\n\r\n\r\nDevice : " + model +
                             "\r\nOS : " + os + "\r\nGame Version : v" +
                             std::string(VersionManager::VersionString()) + "-" + group;
    return OpenAddress(Links::MailTo(to, std::string(kProductName) + " CS Report", body),
                       "support mail");
}

}  // namespace orbalune
