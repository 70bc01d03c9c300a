#pragma once

#include "game_end.hpp"

#include <iosfwd>

// The whole dialogue: the bound, the prime questions, the power questions and the report.
// Messages about the game's own failure go to err.
game_end play_game(std::istream& in, std::ostream& out, std::ostream& err);

int exit_status(game_end end);
bool pauses_after(game_end end);
