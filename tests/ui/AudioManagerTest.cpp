// The sounds of play and the music, heard through a recording player: what plays at the moments
// the game names, and which loop goes with which screen.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/RecordingAudio.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameHarness.h"
#include "game/PrefKeys.h"
#include "ui/AudioManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace orbalune::test {
namespace {

constexpr const char* kRed = "O-1-10x";

int Count(const std::vector<std::string>& clips, const std::string& clip) {
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

TEST(AudioManagerGame, TheMusicFollowsTheScreenAndTheLevelEndIsHeardOnce) {
    LevelText level;
    level.rows = {CodeRow(11, kRed)};
    level.Set("BUBBLE_COUNT", "1").Set("BUBBLE_COLOR", "x0");
    GameHarness h(level);
    engine::RecordingAudio audio;
    h.game().scene->SetAudio(&audio);
    ASSERT_TRUE(h.game().Boot());
    h.Step();
    EXPECT_EQ(h.game().scene->audioManager.CurrentMusic(), AudioManager::kMenuMusic);
    EXPECT_EQ(audio.music, "music_menu");
    EXPECT_TRUE(audio.musicLoops);

    ASSERT_TRUE(h.game().StartLevel(1));
    h.Step();
    EXPECT_EQ(audio.music, "music_play");
    EXPECT_TRUE(audio.musicPlaying);

    // The one shot clears the board: the shot is heard, the pops walk up in pitch, the clear
    // is heard once and the music stops.
    audio.Clear();
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    h.Step(240);
    const std::vector<std::string> clips = audio.Clips();
    EXPECT_GE(Count(clips, "shoot"), 1);
    EXPECT_EQ(Count(clips, "clear"), 1);
    const auto first = std::find(clips.begin(), clips.end(), "pop_0");
    ASSERT_NE(first, clips.end());
    EXPECT_NE(std::find(first, clips.end(), "pop_1"), clips.end());
    EXPECT_FALSE(audio.musicPlaying);
    EXPECT_TRUE(h.game().scene->audioManager.CurrentMusic().empty());

    // Back on the map: the menu loop again.
    h.ui().popups()->OnButton_Game_Clear_Close();
    h.Step(120);
    EXPECT_EQ(audio.music, "music_menu");
    EXPECT_TRUE(audio.musicPlaying);
}

TEST(AudioManagerGame, BossLevelsPlayTheBossLoopAndTheSwapIsHeard) {
    LevelText level;
    level.rows = {CodeRow(21, "O-1-11x", {{10, "O05-10x"}}), CodeRow(21, "O-1-12x")};
    level.Set("GRID_X", "21").Set("MISSION", "1").Set("HIT_COUNT", "50");
    GameHarness h(level);
    engine::RecordingAudio audio;
    h.game().scene->SetAudio(&audio);
    ASSERT_TRUE(h.Start());
    h.Step(30);
    EXPECT_EQ(audio.music, "music_boss");
    audio.Clear();
    h.shooter().BubbleChangeStart();
    EXPECT_EQ(Count(audio.Clips(), "bubble_rotate"), 1);
}

TEST(AudioManagerGame, OutOfRangeNumbersPlayNothing) {
    AudioManager sounds;
    engine::RecordingAudio audio;
    sounds.audio = &audio;
    sounds.StarSoundPlay(3);
    sounds.SpeCialBubbleSoundPlay(-1);
    sounds.BS3_SoundPlay(7);
    EXPECT_TRUE(audio.effects.empty());
    sounds.BS3_SoundPlay(6);
    ASSERT_EQ(audio.effects.size(), 1U);
    EXPECT_EQ(audio.effects[0].clip, "bs3_6");
    EXPECT_FLOAT_EQ(audio.effects[0].volume, sounds.bubble3Volume[6]);
}

}  // namespace
}  // namespace orbalune::test
