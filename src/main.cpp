/*
 * Answers the arguments or plays one game, and turns the way that game ended into the exit status.
 */
#include "command_line.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "game_end.hpp"
#include "replies.hpp"

#include <iostream>
#include <optional>
#include <string_view>

int main(int argc, char** argv)
{
    // Every line is flushed anyway; unsynchronised streams spare a stdio call per character.
    std::ios::sync_with_stdio(false);
    // No status means play; help once written gives 0 and an unknown argument 2, both returned
    // before the console is set up.
    if (const auto status =
            answer_arguments(arguments_after_name(argc, argv), std::cout, std::cerr, on_windows()))
        return *status;

    if (const std::string_view refusal = set_up_console(); !refusal.empty()) {
        complain(std::cerr, refusal);
        return 1;
    }
    const game_end end = play_game(std::cin, std::cout, std::cerr);
    if (pauses_after(end))
        wait_for_key();
    restore_console();
    return exit_status(end);
}
