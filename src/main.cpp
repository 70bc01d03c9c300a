#include "command_line.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "game_end.hpp"

#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    // Every line is flushed anyway; unsynchronised streams spare a stdio call per character.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = answer_arguments(arguments, std::cout, std::cerr, on_windows()))
        return *status;

    set_up_console();
    const game_end end = play_game(std::cin, std::cout, std::cerr);
    if (pauses_after(end))
        wait_for_key();
    restore_console();
    return exit_status(end);
}
