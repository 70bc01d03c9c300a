#include "power_phase.hpp"

#include "checked_multiply.hpp"
#include "replies.hpp"
#include "texts.hpp"

#include <optional>

std::variant<std::int32_t, game_end>
run_power_phase(std::istream& in, std::ostream& out,
                const std::vector<std::int32_t>& confirmed_primes, std::int32_t product)
{
    for (const std::int32_t d : confirmed_primes) {
        // d is at most 32767, so d squared always fits and is always asked about. A power past
        // 2147483647 divides no 32-bit number, so asking about it would be pointless.
        for (std::optional<std::int32_t> power = checked_multiply(d, d); power;
             power = checked_multiply(*power, d)) {
            const auto reply =
                ask_yes_no(in, out, texts::power_question_lead, *power, texts::power_question_tail);
            if (const auto* end = std::get_if<game_end>(&reply))
                return *end;
            if (!std::get<bool>(reply))
                break;
            const std::optional<std::int32_t> larger = checked_multiply(product, d);
            if (!larger)
                return game_end::no_number_fits;
            product = *larger;
        }
    }
    return product;
}
