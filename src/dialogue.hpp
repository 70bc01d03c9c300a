#pragma once

#include <iosfwd>

// How a game ended. Only a report is a success; the pause follows a report and the
// "no number fits" verdict, which are both meant to be read.
enum class game_end { reported, no_number_fits, input_ended, output_failed };

// The whole dialogue: the bound, the prime questions, the power questions and the report.
// Messages about the game's own failure go to err.
game_end play_game(std::istream& in, std::ostream& out, std::ostream& err);

int exit_status(game_end end);
bool pauses_after(game_end end);
