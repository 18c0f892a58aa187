/*
 * Ties each subcommand name to its one-line summary and the function that runs it. Commands()
 * hands out a view of one table and FindCommand() searches that same view, so the list and the
 * lookup cannot disagree. The run functions are only declared here, and the program does not link
 * if one of them has no definition.
 */
#include <algorithm>
#include <vector>

#include "app/Command.h"

namespace orbalune::app {

// Each subcommand lives in its own file (CsvCommand.cpp, ...) and adds its declaration here and
// one line to the table.
int RunCsv(CommandContext& context);
int RunLevel(CommandContext& context);
int RunValidate(CommandContext& context);
int RunSummary(CommandContext& context);
int RunScreenshot(CommandContext& context);
int RunSim(CommandContext& context);
int RunBot(CommandContext& context);
int RunEditor(CommandContext& context);
int RunEdit(CommandContext& context);
int RunProfile(CommandContext& context);
int RunTextFit(CommandContext& context);
int RunEvents(CommandContext& context);

std::span<const Command> Commands() {
    // Built on the first call and kept until the program ends, so the spans and pointers handed
    // out stay valid. Nothing may be added to it later, since growth would move the entries.
    static const std::vector<Command> table = {
        {"csv", "print the rows of a comma-separated file as JSON", RunCsv},
        {"level", "print a level file decoded, as JSON", RunLevel},
        {"validate", "check level files (FILE... or DIR); exit 1 on any problem", RunValidate},
        {"summary", "write the level summary of DIR [--release LAST]", RunSummary},
        {"sim", "play one level headless from a JSON script, print the state as JSON", RunSim},
        {"screenshot",
         "render a screen to PNG headless: --scene "
         "title|main|mission:N|setting|languages|achievements|quit|language|editor|daily_bonus|"
         "spinner|free_coin|reward_box|lucky_wheel|sponsored|gdpr_ko|gdpr_eu|consent_desc|... "
         "--out FILE",
         RunScreenshot},
        {"bot", "play levels headless with the level bot; win rates, shots and scores", RunBot},
        {"editor", "open the level editor in a window on DIR/LevelData [--level N]", RunEditor},
        {"edit",
         "edit a level in the editor headless from a JSON script, print its messages and the "
         "level as JSON: --level-file FILE [--script EDITS.json] [--out OUT.csv]",
         RunEdit},
        {"profile",
         "print a player's stored progress as JSON (show), or write one key (set KEY VALUE) "
         "[--profile DIR]",
         RunProfile},
        {"events",
         "print the analytics events kept in a profile as JSON lines [--profile DIR] "
         "[--since TIME]",
         RunEvents},
        {"textfit",
         "check that every text of the screens fits its box in every language, with the real "
         "fonts [--language L]... [--all]",
         RunTextFit},
    };
    return table;
}

// The match is exact, including case. An unknown name gives null, so the caller has to test the
// result before using it.
const Command* FindCommand(std::string_view name) {
    const auto commands = Commands();
    const auto it = std::ranges::find(commands, name, &Command::name);
    return it == commands.end() ? nullptr : &*it;
}

}  // namespace orbalune::app
