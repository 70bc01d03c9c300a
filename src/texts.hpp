#pragma once

// Every text the game shows, in one place.
//
// The dialogue's own texts are the game's and must stay exactly as they are, oddities included:
// the spelling ("Dellitsya", "zdumnnoe", "naghmite"), the "1 " that the power question shows
// before its number, and the full stop that opens the prime question's tail but not the power
// question's. A question is its lead, the number in decimal and its tail, on one line.

#include <cstdint>
#include <limits>
#include <string_view>

namespace texts
{

inline constexpr std::string_view bound_prompt = "Enter the number N(no more 32767): ";
inline constexpr std::string_view bound_rejected = "N must be a whole number from 0 to 32767.";
inline constexpr std::string_view reply_rejected = "Please type 1 for yes or 0 for no.";

inline constexpr std::string_view prime_question_lead = "Dellitsya li zdumnnoe chislo na ";
inline constexpr std::string_view prime_question_tail =
    ".Esli delitsya naghmite 1, Esli ne delitsya naghmite 0";
inline constexpr std::string_view power_question_lead = "Dellitsya li zdumnnoe chislo na 1 ";
// The prime question's tail without its full stop.
inline constexpr std::string_view power_question_tail = prime_question_tail.substr(1);

inline constexpr std::string_view report_lead = "Zadumannoe chislo: ";
inline constexpr std::string_view no_number_fits =
    "No whole number up to 2147483647 fits these answers.";

// The closing pause's prompt where the program shows it itself: without a console on Windows,
// and on POSIX. It is the Windows command interpreter's own wording.
inline constexpr const char* pause_prompt = "Press any key to continue . . .";

// On standard error, after the program's name and a colon, as GNU's and BSD's programs write
// them: when a game cannot go on or cannot start, when help cannot be written, and when an
// argument is refused. A refusal is the complaint, the argument in quotes, and the pointer to
// the help.
inline constexpr std::string_view program_name = "guessing_game";
inline constexpr std::string_view input_ended = "input ended before the game was over.";
// A game refused on a terminal that is not its own, saying what it saw.
inline constexpr std::string_view terminal_held_elsewhere =
    "the terminal is another session's, and nothing that started the game is in it.";
inline constexpr std::string_view parent_is_process_1 =
    "the terminal is not this game's own, and the game's parent is process 1.";
inline constexpr std::string_view output_failed = "output could not be written.";
inline constexpr std::string_view unknown_argument = "unknown argument";
inline constexpr std::string_view unexpected_argument = "unexpected argument";
inline constexpr std::string_view try_help = "Try 'guessing_game --help' for more.";

// The help as each platform's user reads it: the keys that end the input differ, and on
// Windows how to play is told beside the program rather than in a manual page.
inline constexpr std::string_view posix_help =
    "usage: guessing_game [-h | --help | --version]\n"
    "Think of a whole number; the game finds it by asking which primes divide it.\n"
    "Run it with no arguments to play. First give a bound N, at most 32767: no prime\n"
    "factor of your number may be above it. Then answer each question 1 for yes or 0\n"
    "for no. A reply is the number at the start of what you type; the rest waits for\n"
    "the next. To leave a game early, press Ctrl-C, or Ctrl-D at the start of a line.\n"
    "\n"
    "  -h, --help      show this help and exit\n"
    "      --version   show the version and exit\n"
    "\n"
    "How to play: the manual page, man 6 guessing_game once the game is\n"
    "installed; in the build directory, man -l guessing_game.6.\n";

inline constexpr std::string_view windows_help =
    "usage: guessing_game [-h | --help | /? | --version]\n"
    "Think of a whole number; the game finds it by asking which primes divide it.\n"
    "Run it with no arguments to play. First give a bound N, at most 32767: no prime\n"
    "factor of your number may be above it. Then answer each question 1 for yes or 0\n"
    "for no. A reply is the number at the start of what you type; the rest waits for\n"
    "the next. To leave a game early, press Ctrl-C, or Ctrl-Z and then Enter.\n"
    "\n"
    "  -h, --help, /?  show this help and exit\n"
    "      --version   show the version and exit\n"
    "\n"
    "How to play: how_to_play.txt, beside guessing_game.exe.\n";

// Every text above, each with the one number besides the bound's limit that it may state, or
// 0. The build checks each text apart, so that a failure names it: see replies.cpp.
template <const auto& text, std::int32_t other_limit = 0> struct checked_text;
template <typename... checked> struct checked_texts;
using every_text =
    checked_texts<checked_text<bound_prompt>, checked_text<bound_rejected>,
                  checked_text<reply_rejected>, checked_text<prime_question_lead>,
                  checked_text<prime_question_tail>, checked_text<power_question_lead>,
                  checked_text<power_question_tail>, checked_text<report_lead>,
                  checked_text<no_number_fits, std::numeric_limits<std::int32_t>::max()>,
                  checked_text<pause_prompt>, checked_text<program_name>, checked_text<input_ended>,
                  checked_text<terminal_held_elsewhere>, checked_text<parent_is_process_1>,
                  checked_text<output_failed>,
                  checked_text<unknown_argument>, checked_text<unexpected_argument>,
                  checked_text<try_help>, checked_text<posix_help>, checked_text<windows_help>>;

} // namespace texts
