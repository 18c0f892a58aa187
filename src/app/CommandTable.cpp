#include <algorithm>
#include <vector>

#include "app/Command.h"

namespace orbalune::app {

// Each subcommand lives in its own file (CsvCommand.cpp, ...) and adds its declaration here and
// one line to the table.

std::span<const Command> Commands() {
    static const std::vector<Command> table = {};
    return table;
}

const Command* FindCommand(std::string_view name) {
    const auto commands = Commands();
    const auto it = std::ranges::find(commands, name, &Command::name);
    return it == commands.end() ? nullptr : &*it;
}

}  // namespace orbalune::app
