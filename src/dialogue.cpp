/*
 * Plays one game as a chain of steps: the bound, the sieve, the prime questions, their product,
 * then the power questions. A step that can fail hands on either its value or the game_end that
 * stops the chain. report turns the outcome into the closing line, and play_game adds a complaint
 * on err when input or output failed.
 */
#include "dialogue.hpp"

#include "checked_multiply.hpp"
#include "power_phase.hpp"
#include "prime_sieve.hpp"
#include "replies.hpp"
#include "texts.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

namespace
{

std::variant<std::vector<std::int32_t>, game_end>
ask_about_primes(std::istream& in, std::ostream& out, const std::vector<std::uint8_t>& prime_flags)
{
    std::vector<std::int32_t> confirmed_primes;
    // The flags are indexed by the number itself, so n is one less than their count; with n below
    // 2 nothing is asked.
    const auto n = static_cast<std::int32_t>(prime_flags.size()) - 1;
    // Every prime is asked about, even once the confirmed ones could already be the answer.
    for (std::int32_t q = 2; q <= n; ++q) {
        if (prime_flags[q] == 0)
            continue;
        const auto reply =
            ask_yes_no(in, out, texts::prime_question_lead, q, texts::prime_question_tail);
        if (const auto* end = std::get_if<game_end>(&reply))
            return *end;
        if (std::get<bool>(reply))
            confirmed_primes.push_back(q);
    }
    return confirmed_primes;
}

// With no prime confirmed the product is 1. The loop must stop at the first overflow, since the
// next round would dereference an empty optional: 2 to 23 multiply to 223092870, and 29 then
// passes the limit.
std::optional<std::int32_t> product_of(const std::vector<std::int32_t>& confirmed_primes)
{
    std::optional<std::int32_t> product = 1;
    for (const std::int32_t prime : confirmed_primes) {
        product = checked_multiply(*product, prime);
        if (!product)
            break;
    }
    return product;
}

std::variant<std::int32_t, game_end> find_number(std::istream& in, std::ostream& out)
{
    const auto bound = ask_bound(in, out);
    if (const auto* end = std::get_if<game_end>(&bound))
        return *end;
    const std::vector<std::uint8_t> prime_flags = sieve_primes(std::get<std::int32_t>(bound));

    const auto confirmed = ask_about_primes(in, out, prime_flags);
    if (const auto* end = std::get_if<game_end>(&confirmed))
        return *end;
    const auto& confirmed_primes = std::get<std::vector<std::int32_t>>(confirmed);

    const std::optional<std::int32_t> product = product_of(confirmed_primes);
    // Further powers only make the product larger, so there is no point in asking about them.
    if (!product)
        return game_end::no_number_fits;
    return run_power_phase(in, out, confirmed_primes, *product);
}

// The last line of the game: the number found, or the verdict that none fits.
game_end report(const std::variant<std::int32_t, game_end>& found, std::ostream& out)
{
    if (const auto* number = std::get_if<std::int32_t>(&found))
        return say(out, texts::report_lead, *number) ? game_end::reported : game_end::output_failed;
    const game_end end = std::get<game_end>(found);
    // A verdict that cannot be written becomes output_failed, so play_game complains about it too.
    if (end == game_end::no_number_fits && !say(out, texts::no_number_fits))
        return game_end::output_failed;
    return end;
}

} // namespace

game_end play_game(std::istream& in, std::ostream& out, std::ostream& err)
{
    const game_end end = report(find_number(in, out), out);
    if (end == game_end::input_ended)
        complain(err, texts::input_ended);
    if (end == game_end::output_failed)
        complain(err, texts::output_failed);
    return end;
}

int exit_status(game_end end)
{
    // The no_number_fits verdict also gives 1, although the pause follows it.
    return end == game_end::reported ? 0 : 1;
}

bool pauses_after(game_end end)
{
    return end == game_end::reported || end == game_end::no_number_fits;
}
