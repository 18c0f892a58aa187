#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/CodeManager.h"

namespace orbalune {

namespace engine {
class ITrackingConsent;
class PreferenceStore;
}  // namespace engine

// The tracking-consent step that ends the consent steps: asks the platform's question (a
// desktop has none and passes), records the answer and hands on to the services' start.
class ATTManager {
public:
    ORB_LOG_CLASS(ATTManager);

    engine::PreferenceStore* preferenceStore = nullptr;
    // Null: no question on this platform.
    engine::ITrackingConsent* trackingConsent = nullptr;
    // The game controller's services start (SDKInit).
    std::function<void()> sdkInit;
    // The device region, for the description's language.
    std::string region;

    // The description window ("ConsentDescPopup") and which of its two texts it shows.
    bool descPopupShown = false;
    bool descKorean = false;

    void ShowConsentView();
    void ShowDescPopup();
    void OnTouchConsentViewOKBtn();
    void HandleShowConsentViewMsg(std::string_view a_oMsg);
    void GoToNext();

    // Reads "True" or "False" (any case, spaces around); false when it is neither.
    static bool ParseAnswer(std::string_view answer, bool& value);
};

}  // namespace orbalune
