#pragma once

#include <string>
#include <vector>

namespace orbalune {
class HeadlessGame;
}  // namespace orbalune

namespace orbalune::app {

enum class ActionKind { Aim, Release, Shoot, Swap, Booster, Cancel, Frames, Continue, Collect };

// The most frames one script plays, those it asks for and those its shots wait for together:
// over four hours of play at 60 frames a second, and a run that always ends.
inline constexpr int kMaxScriptFrames = 1000000;
// An aim is a direction; a component past this is no aim a player could make.
inline constexpr int kMaxAimComponent = 1000;

// One step of a play script (the JSON array `orbalune sim` reads).
struct Action {
    ActionKind kind = ActionKind::Frames;
    float dx = 0.0f;
    float dy = 0.0f;
    int number = 0;
    std::string choice;
};

// The whole script; false with the reason (naming the action) when it is malformed: a number
// out of its range, or "frames" adding up past kMaxScriptFrames.
bool ReadSimScript(const std::string& text, std::vector<Action>& actions, std::string& error);
// Plays the actions in order; a shot not fired or a refused action is reported on standard error
// under `orbalune <command>`. With printShots the state follows every shot on standard output.
// Stops once kMaxScriptFrames have run, saying so (naming the action); empty when all played.
std::string PlaySimScript(HeadlessGame& game, const std::vector<Action>& actions,
                          const char* command, bool printShots);

}  // namespace orbalune::app
