#include <gtest/gtest.h>

#include <memory>

#include "engine/services/NullAudio.h"
#include "engine/services/NullDevice.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingDevice.h"
#include "engine/services/RecordingHaptics.h"

namespace {

using namespace orbalune::engine;

// The fakes stand in for the platform through the interfaces, as the game holds them.
TEST(RecordingServices, RecordThroughTheInterfaces) {
    RecordingAudio audio;
    RecordingHaptics haptics;
    RecordingDevice device;
    IAudio& sound = audio;
    IHaptics& vibration = haptics;
    IDevice& phone = device;

    sound.SetEffectsMuted(true);
    sound.PlayEffect("popSound", 0.5F);
    sound.PlayMusic("normal", true);
    sound.StopMusic();
    vibration.Play(Haptic::Medium);
    // The test sets the region it wants reported; Region() hands it back.
    device.region = "KR";
    EXPECT_EQ(phone.Region(), "KR");
    EXPECT_TRUE(phone.OpenUrl("https://example.org/privacy"));
    phone.Quit();

    // Stops the test on a wrong count, since the next line indexes the first entry. A muted effect
    // is still recorded, marked as muted, and music does not appear among the effects.
    ASSERT_EQ(audio.effects.size(), 1u);
    EXPECT_TRUE(audio.effects[0].muted);
    EXPECT_EQ(audio.Clips(), std::vector<std::string>{"popSound"});
    EXPECT_FALSE(audio.musicPlaying);
    EXPECT_EQ(haptics.played, std::vector<Haptic>{Haptic::Medium});
    EXPECT_EQ(device.openedUrls.size(), 1u);
    EXPECT_EQ(device.quitRequests, 1);
    audio.Clear();
    EXPECT_TRUE(audio.effects.empty());
    // Clear drops the recorded calls but keeps the mute setting.
    EXPECT_TRUE(audio.effectsMuted);
}

TEST(NullServices, AnswerWithoutDoingAnything) {
    std::unique_ptr<IDevice> device = std::make_unique<NullDevice>();
    EXPECT_EQ(device->Screen().height, 1280);
    // Unlike the recording device, which accepts the URL, the null one reports that nothing was
    // opened.
    EXPECT_FALSE(device->OpenUrl("https://example.org"));
    std::unique_ptr<IAudio> audio = std::make_unique<NullAudio>();
    audio->PlayEffect("popSound", 1.0F);
    NullHaptics().Play(Haptic::Success);
}

}  // namespace
