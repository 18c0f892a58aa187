// The rating and opinion windows and the addresses the settings open: the privacy policy, the
// terms of service, the store's review page and the support mail, all configured in the data
// folder and handed to the desktop through the device.

#include <string>

#include "engine/services/IDevice.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "services/MailManager.h"
#include "ui/AudioManager.h"
#include "ui/Links.h"
#include "ui/MainPopups.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

constexpr int kNetworkRow = 164;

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
    AddressRefused(address.empty());
    return false;
}

void UIManager::AddressRefused(bool noAddress) {
    if (audioManager != nullptr) {
        audioManager->ErrorSoundPlay();
    }
    if (showToast) {
        showToast(noAddress ? Text(StringRow::kComingSoon, "Coming soon")
                            : Text(kNetworkRow, "Please check your network connection."));
    }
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
    if (to.empty() || mailManager == nullptr) {
        return OpenAddress({}, "support mail");
    }
    mailManager->emailAddress = to;
    mailManager->device = device;
    if (mailManager->Compose()) {
        return true;
    }
    AddressRefused(false);
    return false;
}

}  // namespace orbalune
