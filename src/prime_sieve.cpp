#include "prime_sieve.hpp"

#include <cstddef>

std::vector<std::uint8_t> sieve_primes(std::int32_t n)
{
    std::vector<std::uint8_t> prime_flags(static_cast<std::size_t>(n) + 1, 1);
    // Bytes may alias anything, the vector's own pointer included: held apart, it need not
    // be loaded again for every byte struck.
    std::uint8_t* const flags = prime_flags.data();
    // With n at most 32767, q * q stays below 2^30 and m + q below 2^16.
    for (std::int32_t q = 2; q <= n; ++q) {
        if (flags[q] == 0)
            continue;
        for (std::int32_t m = q * q; m <= n; m += q)
            flags[m] = 0;
    }
    return prime_flags;
}
