#pragma once

// The game's texts as the tests expect them, from tests/game_texts.json, apart from the
// program's own so that a change to its wording shows as a failure; and what the tests make
// of them.

#include "game_texts_data.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game_texts
{

// The version line, line end included.
inline constexpr std::string_view version = "guessing_game " GUESSING_GAME_VERSION "\n";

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
