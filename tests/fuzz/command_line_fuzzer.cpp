// libFuzzer target: arbitrary arguments on either platform's rules. Every answer must be one
// that the program documents, word for word, and no byte that a terminal would take as a
// control character may reach the error stream. The first byte of the input picks the
// platform; the rest, split at each NUL, are the arguments.

#include "command_line.hpp"
#include "game_texts.hpp"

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

// The argument as a refusal shows it: control bytes as \xNN, in lower-case hex.
std::string shown(std::string_view argument)
{
    std::string text;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

answer refusal(std::string_view complaint, std::string_view argument)
{
    return {2, "",
            "guessing_game: " + std::string(complaint) + " '" + shown(argument) + "'\n" +
                std::string(game_texts::try_help)};
}

answer expected_answer(const std::vector<std::string_view>& arguments, bool windows)
{
    if (arguments.empty())
        return {std::nullopt, "", ""};
    const std::string_view first = arguments[0];
    const bool help = first == "--help" || first == "-h" || (windows && first == "/?");
    if (!help && first != "--version")
        return refusal("unknown argument", first);
    if (arguments.size() > 1)
        return refusal("unexpected argument", arguments[1]);
    if (!help)
        return {0, std::string(game_texts::version), ""};
    return {0, std::string(windows ? game_texts::windows_help : game_texts::posix_help), ""};
}

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "command_line_fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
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

    std::ostringstream out;
    std::ostringstream err;
    const answer got{answer_arguments(arguments, out, err, windows), out.str(), err.str()};
    const answer expected = expected_answer(arguments, windows);
    if (got.status != expected.status)
        fail("wrong status", std::to_string(got.status.value_or(-1)));
    if (got.out != expected.out)
        fail("wrong output", got.out);
    if (got.err != expected.err)
        fail("wrong error output", got.err);
    for (const char c : got.err) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f)
            fail("a control byte on the error stream", got.err);
    }
    return 0;
}
