/*
 * Every answer, from the platform's question or the OK button, ends in HandleShowConsentViewMsg,
 * which stores it before calling sdkInit, so the services' start can already read it. The
 * collaborators are set from outside, and each is checked before use.
 */
#include "services/ATTManager.h"

#include <algorithm>
#include <cctype>

#include "engine/services/ITrackingConsent.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "services/GDPRCheck.h"

namespace orbalune {

// Leaves value untouched when it returns false.
bool ATTManager::ParseAnswer(std::string_view answer, bool& value) {
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.front())) != 0) {
        answer.remove_prefix(1);
    }
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back())) != 0) {
        answer.remove_suffix(1);
    }
    // Only the answer is lowered, so word must be lower case; lengths must match too, so " TRUE "
    // passes but "true1" does not.
    const auto same = [answer](std::string_view word) {
        return std::ranges::equal(answer, word, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    };
    if (same("true")) {
        value = true;
        return true;
    }
    if (same("false")) {
        value = false;
        return true;
    }
    return false;
}

void ATTManager::ShowConsentView() {
    if (trackingConsent == nullptr) {
        HandleShowConsentViewMsg("True");
        return;
    }
    // The callback holds this, so the manager must outlive a pending question.
    trackingConsent->Ask([this](const std::string& answer) { HandleShowConsentViewMsg(answer); });
}

void ATTManager::ShowDescPopup() {
    if (preferenceStore != nullptr && !preferenceStore->Get(PrefKeys::kIsEnableShowConsentView)) {
        OnTouchConsentViewOKBtn();
        return;
    }
    descKorean = region == kKoreaRegion;
    descPopupShown = true;
}

void ATTManager::OnTouchConsentViewOKBtn() {
    HandleShowConsentViewMsg("True");
}

void ATTManager::HandleShowConsentViewMsg(std::string_view a_oMsg) {
    bool agreed = false;
    // An unreadable answer counts as a refusal.
    if (!ParseAnswer(a_oMsg, agreed)) {
        agreed = false;
    }
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kIsAgreeTracking, agreed);
        // With this cleared, later ShowDescPopup calls skip the window.
        preferenceStore->Set(PrefKeys::kIsEnableShowConsentView, false);
    }
    descPopupShown = false;
    if (sdkInit) {
        sdkInit();
    }
}

// Starts the services without changing the stored answer.
void ATTManager::GoToNext() {
    if (sdkInit) {
        sdkInit();
    }
}

}  // namespace orbalune
