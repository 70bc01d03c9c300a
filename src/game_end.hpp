#pragma once

// How a game ended. Only a report is a success; the pause follows a report and the
// "no number fits" verdict, which are both meant to be read.
enum class game_end { reported, no_number_fits, input_ended, output_failed };
