// libFuzzer target: arbitrary bytes as the whole input of a game. For every input the game
// must end, stop reading once the input has ended, print no more than the input can account
// for, and report exactly the product of what was answered yes, or that nothing fits.
//
// The replies are read here again by a reader of this file's own, character by character,
// so that the game's reading by the standard streams is checked against a second one.

#include "dialogue.hpp"
#include "game_texts.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace game_texts;

constexpr std::int64_t past_32_bits = std::int64_t{1} << 31;

[[noreturn]] void fail(const char* what, const std::string& detail = "")
{
    std::fprintf(stderr, "dialogue_fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

void check(bool ok, const char* what, const std::string& detail = "")
{
    if (!ok)
        fail(what, detail);
}

// The input, counting how often the game asks for more once there is none.
class counted_input : public std::streambuf
{
public:
    explicit counted_input(std::string& text)
    {
        setg(text.data(), text.data(), text.data() + text.size());
    }
    int reads_past_end = 0;

protected:
    int_type underflow() override
    {
        ++reads_past_end;
        return traits_type::eof();
    }
};

// A second reader of replies: blanks, an optional sign, digits. A value past 32 bits is
// held as past_32_bits, with its sign: all that matters of it is that it is not 1.
struct reply_reader {
    const std::string& input;
    std::size_t at = 0;

    enum class kind { number, unreadable, ended };

    kind next(std::int64_t& value)
    {
        while (at < input.size() && std::isspace(static_cast<unsigned char>(input[at])))
            ++at;
        if (at == input.size())
            return kind::ended;
        bool negative = false;
        if (input[at] == '+' || input[at] == '-')
            negative = input[at++] == '-';
        if (at == input.size() || !std::isdigit(static_cast<unsigned char>(input[at]))) {
            // A lone sign at the very end is the end of the input too.
            if (at == input.size())
                return kind::ended;
            return kind::unreadable;
        }
        value = 0;
        while (at < input.size() && std::isdigit(static_cast<unsigned char>(input[at]))) {
            value = value * 10 + (input[at++] - '0');
            if (value > past_32_bits)
                value = past_32_bits;
        }
        if (negative)
            value = -value;
        return kind::number;
    }

    // Only the first bound may be led by UTF-8's byte-order mark: the whole mark is skipped,
    // and a part of one is no number.
    kind first_bound(std::int64_t& value)
    {
        constexpr std::string_view mark = "\xef\xbb\xbf";
        std::size_t matched = 0;
        while (matched < mark.size() && matched < input.size() && input[matched] == mark[matched])
            ++matched;
        if (matched == mark.size())
            at = matched;
        else if (matched > 0)
            return kind::unreadable;
        return next(value);
    }

    void drop_line()
    {
        while (at < input.size() && input[at++] != '\n') {
        }
    }
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool starts_with(const std::string& s, std::string_view start)
{
    return std::string_view(s).substr(0, start.size()) == start;
}

// Walks the transcript beside a second reading of the input; returns the way the game must
// have ended.
game_end expected_end(const std::string& input, const std::vector<std::string>& lines)
{
    reply_reader replies{input};
    std::vector<std::int64_t> confirmed_primes;
    std::int64_t product = 1;
    bool first_bound = true;
    const auto multiply = [&product](std::int64_t factor) {
        product = product * factor > past_32_bits ? past_32_bits : product * factor;
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool last = i + 1 == lines.size();
        const bool rejection_next =
            !last && (lines[i + 1] == bound_rejected || lines[i + 1] == reply_rejected);
        std::int64_t value = 0;

        if (line == bound_prompt) {
            const auto read = first_bound ? replies.first_bound(value) : replies.next(value);
            first_bound = false;
            if (read == reply_reader::kind::ended) {
                check(last, "the game went on after the input ended", line);
                return game_end::input_ended;
            }
            const bool accepted =
                read == reply_reader::kind::number && value >= 0 && value <= 32767;
            if (!accepted)
                replies.drop_line();
            check(accepted != (!last && lines[i + 1] == bound_rejected),
                  "a bound was taken or turned away wrongly", line);
            if (!accepted)
                ++i;
            continue;
        }

        if (const std::optional<game_texts::question> question = game_texts::question_in(line)) {
            const std::int64_t asked = question->number;
            check(asked >= 2 && asked < past_32_bits, "a question about no sound number", line);
            const auto read = replies.next(value);
            if (read == reply_reader::kind::ended) {
                check(last, "the game went on after the input ended", line);
                return game_end::input_ended;
            }
            if (read == reply_reader::kind::unreadable) {
                replies.drop_line();
                check(rejection_next && lines[i + 1] == reply_rejected,
                      "an unreadable reply was not turned away", line);
                ++i;
                continue;
            }
            check(!rejection_next, "a readable reply was turned away", line);
            if (value != 1)
                continue;
            if (!question->about_a_power) {
                confirmed_primes.push_back(asked);
                multiply(asked);
                continue;
            }
            std::int64_t base = 0;
            for (const std::int64_t prime : confirmed_primes) {
                if (asked % prime == 0) {
                    base = prime;
                    break;
                }
            }
            check(base != 0, "a power of no confirmed prime was asked about", line);
            multiply(base);
            continue;
        }

        if (starts_with(line, report_lead)) {
            check(last, "the game went on after its report", line);
            check(line == std::string(report_lead) + std::to_string(product),
                  "the report is not the product of the yes answers",
                  line + " against " + std::to_string(product));
            return game_end::reported;
        }
        if (line == no_number_fits) {
            check(last, "the game went on after finding that nothing fits", line);
            check(product >= past_32_bits, "no number was said to fit, yet one does",
                  std::to_string(product));
            return game_end::no_number_fits;
        }
        fail("a line the game has no business printing:", line);
    }
    fail("the transcript stopped without an ending");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    const std::string original = input;
    counted_input source(input);
    std::istream in(&source);
    std::ostringstream out;
    std::ostringstream err;
    const game_end end = play_game(in, out, err);

    check(source.reads_past_end <= 3, "the game kept reading after the input ended",
          std::to_string(source.reads_past_end));

    std::size_t numbers_and_line_ends = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(original[i])) != 0;
        const bool digit_before =
            i > 0 && std::isdigit(static_cast<unsigned char>(original[i - 1])) != 0;
        if ((digit && !digit_before) || original[i] == '\n')
            ++numbers_and_line_ends;
    }
    const std::vector<std::string> lines = lines_of(out.str());
    // Each question is answered by a number or by a dropped line; a turned-away reply or
    // bound costs one more line, and the last question may meet the end of the input.
    check(lines.size() <= 5 + 2 * numbers_and_line_ends, "more output than the input accounts for",
          std::to_string(lines.size()));

    check(end == expected_end(original, lines), "the game ended the wrong way");
    check(exit_status(end) == (end == game_end::reported ? 0 : 1), "wrong exit status");
    const std::string expected_err =
        end == game_end::input_ended ? std::string(input_ended) + "\n" : "";
    check(err.str() == expected_err, "wrong error output", err.str());
    return 0;
}
