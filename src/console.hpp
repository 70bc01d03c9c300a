#pragma once

#include <string_view>

// What the program needs from the platform; one source file a platform implements it.

// True on Windows, where /? asks for help and how to play is told beside the program.
bool on_windows();

// Called before the game prints anything; help and the version leave the console alone.
// Empty when the game may be played; else why not: its input is a terminal that is not its
// own, and what it sees tells that the program that started it there has ended, so that the
// game would read beside the user's shell.
std::string_view set_up_console();

// The closing pause: a prompt, then one key press where there is someone to press it. Once
// the game is over every key ends it, Ctrl-C included, and the game's own status stands.
void wait_for_key();

// Called last, on every way out: leaves the console as set_up_console found it.
void restore_console();
