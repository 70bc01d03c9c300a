#include "replies.hpp"

#include <istream>
#include <limits>

namespace
{

enum class number_read { number, out_of_range, unreadable, ended };

// One standard formatted read. When it fails it stores 0 if no number could be taken at all
// and the nearest 32-bit limit if the digits ran past the range; that is how the two differ.
number_read read_number(std::istream& in, std::int32_t& value)
{
    value = 0;
    in >> value;
    if (!in.fail())
        return number_read::number;
    if (in.bad() || (in.eof() && value == 0))
        return number_read::ended;
    in.clear();
    return value == 0 ? number_read::unreadable : number_read::out_of_range;
}

void discard_line(std::istream& in)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

} // namespace

std::variant<bool, game_end> ask_yes_no(std::istream& in, std::ostream& out, std::string_view lead,
                                        std::int32_t number, std::string_view tail)
{
    for (;;) {
        if (!say(out, lead, number, tail))
            return game_end::output_failed;
        std::int32_t answer = 0;
        switch (read_number(in, answer)) {
        case number_read::number:
            return answer == 1;
        case number_read::out_of_range:
            return false;
        case number_read::ended:
            return game_end::input_ended;
        case number_read::unreadable:
            discard_line(in);
            if (!say(out, "Please type 1 for yes or 0 for no."))
                return game_end::output_failed;
            break;
        }
    }
}

std::variant<std::int32_t, game_end> ask_bound(std::istream& in, std::ostream& out)
{
    for (;;) {
        if (!say(out, "Enter the number N(no more 32767): "))
            return game_end::output_failed;
        std::int32_t bound = 0;
        const number_read read = read_number(in, bound);
        if (read == number_read::ended)
            return game_end::input_ended;
        if (read == number_read::number && 0 <= bound && bound <= max_bound)
            return bound;
        discard_line(in);
        if (!say(out, "N must be a whole number from 0 to 32767."))
            return game_end::output_failed;
    }
}
