#include "console.hpp"
#include "dialogue.hpp"

#include <iostream>

int main()
{
    // Every line is flushed anyway; unsynchronised streams spare a stdio call per character.
    std::ios::sync_with_stdio(false);
    set_up_console();
    const game_end end = play_game(std::cin, std::cout, std::cerr);
    if (pauses_after(end))
        wait_for_key();
    restore_console();
    return exit_status(end);
}
