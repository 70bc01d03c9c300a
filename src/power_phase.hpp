#pragma once

#include "game_end.hpp"

#include <cstdint>
#include <iosfwd>
#include <variant>
#include <vector>

// Asks about q squared, q cubed, ... for each confirmed prime q until a no, multiplying
// product by q for each yes. Returns the thought-of number, or how the game ended early.
std::variant<std::int32_t, game_end>
run_power_phase(std::istream& in, std::ostream& out,
                const std::vector<std::int32_t>& confirmed_primes, std::int32_t product);
