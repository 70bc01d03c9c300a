#pragma once

// The game's texts as the tests expect them, written out here apart from the program's own so
// that a change to its wording shows as a failure. Each is one line, without its line end.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game_texts
{

inline constexpr std::string_view bound_prompt = "Enter the number N(no more 32767): ";
inline constexpr std::string_view bound_rejected = "N must be a whole number from 0 to 32767.";
inline constexpr std::string_view reply_rejected = "Please type 1 for yes or 0 for no.";
inline constexpr std::string_view question_lead = "Dellitsya li zdumnnoe chislo na ";
inline constexpr std::string_view prime_tail =
    ".Esli delitsya naghmite 1, Esli ne delitsya naghmite 0";
// A power question shows "1 " before its number and has no full stop after it.
inline constexpr std::string_view power_mark = "1 ";
inline constexpr std::string_view power_tail = prime_tail.substr(1);
inline constexpr std::string_view report_lead = "Zadumannoe chislo: ";
inline constexpr std::string_view no_number_fits =
    "No whole number up to 2147483647 fits these answers.";
inline constexpr std::string_view input_ended =
    "guessing_game: input ended before the game was over.";
inline constexpr std::string_view output_failed = "guessing_game: output could not be written.";

// The command line's answers, each whole, line ends included.
inline constexpr std::string_view version = "guessing_game " GUESSING_GAME_VERSION "\n";
inline constexpr std::string_view try_help = "Try 'guessing_game --help' for more.\n";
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

struct question {
    bool about_a_power;
    std::int64_t number;
};

// The question a line of output asks, if it is one: the lead, the number in decimal, the tail.
inline std::optional<question> question_in(std::string_view line)
{
    if (line.substr(0, question_lead.size()) != question_lead)
        return std::nullopt;
    line.remove_prefix(question_lead.size());
    const bool about_a_power = line.substr(0, power_mark.size()) == power_mark;
    if (about_a_power)
        line.remove_prefix(power_mark.size());
    std::int64_t number = 0;
    const auto [after, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    const std::string_view tail(after, static_cast<std::size_t>(line.data() + line.size() - after));
    if (error != std::errc() || tail != (about_a_power ? power_tail : prime_tail))
        return std::nullopt;
    return question{about_a_power, number};
}

} // namespace game_texts
