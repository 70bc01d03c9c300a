#pragma once

#include <cstdint>
#include <vector>

// Sieve of Eratosthenes over 0..n, one byte a number, for n from 0 to 32767.
// For every k from 2 to n, prime_flags[k] is 1 exactly when k is prime; the entries for
// 0 and 1 stay 1 and mean nothing.
std::vector<std::uint8_t> sieve_primes(std::int32_t n);
