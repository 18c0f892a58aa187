/*
 * Wires the four analytics adapters to shared data, initializes them and runs their timed start.
 * Set wallClock before Link, which copies the pointer into the journal, and call Link before
 * Initialize, because adapters may already send events while initializing. SDKStart then runs the
 * steps as a sequence, or all at once when there is no runtime.
 */
#include "services/SDKManager.h"

#include <array>
#include <cstdio>

#include "engine/Runtime.h"
#include "engine/WallClock.h"

namespace orbalune {

SDKManager::~SDKManager() {
    // The start sequence uses this object's members after each wait, so it must not resume once
    // the hub is gone.
    if (runtime != nullptr) {
        runtime->sequences().StopAll(this);
    }
}

void SDKManager::Link(const IAnalyticsSource& source, const engine::PreferenceStore& store,
                      engine::IEventJournal* sink) {
    // A null sink leaves the journal's present one in place.
    if (sink != nullptr) {
        journal.sink = sink;
    }
    journal.wallClock = wallClock;
    for (AnalyticsTracker* tracker : std::array<AnalyticsTracker*, 4>{
             &attributionTracker, &sessionEventTracker, &appEventTracker, &socialEventTracker}) {
        // The adapters keep these addresses, so source and store must outlive their use here.
        tracker->source = &source;
        tracker->store = &store;
        tracker->journal = &journal;
    }
}

void SDKManager::Initialize() {
    attributionTracker.Initialize();
    socialEventTracker.Initialize();
    appEventTracker.Initialize();
    sessionEventTracker.Initialize();
    InitializeAds();
}

void SDKManager::SetInstallDate(std::string date) {
    installDate = std::move(date);
    // Pass the member from here on: date has been moved from.
    attributionTracker.SetInstallDate(installDate);
    sessionEventTracker.SetInstallDate(installDate);
    appEventTracker.SetInstallDate(installDate);
    socialEventTracker.SetInstallDate(installDate);
    ORB_LOG("InstallDate : " + installDate);
}

void SDKManager::ConsentSettled() {
    journal.Open();
}

std::string SDKManager::GetCurrentTime() const {
    if (wallClock == nullptr) {
        return "19990101";
    }
    const engine::CivilTime today = wallClock->Now().Civil();
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d%02d%02d", today.year, today.month, today.day);
    return text.data();
}

void SDKManager::SDKStart(bool sendUserAppOpen) {
    // Set before any wait, so Started means the start was requested, not finished.
    started_ = true;
    if (runtime == nullptr) {
        socialEventTracker.ActivateApp();
        if (startAds) {
            startAds();
        }
        if (sendUserAppOpen) {
            SendAnalytics_User_App_Open();
        }
        return;
    }
    // Stopping the earlier run first keeps two sequences from both activating the packages; the
    // waits begin again from zero.
    runtime->sequences().StopSequence(start_);
    start_ = runtime->sequences().StartSequence(this, StartSequence(sendUserAppOpen));
}

engine::Sequence SDKManager::StartSequence(bool sendUserAppOpen) {
    // Activation comes 2 seconds after the start, and the ads and the open event 1 second later,
    // at 3. startAds is tested only after the waits, so it can still be set meanwhile.
    co_await engine::WaitRealtime(kSocialDelay);
    socialEventTracker.ActivateApp();
    co_await engine::WaitRealtime(kAdsDelay);
    if (startAds) {
        startAds();
    }
    if (sendUserAppOpen) {
        SendAnalytics_User_App_Open();
    }
}

}  // namespace orbalune
