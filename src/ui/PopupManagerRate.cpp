// The handlers of the rating and opinion windows.

#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune {

// Handles the rating, thanks and opinion windows, lowering their flags directly instead of through
// Leave. Closing the thanks panel or the opinion window leads to rateReturnWindow, which must
// therefore be set beforehand.
void PopupManager::OnButton_Main_RateUs() {
    ui_.currentWindow.clear();
    ui_.Rated();
    ui_.ReviewURLOpen();
    ui_.rateThanksShown = true;
    ui_.OpenWindow("rate_thanks");
}

void PopupManager::OnButton_Main_RateUs_No() {
    ui_.currentWindow.clear();
    ui_.rateWindowShown = false;
    ui_.OpinionWindowOpen();
}

void PopupManager::OnButton_Main_RateUs_Close() {
    ui_.currentWindow.clear();
    // Lowered along with the thanks flag, because rating raises that one and leaves this one up.
    ui_.rateWindowShown = false;
    ui_.rateThanksShown = false;
    ui_.OpenWindow(ui_.rateReturnWindow);
}

void PopupManager::OnButton_Main_Opinion() {
    ui_.currentWindow.clear();
    ui_.opinionWindowShown = false;
    ui_.Rated();
    ui_.ComposeSupportMail();
    ui_.OpenWindow(ui_.rateReturnWindow);
}

void PopupManager::OnButton_Main_Opinion_Close() {
    ui_.currentWindow.clear();
    ui_.opinionWindowShown = false;
    ui_.OpenWindow(ui_.rateReturnWindow);
}

}  // namespace orbalune
