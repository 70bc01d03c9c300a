// libFuzzer target: arbitrary bytes as the whole input of a game. For every input the game
// must end, stop reading once the input has ended, print no more than the input can account
// for, and print line for line the game that the rules predict: every question that is due
// and no other, and the product of what was answered yes, or that nothing fits.
//
// An input that starts with the byte 00 gives the game an output that fails after as many
// bytes as its next two bytes say (the low one first), as a full disk or a reader gone away
// would; the rest is the game's input. Where the predicted game is longer, the game must stop
// at the failed write, its output the predicted game cut there, and say that it could not
// write.
//
// The replies are read here again by a reader of this file's own, character by character,
// so that the game's reading by the standard streams is checked against a second one; which
// questions come is worked out here from the rules, with a sieve and powers of this file's
// own.

#include "dialogue.hpp"
#include "game_texts.hpp"
#include "limited_output.hpp"
#include "not_explored.hpp"

#include <algorithm>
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

    NOT_EXPLORED kind next(std::int64_t& value)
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
    NOT_EXPLORED kind first_bound(std::int64_t& value)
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

    NOT_EXPLORED void drop_line()
    {
        while (at < input.size() && input[at++] != '\n') {
        }
    }
};

NOT_EXPLORED std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// By trial division, apart from the game's sieve.
NOT_EXPLORED bool is_prime(std::int64_t number)
{
    if (number < 2)
        return false;
    for (std::int64_t divisor = 2; divisor * divisor <= number; ++divisor) {
        if (number % divisor == 0)
            return false;
    }
    return true;
}

NOT_EXPLORED std::string question_line(std::int64_t number, bool about_a_power)
{
    return std::string(question_lead) + (about_a_power ? std::string(power_mark) : "") +
           std::to_string(number) + std::string(about_a_power ? power_tail : prime_tail);
}

struct game {
    std::vector<std::string> lines;
    game_end end;
};

// The game that the input makes, predicted from the rules alone: the bound asked until one
// from 0 to 32767 is read, then every prime up to it asked about in turn, then for each prime
// answered yes its square, cube and so on until a no or a power past 32 bits, and last the
// product of the yes answers, or the verdict that none fits past 32 bits. An unreadable
// reply is turned away and its question asked again.
NOT_EXPLORED game predicted_game(const std::string& input)
{
    reply_reader replies{input};
    game predicted{{}, game_end::reported};
    std::vector<std::string>& lines = predicted.lines;
    std::int64_t value = 0;

    // The reply to the question just asked: true for a yes, nothing once the input has ended.
    const auto answer = [&](const std::string& question) -> std::optional<bool> {
        for (;;) {
            lines.push_back(question);
            const reply_reader::kind read = replies.next(value);
            if (read == reply_reader::kind::ended)
                return std::nullopt;
            if (read == reply_reader::kind::number)
                return value == 1;
            replies.drop_line();
            lines.emplace_back(reply_rejected);
        }
    };

    std::int64_t bound = -1;
    for (bool first = true; bound < 0; first = false) {
        lines.emplace_back(bound_prompt);
        const reply_reader::kind read = first ? replies.first_bound(value) : replies.next(value);
        if (read == reply_reader::kind::ended)
            return {lines, game_end::input_ended};
        if (read == reply_reader::kind::number && value >= 0 && value <= 32767) {
            bound = value;
        } else {
            replies.drop_line();
            lines.emplace_back(bound_rejected);
        }
    }

    std::vector<std::int64_t> confirmed_primes;
    std::int64_t product = 1;
    for (std::int64_t number = 2; number <= bound; ++number) {
        if (!is_prime(number))
            continue;
        const std::optional<bool> yes = answer(question_line(number, false));
        if (!yes)
            return {lines, game_end::input_ended};
        if (*yes) {
            confirmed_primes.push_back(number);
            product *= number;
        }
        if (product >= past_32_bits)
            product = past_32_bits;
    }
    const auto nothing_fits = [&lines]() {
        lines.emplace_back(no_number_fits);
        return game{lines, game_end::no_number_fits};
    };
    if (product >= past_32_bits)
        return nothing_fits();

    for (const std::int64_t prime : confirmed_primes) {
        for (std::int64_t power = prime * prime; power < past_32_bits; power *= prime) {
            const std::optional<bool> yes = answer(question_line(power, true));
            if (!yes)
                return {lines, game_end::input_ended};
            if (!*yes)
                break;
            product *= prime;
            if (product >= past_32_bits)
                return nothing_fits();
        }
    }
    lines.push_back(std::string(report_lead) + std::to_string(product));
    return predicted;
}

} // namespace

NOT_EXPLORED extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t capacity = SIZE_MAX;
    if (size >= 3 && data[0] == 0) {
        capacity = data[1] | static_cast<std::size_t>(data[2]) << 8;
        data += 3;
        size -= 3;
    }
    std::string input(reinterpret_cast<const char*>(data), size);
    const std::string original = input;
    counted_input source(input);
    std::istream in(&source);
    limited_output output(capacity);
    std::ostream out(&output);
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
    const std::vector<std::string> lines = lines_of(output.text());
    // Each question is answered by a number or by a dropped line; a turned-away reply or
    // bound costs one more line, and the last question may meet the end of the input.
    check(lines.size() <= 5 + 2 * numbers_and_line_ends, "more output than the input accounts for",
          std::to_string(lines.size()));

    const game predicted = predicted_game(original);
    std::string transcript;
    for (const std::string& line : predicted.lines)
        transcript += line + "\n";
    if (transcript.size() > capacity) {
        check(output.text() == transcript.substr(0, capacity),
              "the game's output, cut short by a failed write, is not the predicted game cut "
              "there:", output.text());
        check(end == game_end::output_failed, "the game went on past a failed write");
        check(exit_status(end) == 1, "wrong exit status after a failed write");
        check(err.str() == std::string(output_failed) + "\n", "wrong error output", err.str());
        return 0;
    }
    for (std::size_t i = 0; i < std::max(lines.size(), predicted.lines.size()); ++i) {
        const std::string got = i < lines.size() ? lines[i] : "(no line)";
        const std::string expected = i < predicted.lines.size() ? predicted.lines[i] : "(no line)";
        check(got == expected, "the game's transcript is not the one the rules predict:",
              "line " + std::to_string(i + 1) + " is \"" + got + "\" where the model of the " +
                  "game in tests/fuzz/dialogue_fuzzer.cpp predicts \"" + expected + "\"");
    }
    check(end == predicted.end, "the game ended the wrong way");
    check(exit_status(end) == (end == game_end::reported ? 0 : 1), "wrong exit status");
    const std::string expected_err =
        end == game_end::input_ended ? std::string(input_ended) + "\n" : "";
    check(err.str() == expected_err, "wrong error output", err.str());
    return 0;
}
