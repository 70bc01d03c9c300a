// libFuzzer target: arbitrary arguments on either platform's rules. Every answer must be one
// that the program documents, word for word, and no byte that a terminal would take as a
// control character may reach the error stream. The first byte of the input picks the
// platform (bit 0) and whether the output fails (bit 1) and, if it does, after how many bytes
// (the other six, times 16); the rest, split at each NUL, are the arguments.

#include "command_line.hpp"
#include "game_texts.hpp"
#include "hex_bytes.hpp"
#include "limited_output.hpp"
#include "not_explored.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

struct answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// The UTF-8 letter that starts at bytes[from], by its value: its code point and length, or
// nothing when no well-formed letter of two bytes or more starts there.
struct letter {
    std::uint32_t code_point;
    std::size_t length;
};

NOT_EXPLORED std::optional<letter> utf8_letter_at(std::string_view bytes, std::size_t from)
{
    const auto lead = static_cast<unsigned char>(bytes[from]);
    std::size_t length = 0;
    if ((lead & 0xe0) == 0xc0)
        length = 2;
    else if ((lead & 0xf0) == 0xe0)
        length = 3;
    else if ((lead & 0xf8) == 0xf0)
        length = 4;
    if (length == 0 || from + length > bytes.size())
        return std::nullopt;
    std::uint32_t code_point = lead & (0x7f >> length);
    for (std::size_t at = from + 1; at < from + length; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if ((byte & 0xc0) != 0x80)
            return std::nullopt;
        code_point = code_point << 6 | (byte & 0x3f);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < smallest[length] || code_point > 0x10ffff ||
        (code_point >= 0xd800 && code_point <= 0xdfff))
        return std::nullopt;
    return letter{code_point, length};
}

NOT_EXPLORED bool is_control(std::uint32_t code_point)
{
    return code_point < 0x20 || (code_point >= 0x7f && code_point <= 0x9f);
}

// The argument as a refusal shows it: every control character, C0, DEL and C1, whether a
// UTF-8 letter or a byte of its own, escaped byte by byte; everything else as it is.
NOT_EXPLORED std::string shown(std::string_view argument)
{
    std::string text;
    for (std::size_t at = 0; at < argument.size();) {
        const std::optional<letter> found = utf8_letter_at(argument, at);
        const std::size_t length = found ? found->length : 1;
        const std::uint32_t code_point =
            found ? found->code_point : static_cast<unsigned char>(argument[at]);
        const std::string_view character = argument.substr(at, length);
        // Each byte of a control as \x and two lower-case hex digits.
        text += is_control(code_point) ? each_byte(character, "\\x%02x") : std::string(character);
        at += length;
    }
    return text;
}

NOT_EXPLORED answer refusal(std::string_view complaint, std::string_view argument)
{
    return {2, "",
            std::string(complaint) + " '" + shown(argument) + "'\n" +
                std::string(game_texts::try_help) + "\n"};
}

NOT_EXPLORED answer expected_answer(const std::vector<std::string_view>& arguments, bool windows)
{
    if (arguments.empty())
        return {std::nullopt, "", ""};
    const std::string_view first = arguments[0];
    const bool help = first == "--help" || first == "-h" || (windows && first == "/?");
    if (!help && first != "--version")
        return refusal(game_texts::unknown_argument, first);
    if (arguments.size() > 1)
        return refusal(game_texts::unexpected_argument, arguments[1]);
    if (!help)
        return {0, std::string(game_texts::version), ""};
    return {0, std::string(windows ? game_texts::windows_help : game_texts::posix_help), ""};
}

// A documented answer whose output can take only capacity bytes: status 1, what fitted, and
// the complaint.
NOT_EXPLORED answer with_output_capped(answer expected, std::size_t capacity)
{
    if (expected.out.size() <= capacity)
        return expected;
    return {1, expected.out.substr(0, capacity), std::string(game_texts::output_failed) + "\n"};
}

// The output may hold the very controls that are checked for: it is shown as hex, so that
// none reaches the developer's terminal.
[[noreturn]] void fail(const std::string& what, std::string_view output)
{
    std::fprintf(stderr, "command_line_fuzzer: %s; the output, as hex: %s\n", what.c_str(),
                 hex(output).c_str());
    std::abort();
}

} // namespace

NOT_EXPLORED extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool windows = (data[0] & 1) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start < rest.size();) {
        const std::size_t end = std::min(rest.find('\0', start), rest.size());
        arguments.push_back(rest.substr(start, end - start));
        start = end + 1;
    }

    const bool output_fails = (data[0] & 2) != 0;
    const std::size_t capacity =
        output_fails ? static_cast<std::size_t>(data[0] >> 2) * 16 : std::size_t{1} << 16;
    limited_output output(capacity);
    std::ostream out(&output);
    std::ostringstream err;
    const std::optional<int> status = answer_arguments(arguments, out, err, windows);
    const answer got{status, output.text(), err.str()};
    const answer expected = with_output_capped(expected_answer(arguments, windows), capacity);
    if (got.status != expected.status)
        fail("wrong status " + std::to_string(got.status.value_or(-1)), got.err);
    if (got.out != expected.out)
        fail("wrong output", got.out);
    if (got.err != expected.err)
        fail("wrong error output", got.err);
    for (std::size_t at = 0; at < got.err.size();) {
        const std::optional<letter> found = utf8_letter_at(got.err, at);
        const std::uint32_t code_point =
            found ? found->code_point : static_cast<unsigned char>(got.err[at]);
        if (code_point != '\n' && is_control(code_point))
            fail("a control character on the error stream", got.err);
        at += found ? found->length : 1;
    }
    return 0;
}
