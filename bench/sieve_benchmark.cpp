/*
 * Times sieve_primes at 32767, keeping each result from being optimized away as unused.
 */
#include "prime_sieve.hpp"

#include <benchmark/benchmark.h>

namespace
{

void sieve_at_the_largest_bound(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sieve_primes(32767));
}
BENCHMARK(sieve_at_the_largest_bound);

} // namespace

BENCHMARK_MAIN();
