#pragma once

#include <cstdint>
#include <limits>
#include <optional>

// The product of two positive 32-bit numbers, or nothing when it would pass 2147483647.
// Checked before multiplying: signed overflow must never happen.
inline std::optional<std::int32_t> checked_multiply(std::int32_t a, std::int32_t b)
{
    if (a > std::numeric_limits<std::int32_t>::max() / b)
        return std::nullopt;
    return a * b;
}
