#pragma once

// Between the pause (console_posix.cpp) and the watch on a game whose terminal is not its own
// (starter_posix.cpp): POSIX alone.

#include <signal.h>

#include <string_view>

// For a game whose input is a terminal that is not its controlling one: empty when it may
// play, and then it ends as at a hang-up once the program that started it has ended; else
// what it saw that tells it may not. Any other game plays, with nothing watched.
std::string_view watch_starter();

// The signal of the watch's looks at the starter, which the pause holds off while it changes
// the settings and while it takes the rest of a key.
inline constexpr int starter_watch_signal = SIGALRM;

// Puts the terminal's settings back as the game found them, where the pause still has its own
// on it, and ends the program by the signal's default action, even one ignored or held from
// the start. Safe in a signal handler, and the pause's handler of its ending signals.
extern "C" void put_back_and_die(int signal_number);
