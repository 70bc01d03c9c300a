#include "command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

const std::string try_help = "Try 'guessing_game --help' for more.\n";

struct arguments_case {
    const char* name;
    std::vector<std::string_view> arguments;
    bool windows;
    std::optional<int> status;
    // What standard output starts with, and the whole of standard error.
    std::string out_start;
    std::string err;
};

TEST(CommandLine, AnswersEachKindOfArgument)
{
    const std::string usage = "usage: guessing_game [--help] [--version]\n";
    const std::string version = "guessing_game " GUESSING_GAME_VERSION "\n";
    const arguments_case cases[] = {
        {"no arguments is a game", {}, false, std::nullopt, "", ""},
        {"no arguments is a game on windows", {}, true, std::nullopt, "", ""},
        {"long help", {"--help"}, false, 0, usage, ""},
        {"short help", {"-h"}, false, 0, usage, ""},
        {"slash help on windows", {"/?"}, true, 0, usage, ""},
        {"slash help elsewhere is unknown", {"/?"}, false, 2, "",
         "guessing_game: unknown argument '/?'\n" + try_help},
        {"version", {"--version"}, false, 0, version, ""},
        {"version on windows", {"--version"}, true, 0, version, ""},
        {"unknown option", {"--versio"}, false, 2, "",
         "guessing_game: unknown argument '--versio'\n" + try_help},
        {"stray word", {"stray"}, false, 2, "",
         "guessing_game: unknown argument 'stray'\n" + try_help},
        {"a number is not a bound", {"12"}, false, 2, "",
         "guessing_game: unknown argument '12'\n" + try_help},
        {"empty argument", {""}, false, 2, "", "guessing_game: unknown argument ''\n" + try_help},
        {"two arguments", {"--help", "--version"}, false, 2, "",
         "guessing_game: unexpected argument '--version'\n" + try_help},
        {"unknown first of two", {"x", "--help"}, false, 2, "",
         "guessing_game: unknown argument 'x'\n" + try_help},
        {"control characters are shown escaped", {"\x1b]0;owned\x07"}, false, 2, "",
         "guessing_game: unknown argument '\\x1b]0;owned\\x07'\n" + try_help},
        {"letters beyond ascii are shown as they are", {"\xd0\xb4\xd0\xb0"}, false, 2, "",
         "guessing_game: unknown argument '\xd0\xb4\xd0\xb0'\n" + try_help},
    };
    for (const arguments_case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(answer_arguments(c.arguments, out, err, c.windows), c.status) << c.name;
        EXPECT_EQ(out.str().substr(0, c.out_start.size()), c.out_start) << c.name;
        if (c.out_start.empty()) {
            EXPECT_EQ(out.str(), "") << c.name;
        }
        EXPECT_EQ(err.str(), c.err) << c.name;
    }
}

TEST(CommandLine, HelpPointsToWhereToReadMore)
{
    for (const bool windows : {false, true}) {
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(answer_arguments({"--help"}, out, err, windows), 0);
        const std::string help = out.str();
        EXPECT_NE(help.find(windows ? "how_to_play.txt" : "man 6 guessing_game"), std::string::npos)
            << help;
        EXPECT_EQ(help.find(windows ? "man 6" : "how_to_play"), std::string::npos) << help;
        EXPECT_EQ(help.find("/?") != std::string::npos, windows) << help;
        EXPECT_NE(help.find("--version"), std::string::npos) << help;
        EXPECT_EQ(help.back(), '\n');
    }
}

TEST(CommandLine, HelpThatCannotBeWrittenIsAFailure)
{
    for (const std::string_view argument : {"--help", "--version"}) {
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        std::ostringstream err;
        EXPECT_EQ(answer_arguments({argument}, out, err, false), 1) << argument;
        EXPECT_EQ(err.str(), "guessing_game: output could not be written.\n") << argument;
    }
}

} // namespace
