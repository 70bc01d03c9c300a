#include "command_line.hpp"
#include "dialogue.hpp"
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

// What a kernel hands the program: its name, then the words after it; some kernels may hand
// it nothing at all, not even the name.
TEST(CommandLine, TakesTheWordsAfterTheName)
{
    const char* const nothing[] = {nullptr};
    const char* const name_alone[] = {"guessing_game", nullptr};
    const char* const name_and_two[] = {"guessing_game", "--help", "", nullptr};
    const struct {
        const char* name;
        int argc;
        const char* const* argv;
        std::vector<std::string_view> words;
    } cases[] = {
        {"no name at all", 0, nothing, {}},
        {"the name alone", 1, name_alone, {}},
        {"the name and two words", 3, name_and_two, {"--help", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arguments_after_name(c.argc, c.argv), c.words) << c.name;
}

// Started with argc 0, as the BSDs allow, the program plays a game as with no arguments.
TEST(CommandLine, NoNameAtAllIsAGame)
{
    const char* const nothing[] = {nullptr};
    std::istringstream in("1\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(answer_arguments(arguments_after_name(0, nothing), out, err, false), std::nullopt);
    EXPECT_EQ(exit_status(play_game(in, out, err)), 0);
    EXPECT_EQ(out.str(), std::string(game_texts::bound_prompt) + "\n" +
                             std::string(game_texts::report_lead) + "1\n");
    EXPECT_EQ(err.str(), "");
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

// A lone argument is refused, and shown as shown.
void expect_shown_as(std::string_view argument, std::string_view shown, const char* name)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(answer_arguments({argument}, out, err, false), 2) << name;
    EXPECT_EQ(err.str(), refused(shown)) << name;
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
// well-formed letter (cut short, overlong, and the edges of the table below) they are escaped.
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
    };
    for (const auto& c : cases)
        expect_shown_as(c.argument, c.shown, c.name);
}

// The well-formed UTF-8 letters of two bytes or more, as the Unicode Standard states them
// (chapter 3, table 3-7, "Well-Formed UTF-8 Byte Sequences"):
//
//   U+0080..U+07FF      C2..DF  80..BF
//   U+0800..U+0FFF      E0      A0..BF  80..BF
//   U+1000..U+CFFF      E1..EC  80..BF  80..BF
//   U+D000..U+D7FF      ED      80..9F  80..BF
//   U+E000..U+FFFF      EE..EF  80..BF  80..BF
//   U+10000..U+3FFFF    F0      90..BF  80..BF  80..BF
//   U+40000..U+FFFFF    F1..F3  80..BF  80..BF  80..BF
//   U+100000..U+10FFFF  F4      80..8F  80..BF  80..BF
//
// Each row stands at one edge of a range: its first or last letter, or the first bad
// neighbour beside it. A letter is shown as it is; outside one, each byte is judged alone, so
// a byte from 80 to 9f is escaped and one from a0 up is shown as it is. The rows' bytes from
// 80 to 9f therefore show on which side of its edge the refusal put each one.
TEST(CommandLine, RefusedArgumentKnowsALetterByTheEdgesOfUtf8)
{
    const struct {
        const char* edge;
        std::string_view argument;
        std::string_view shown;
    } cases[] = {
        {"lead c1, below the two-byte leads", "\xc1\x80", "\xc1\\x80"},
        {"lead c2, the first two-byte lead", "\xc2\xa0", "\xc2\xa0"},
        {"lead df, the last two-byte lead", "\xdf\x80", "\xdf\x80"},
        {"the last two-byte letter", "\xdf\xbf", "\xdf\xbf"},
        {"a second byte 7f, below 80", "\xc3\x7f", "\xc3\\x7f"},
        {"a second byte 7f after a three-byte lead", "\xe1\x7f\x80", "\xe1\\x7f\\x80"},
        {"a second byte 7f after a four-byte lead", "\xf1\x7f\x80\x80", "\xf1\\x7f\\x80\\x80"},
        {"a second byte c0 after lead f0", "\xf0\xc0\x80\x80", "\xf0\xc0\\x80\\x80"},
        {"a byte below c2, three continuation bytes after it", "\x09\x80\x80\x80",
         "\\x09\\x80\\x80\\x80"},
        {"e0 9f, the overlong below e0 a0", "\xe0\x9f\xbf", "\xe0\\x9f\xbf"},
        {"e0 a0 80, the first three-byte letter", "\xe0\xa0\x80", "\xe0\xa0\x80"},
        {"lead e1, the first of e1 to ec", "\xe1\x80\x80", "\xe1\x80\x80"},
        {"lead ec, the last of e1 to ec", "\xec\xbf\x80", "\xec\xbf\x80"},
        {"a second byte c0, above bf", "\xe1\xc0\x80", "\xe1\xc0\\x80"},
        {"a third byte 7f, below 80", "\xe1\x80\x7f", "\xe1\\x80\\x7f"},
        {"a third byte c0, above bf", "\xe1\x80\xc0", "\xe1\\x80\xc0"},
        {"ed 80 80, the first letter of lead ed", "\xed\x80\x80", "\xed\x80\x80"},
        {"ed 9f bf, the last letter before the surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
        {"ed a0 80, the first surrogate", "\xed\xa0\x80", "\xed\xa0\\x80"},
        {"lead ee, the first after the surrogates", "\xee\x80\x80", "\xee\x80\x80"},
        {"lead ef, the last three-byte lead", "\xef\x80\x80", "\xef\x80\x80"},
        {"ef bf bf, the last three-byte letter", "\xef\xbf\xbf", "\xef\xbf\xbf"},
        {"cut short by a tab", "\xe0\xa0\x09", "\xe0\xa0\\x09"},
        {"cut short by a delete", "\xe0\xa0\x7f", "\xe0\xa0\\x7f"},
        {"f0 8f, the overlong below f0 90", "\xf0\x8f\xbf\xbf", "\xf0\\x8f\xbf\xbf"},
        {"f0 90 80 80, the first four-byte letter", "\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},
        {"lead f1, the first of f1 to f3", "\xf1\x80\x80\x80", "\xf1\x80\x80\x80"},
        {"lead f3, the last of f1 to f3", "\xf3\xbf\xbf\x80", "\xf3\xbf\xbf\x80"},
        {"a fourth byte 7f, below 80", "\xf1\x80\x80\x7f", "\xf1\\x80\\x80\\x7f"},
        {"a fourth byte c0, above bf", "\xf1\x80\x80\xc0", "\xf1\\x80\\x80\xc0"},
        {"lead f4, the last four-byte lead", "\xf4\x80\x80\x80", "\xf4\x80\x80\x80"},
        {"f4 8f bf bf, U+10FFFF, the last letter", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"f4 90, past U+10FFFF", "\xf4\x90\x80\x80", "\xf4\\x90\\x80\\x80"},
        {"lead f5, past the four-byte leads", "\xf5\x80\x80\x80", "\xf5\\x80\\x80\\x80"},
        {"a four-byte letter cut short", "\xf0\x90\x80", "\xf0\\x90\\x80"},
    };
    for (const auto& c : cases)
        expect_shown_as(c.argument, c.shown, c.edge);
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
