#pragma once

// Marks a fuzzer's own checking code. What checks the game is not what is explored: left out
// of the coverage that guides libFuzzer, it neither slows each run down nor leads the fuzzer
// to inputs that are new only to the check.
#define NOT_EXPLORED __attribute__((no_sanitize("coverage")))
