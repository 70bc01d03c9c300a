#pragma once

// Reading the user's replies: a question and its yes or no, and the bound. Every line the
// dialogue writes goes out through say.

#include "game_end.hpp"
#include "texts.hpp"

#include <cstdint>
#include <iosfwd>
#include <ostream>
#include <string_view>
#include <variant>

// The largest bound the sieve is built for; the bound prompt states it to the user.
inline constexpr std::int32_t max_bound = 32767;

// Writes one line and flushes it, so that it is on screen before the next read.
// False once the output can no longer be written.
template <typename... Parts> bool say(std::ostream& out, const Parts&... parts)
{
    (out << ... << parts) << std::endl;
    return static_cast<bool>(out);
}

// A message of the program's own on standard error, after its name and a colon, in the one
// voice of BSD's errx and GNU's error.
template <typename... Parts> bool complain(std::ostream& err, const Parts&... parts)
{
    return say(err, texts::program_name, ": ", parts...);
}

// Prints the question line lead, number, tail and reads replies until one is a whole number.
// Returns true when that reply is exactly 1; every other number, however large, is a no; or
// how the game ended, when the input ended or the output failed.
std::variant<bool, game_end> ask_yes_no(std::istream& in, std::ostream& out, std::string_view lead,
                                        std::int32_t number, std::string_view tail);

// Asks for the bound until a whole number from 0 to max_bound is typed, and returns it, or
// how the game ended.
std::variant<std::int32_t, game_end> ask_bound(std::istream& in, std::ostream& out);
