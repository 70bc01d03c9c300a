#include "prime_sieve.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

bool is_prime_by_trial_division(std::int32_t k)
{
    if (k < 2)
        return false;
    for (std::int32_t d = 2; d * d <= k; ++d)
        if (k % d == 0)
            return false;
    return true;
}

void expect_marks_exactly_the_primes(std::int32_t n)
{
    const std::vector<std::uint8_t> prime_flags = sieve_primes(n);
    ASSERT_EQ(prime_flags.size(), static_cast<std::size_t>(n) + 1) << "bound " << n;
    for (std::int32_t k = 2; k <= n; ++k)
        ASSERT_EQ(prime_flags[k], is_prime_by_trial_division(k) ? 1 : 0)
            << "number " << k << " with bound " << n;
}

TEST(PrimeSieve, MarksExactlyThePrimesUpToTheLargestBound)
{
    expect_marks_exactly_the_primes(32767);
}

// The smallest bounds (0 to 4) have no primes or no composites at all, and perfect squares are
// where an off-by-one in the striking loop shows: with 25 as the bound, 25 must be struck by 5
// although 5 * 5 is the bound itself.
TEST(PrimeSieve, MarksExactlyThePrimesForEverySmallBound)
{
    for (std::int32_t n = 0; n <= 200; ++n)
        expect_marks_exactly_the_primes(n);
    for (const std::int32_t n : {961, 1024, 32761, 32766})
        expect_marks_exactly_the_primes(n);
}

} // namespace
