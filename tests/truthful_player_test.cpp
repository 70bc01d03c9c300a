// Whole games against a player who tells the truth about a number. The player reads each
// question as the game prints it and answers it from the number itself; afterwards the
// questions asked are checked against the ones that number calls for. Both the answers and
// the expected questions are worked out here by trial division, never by the game's code.

#include "dialogue.hpp"
#include "game_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

constexpr std::int64_t largest_32_bit = std::numeric_limits<std::int32_t>::max();

std::vector<std::int64_t> primes_by_trial_division(std::int64_t limit)
{
    std::vector<std::int64_t> primes;
    for (std::int64_t k = 2; k <= limit; ++k) {
        bool prime = true;
        for (std::int64_t d = 2; d * d <= k && prime; ++d)
            prime = k % d != 0;
        if (prime)
            primes.push_back(k);
    }
    return primes;
}

const std::vector<std::int64_t> primes_to_32767 = primes_by_trial_division(32767);

// What the player has seen of one game.
struct game_seen {
    std::int64_t bound;
    std::int64_t number;
    std::vector<std::int64_t> prime_questions;
    std::vector<std::int64_t> power_questions;
    bool prime_after_power = false;
    std::vector<std::string> other_lines;
    std::string reply;
};

// Works out the reply to one line of the game's output. Nothing here allocates per line:
// the games run on many threads at once, and a shared heap would have them queue.
void read_line(game_seen& seen, std::string_view line)
{
    seen.reply.clear();
    const std::optional<game_texts::question> asked = game_texts::question_in(line);
    if (line == game_texts::bound_prompt) {
        seen.reply = std::to_string(seen.bound) + "\n";
    } else if (asked && asked->about_a_power) {
        seen.power_questions.push_back(asked->number);
        seen.reply = seen.number % asked->number == 0 ? "1\n" : "0\n";
    } else if (asked) {
        seen.prime_after_power = seen.prime_after_power || !seen.power_questions.empty();
        seen.prime_questions.push_back(asked->number);
        seen.reply = seen.number % asked->number == 0 ? "1\n" : "0\n";
    } else {
        seen.other_lines.emplace_back(line);
    }
}

// The game's output. Every line is flushed, so each flush hands over whole lines.
class player_ears : public std::streambuf
{
public:
    explicit player_ears(game_seen& seen) : seen_(seen) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int sync() override
    {
        char* line = pbase();
        for (char* at = pbase(); at != pptr(); ++at) {
            if (*at == '\n') {
                read_line(seen_, std::string_view(line, static_cast<std::size_t>(at - line)));
                line = at + 1;
            }
        }
        const std::ptrdiff_t unfinished = pptr() - line;
        std::memmove(buffer_, line, static_cast<std::size_t>(unfinished));
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(unfinished));
        return 0;
    }

    int_type overflow(int_type ch) override
    {
        // A line longer than the buffer is no line the game prints.
        if (traits_type::eq_int_type(ch, traits_type::eof()) || sync() != 0 || pptr() == epptr())
            return traits_type::eof();
        return sputc(traits_type::to_char_type(ch));
    }

private:
    game_seen& seen_;
    char buffer_[512];
};

// The game's input: the reply to the last line it printed, and nothing once it asks nothing.
class player_voice : public std::streambuf
{
public:
    explicit player_voice(game_seen& seen) : seen_(seen) {}

protected:
    int_type underflow() override
    {
        if (seen_.reply.empty())
            return traits_type::eof();
        said_ = seen_.reply;
        seen_.reply.clear();
        setg(said_.data(), said_.data(), said_.data() + said_.size());
        return traits_type::to_int_type(said_[0]);
    }

private:
    game_seen& seen_;
    std::string said_;
};

// The powers of each prime factor that the game must ask about: from the square up to the
// first that does not divide the number, or the last before 2147483647 is passed.
std::vector<std::int64_t> expected_power_questions(std::int64_t bound, std::int64_t number)
{
    std::vector<std::int64_t> powers;
    for (const std::int64_t prime : primes_to_32767) {
        if (prime > bound)
            break;
        if (number % prime != 0)
            continue;
        for (std::int64_t power = prime * prime; power <= largest_32_bit; power *= prime) {
            powers.push_back(power);
            if (number % power != 0)
                break;
        }
    }
    return powers;
}

