#pragma once

#include <string>
#include <vector>

namespace orbalune {
class HeadlessGame;
}  // namespace orbalune

namespace orbalune::app {

enum class ActionKind { Aim, Release, Shoot, Swap, Booster, Cancel, Frames, Continue };

// One step of a play script (the JSON array `orbalune sim` reads).
struct Action {
    ActionKind kind = ActionKind::Frames;
    float dx = 0.0f;
    float dy = 0.0f;
    int number = 0;
    std::string choice;
};

// The whole script; false with the reason (naming the action) when it is malformed.
bool ReadSimScript(const std::string& text, std::vector<Action>& actions, std::string& error);
// Plays the actions in order; a shot not fired or a refused action is reported on standard error
// under `orbalune <command>`. With printShots the state follows every shot on standard output.
void PlaySimScript(HeadlessGame& game, const std::vector<Action>& actions, const char* command,
                   bool printShots);

}  // namespace orbalune::app
