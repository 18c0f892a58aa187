// The hub's ad requests: each is logged when showLog is set and goes to the ad adapter.

#include "services/AdManager.h"
#include "services/SDKManager.h"

namespace orbalune {

void SDKManager::InitializeAds() {
    if (adManager != nullptr) {
        adManager->Initialize();
    }
}

void SDKManager::RequestAD_Interstitial() {
    LogCall(static_cast<const char*>(__func__));
    if (adManager != nullptr) {
        adManager->Interstitial();
    }
}

void SDKManager::RequestAD_RewardVideo(int num) {
    LogCall(static_cast<const char*>(__func__));
    if (adManager != nullptr) {
        adManager->RewardVideo(num);
    }
}

void SDKManager::RequestAD_Banner() {
    LogCall(static_cast<const char*>(__func__));
    if (adManager != nullptr) {
        adManager->Banner();
    }
}

}  // namespace orbalune