// Plays one game; empty when it went as it must, else what went wrong.
std::string play_truthfully(std::int64_t bound, std::int64_t number)
{
    game_seen seen{bound, number, {}, {}, false, {}, {}};
    seen.prime_questions.reserve(primes_to_32767.size());
    player_ears ears(seen);
    player_voice voice(seen);
    std::ostream out(&ears);
    std::istream in(&voice);
    std::ostringstream err;
    const game_end end = play_game(in, out, err);

    std::ostringstream problem;
    problem << "number " << number << " with bound " << bound << ": ";
    const auto primes_to_bound =
        std::upper_bound(primes_to_32767.begin(), primes_to_32767.end(), bound);
    if (!std::equal(seen.prime_questions.begin(), seen.prime_questions.end(),
                    primes_to_32767.begin(), primes_to_bound))
        return problem.str() + "the prime questions are not the primes up to the bound";
    if (seen.prime_after_power)
        return problem.str() + "a prime question came after a power question";
    if (seen.power_questions != expected_power_questions(bound, number))
        return problem.str() + "the power questions are not the ones the number calls for";
    const std::vector<std::string> expected_end = {std::string(game_texts::report_lead) +
                                                   std::to_string(number)};
    if (seen.other_lines != expected_end || end != game_end::reported || !err.str().empty())
        return problem.str() + "the game did not end by reporting the number";
    return "";
}

// Plays every game, spread over the machine's cores or over TRUTHFUL_PLAYER_THREADS threads;
// the first few failures come back.
std::vector<std::string> play_all(std::int64_t bound_or_zero,
                                  const std::vector<std::int64_t>& numbers)
{
    const char* const threads_setting = std::getenv("TRUTHFUL_PLAYER_THREADS");
    const unsigned workers = threads_setting != nullptr
                                 ? std::max(1, std::atoi(threads_setting))
                                 : std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::vector<std::string>> failures(workers);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (std::size_t i = w; i < numbers.size() && failures[w].size() < 5; i += workers) {
                const std::int64_t bound = bound_or_zero == 0 ? numbers[i] : bound_or_zero;
                std::string failure = play_truthfully(bound, numbers[i]);
                if (!failure.empty())
                    failures[w].push_back(failure);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::vector<std::string> all;
    for (const auto& some : failures)
        all.insert(all.end(), some.begin(), some.end());
    return all;
}

TEST(TruthfulPlayer, EveryNumberUpTo20000WithItselfAsTheBound)
{
    std::vector<std::int64_t> numbers;
    for (std::int64_t x = 1; x <= 20000; ++x)
        numbers.push_back(x);
    EXPECT_EQ(play_all(0, numbers), std::vector<std::string>{});
}

// Products of primes up to 32767 that fit in 32 bits, the largest among them included.
std::vector<std::int64_t> large_numbers()
{
    std::vector<std::int64_t> numbers = {
        1,
        1073741824, // 2 to the 30th: its next power passes 32 bits and is not asked about
        1162261467, // 3 to the 19th
        1073676289, // 32767 squared: 7, 31 and 151, each squared
        1072497001, // the square of 32749, the largest prime up to 32767
        223092870,  // the first nine primes: no 32-bit number has more distinct prime factors
        2147483646, // 2 times 3 squared times 7, 11, 31, 151 and 331
    };
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<std::size_t> pick(0, primes_to_32767.size() - 1);
    std::uniform_int_distribution<int> small_prime(0, 9);
    while (numbers.size() < 3000) {
        std::int64_t x = 1;
        // Mostly small primes, so that powers and many factors show up, and numbers of
        // every size, not only those near the limit.
        while (random() % 8 != 0) {
            const std::int64_t p =
                random() % 2 ? primes_to_32767[small_prime(random)] : primes_to_32767[pick(random)];
            if (x * p > largest_32_bit)
                break;
            x *= p;
        }
        numbers.push_back(x);
    }
    return numbers;
}

TEST(TruthfulPlayer, ThousandsOfLargeNumbersWithTheLargestBound)
{
    EXPECT_EQ(play_all(32767, large_numbers()), std::vector<std::string>{});
}

} // namespace
