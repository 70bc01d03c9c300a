#include "power_phase.hpp"

#include "checked_multiply.hpp"
#include "replies.hpp"
#include "texts.hpp"

#include <optional>

std::variant<std::int32_t, game_end>
run_power_phase(std::istream& in, std::ostream& out,
                const std::vector<std::int32_t>& confirmed_primes, std::int32_t product)
{
    for (const std::int32_t q : confirmed_primes) {
        // q is at most 32767, so q squared always fits and is always asked about. A power past
        // 2147483647 divides no 32-bit number, so asking about it would be pointless.
        for (std::optional<std::int32_t> power = checked_multiply(q, q); power;
             power = checked_multiply(*power, q)) {
            const auto reply =
                ask_yes_no(in, out, texts::power_question_lead, *power, texts::power_question_tail);
            if (const auto* end = std::get_if<game_end>(&reply))
                return *end;
            if (!std::get<bool>(reply))
                break;
            const std::optional<std::int32_t> larger = checked_multiply(product, q);
            if (!larger)
                return game_end::no_number_fits;
            product = *larger;
        }
    }
    return product;
}
