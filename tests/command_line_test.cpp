#include "command_line.hpp"
#include "game_texts.hpp"

#include <gtest/gtest.h>

#include <cstdio>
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

answer run(const std::vector<std::string_view>& arguments, bool windows)
{
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> status = answer_arguments(arguments, out, err, windows);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, NoArgumentsIsAGame)
{
    for (const bool windows : {false, true}) {
        const answer a = run({}, windows);
        EXPECT_EQ(a.out, "");
        EXPECT_EQ(a.status, std::nullopt);
        EXPECT_EQ(a.err, "");
    }
}

// Help and the version, whole and word for word, as each platform's user reads them.
TEST(CommandLine, AnswersHelpAndVersion)
{
    using game_texts::posix_help;
    using game_texts::version;
    using game_texts::windows_help;
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        bool windows;
        std::string_view out;
    } cases[] = {
        {"long help", {"--help"}, false, posix_help},
        {"short help", {"-h"}, false, posix_help},
        {"long help on windows", {"--help"}, true, windows_help},
        {"short help on windows", {"-h"}, true, windows_help},
        {"slash help on windows", {"/?"}, true, windows_help},
        {"version", {"--version"}, false, version},
        {"version on windows", {"--version"}, true, version},
    };
    for (const auto& c : cases) {
        const answer a = run(c.arguments, c.windows);
        EXPECT_EQ(a.out, c.out) << c.name;
        EXPECT_EQ(a.status, 0) << c.name;
        EXPECT_EQ(a.err, "") << c.name;
    }
}

// What a refusal writes: the complaint, the argument as it is shown, and the pointer to help.
std::string refusal(std::string_view complaint, std::string_view shown)
{
    return std::string(complaint) + " '" + std::string(shown) + "'\n" +
           std::string(game_texts::try_help) + "\n";
}

std::string refused(std::string_view shown)
{
    return refusal(game_texts::unknown_argument, shown);
}

TEST(CommandLine, RefusesAnythingElse)
{
    using game_texts::unexpected_argument;
    using game_texts::unknown_argument;
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        bool windows;
        std::string_view complaint;
        std::string_view shown;
    } cases[] = {
        {"slash help off windows", {"/?"}, false, unknown_argument, "/?"},
        {"unknown option", {"--versio"}, false, unknown_argument, "--versio"},
        {"stray word", {"stray"}, false, unknown_argument, "stray"},
        {"a number is not a bound", {"12"}, false, unknown_argument, "12"},
        {"empty argument", {""}, false, unknown_argument, ""},
        {"two arguments", {"--help", "--version"}, false, unexpected_argument, "--version"},
        {"unknown first of two", {"x", "--help"}, true, unknown_argument, "x"},
        {"control characters shown escaped",
         {"\x1b]0;owned\x07"},
         false,
         unknown_argument,
         "\\x1b]0;owned\\x07"},
        {"letters beyond ascii shown as they are",
         {"\xd0\xb4\xd0\xb0"},
         false,
         unknown_argument,
         "\xd0\xb4\xd0\xb0"},
    };
    for (const auto& c : cases) {
        const answer a = run(c.arguments, c.windows);
        EXPECT_EQ(a.out, "") << c.name;
        EXPECT_EQ(a.status, 2) << c.name;
        EXPECT_EQ(a.err, refusal(c.complaint, c.shown)) << c.name;
    }
}

// A refused argument is shown on the terminal: each byte that a terminal takes as a control
// character is written as \xNN, in two lower-case hex digits; every other byte as itself.
// Alone, the bytes 80 to 9f are the C1 controls of the ISO 8859 code sets (9b is CSI).
TEST(CommandLine, RefusedArgumentShowsEveryByteSafely)
{
    const struct {
        unsigned first;
        unsigned last;
        bool escaped;
    } ranges[] = {{0x00, 0x1f, true}, {0x20, 0x7e, false}, {0x7f, 0x9f, true}, {0xa0, 0xff, false}};
    for (const auto& range : ranges) {
        for (unsigned byte = range.first; byte <= range.last; ++byte) {
            const std::string argument = "<" + std::string(1, static_cast<char>(byte)) + ">";
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            const std::string shown =
                "<" + (range.escaped ? std::string(escape) : std::string(1, argument[1])) + ">";
            std::ostringstream out;
            std::ostringstream err;
            EXPECT_EQ(answer_arguments({argument}, out, err, false), 2) << "byte " << byte;
            EXPECT_EQ(err.str(), refused(shown)) << "byte " << byte;
        }
    }
}

// In UTF-8 the C1 controls are U+0080 to U+009F, c2 80 to c2 9f: both bytes are escaped.
// The bytes 80 to 9f inside any other whole letter are that letter's and stay; outside a
// well-formed letter (cut short, overlong, a surrogate) they are escaped.
TEST(CommandLine, RefusedArgumentEscapesTheC1ControlsOfUtf8)
{
    const struct {
        const char* name;
        std::string_view argument;
        std::string_view shown;
    } cases[] = {
        {"csi in utf-8 then an attribute",
         "\xc2\x9b"
         "31mX",
         "\\xc2\\x9b31mX"},
        {"csi alone then an attribute",
         "\x9b"
         "31mX",
         "\\x9b31mX"},
        {"first c1 control", "\xc2\x80", "\\xc2\\x80"},
        {"last c1 control", "\xc2\x9f", "\\xc2\\x9f"},
        {"no-break space, the letter after them", "\xc2\xa0", "\xc2\xa0"},
        {"cyrillic letters", "\xd0\xb4\xd0\xb0", "\xd0\xb4\xd0\xb0"},
        {"euro sign, whose second byte is 82", "\xe2\x82\xac", "\xe2\x82\xac"},
        {"four-byte letter with 9f and 98", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"letter cut short", "\xe2\x82", "\xe2\\x82"},
        {"overlong csi", "\xc1\x9b", "\xc1\\x9b"},
        {"surrogate", "\xed\xa0\x80", "\xed\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\xf4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(answer_arguments({c.argument}, out, err, false), 2) << c.name;
        EXPECT_EQ(err.str(), refused(c.shown)) << c.name;
    }
}

TEST(CommandLine, HelpThatCannotBeWrittenIsAFailure)
{
    for (const std::string_view argument : {"--help", "--version"}) {
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        EXPECT_EQ(answer_arguments({argument}, out, err, false), 1) << argument;
        EXPECT_EQ(err.str(), std::string(game_texts::output_failed) + "\n") << argument;
    }
}

} // namespace
