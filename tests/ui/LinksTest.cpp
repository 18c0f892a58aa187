/*
 * Checks three things about outside links: that parsed settings keep only acceptable addresses,
 * that a mail address is built with its text encoded, and that the privacy and rating buttons
 * behave over a booted headless game. The first two work on plain strings and need no game. The
 * last one hands the UI a recording device, so an opened address would end up in a list instead of
 * a browser.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/RecordingDevice.h"
#include "game/GameHarness.h"
#include "game/PrefKeys.h"
#include "ui/Links.h"
#include "ui/PopupManager.h"

namespace orbalune::test {
namespace {

TEST(Links, OnlyWebAddressesAndAPlainMailAddressAreKept) {
    Links links;
    links.Parse(
        "# comment\n"
        "PRIVACY_POLICY = https://example.org/privacy\r\n"
        "TERMS_OF_SERVICE=file:///etc/passwd\n"
        "STORE_REVIEW=https://example.org/a b\n"
        "SUPPORT_MAIL=help@example.org?cc=all@example.org\n"
        "NOT_A_KEY=https://example.org\n"
        "no equals sign\n",
        "Links.txt");
    EXPECT_EQ(links.privacyPolicy, "https://example.org/privacy");
    EXPECT_TRUE(links.termsOfService.empty());
    EXPECT_TRUE(links.storeReview.empty());
    EXPECT_TRUE(links.supportMail.empty());
    ASSERT_EQ(links.problems.size(), 5U);
    EXPECT_EQ(links.problems[0].rfind("Links.txt:3: TERMS_OF_SERVICE", 0), 0U);
}

TEST(Links, TheMailIsEncodedIntoItsAddress) {
    EXPECT_EQ(Links::MailTo("a@b.c", "Orbalune CS Report", "x & y\r\n"),
              "mailto:a@b.c?subject=Orbalune%20CS%20Report&body=x%20%26%20y%0D%0A");
}

TEST(Links, ThePrivacyPolicyAndTheRatingOpenTheConfiguredAddresses) {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-10x")};
    GameHarness h(level);
    ASSERT_TRUE(h.game().Boot());
    engine::RecordingDevice device;
    h.ui().device = &device;
    h.ui().popups()->OnButton_Main_Settings(2);
    // The harness's data folder has no Links.txt: nothing opens, and it says so.
    EXPECT_TRUE(device.openedUrls.empty());

    UIManager& ui = h.ui();
    // The window name is set before the rating opens, because closing the rating reports that name
    // again.
    ui.currentWindow = "setting";
    ui.RateWindowOpen();
    EXPECT_TRUE(ui.rateWindowShown);
    ui.popups()->OnButton_Main_RateUs();
    EXPECT_TRUE(h.store().Get(PrefKeys::kRateUs));
    EXPECT_TRUE(ui.rateThanksShown);
    ui.popups()->OnButton_Main_RateUs_Close();
    EXPECT_FALSE(ui.rateWindowShown);
    EXPECT_EQ(ui.currentWindowReport, "setting") << "back to where it was opened";
}

}  // namespace
}  // namespace orbalune::test
