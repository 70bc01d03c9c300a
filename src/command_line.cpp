#include "command_line.hpp"

#include <ostream>
#include <string>

namespace
{

// Exit statuses besides a game's own: 2 is the usual one for a command used wrongly.
constexpr int status_done = 0;
constexpr int status_output_failed = 1;
constexpr int status_misused = 2;

bool asks_for_help(std::string_view argument, bool windows)
{
    return argument == "--help" || argument == "-h" || (windows && argument == "/?");
}

// An argument as it can be shown safely: bytes that a terminal would take as control
// characters, such as the start of an escape sequence, are written as \xNN.
std::string shown(std::string_view argument)
{
    static constexpr char hex_digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            text += "\\x";
            text += hex_digits[byte >> 4];
            text += hex_digits[byte & 0xf];
        } else {
            text += c;
        }
    }
    return text;
}

int finish(std::ostream& out, std::ostream& err)
{
    if (out.flush())
        return status_done;
    err << "guessing_game: output could not be written." << std::endl;
    return status_output_failed;
}

// The help as each platform's user reads it: the keys that end the input differ, and on
// Windows how to play is told beside the program rather than in a manual page.
constexpr const char* posix_help =
    "usage: guessing_game [-h | --help | --version]\n"
    "Think of a whole number; the game finds it by asking which primes divide it.\n"
    "Run it with no arguments to play. First give a bound N, at most 32767: no prime\n"
    "factor of your number may be above it. Then answer each question 1 for yes or 0\n"
    "for no. A reply is the number at the start of what you type; the rest waits for\n"
    "the next. To leave a game early, press Ctrl-C, or Ctrl-D at the start of a line.\n"
    "\n"
    "  -h, --help      show this help and exit\n"
    "      --version   show the version and exit\n"
    "\n"
    "How to play: the manual page, man 6 guessing_game once the game is\n"
    "installed; in the build directory, man -l guessing_game.6.\n";

constexpr const char* windows_help =
    "usage: guessing_game [-h | --help | /? | --version]\n"
    "Think of a whole number; the game finds it by asking which primes divide it.\n"
    "Run it with no arguments to play. First give a bound N, at most 32767: no prime\n"
    "factor of your number may be above it. Then answer each question 1 for yes or 0\n"
    "for no. A reply is the number at the start of what you type; the rest waits for\n"
    "the next. To leave a game early, press Ctrl-C, or Ctrl-Z and then Enter.\n"
    "\n"
    "  -h, --help, /?  show this help and exit\n"
    "      --version   show the version and exit\n"
    "\n"
    "How to play: how_to_play.txt, beside guessing_game.exe.\n";

int print_help(std::ostream& out, std::ostream& err, bool windows)
{
    out << (windows ? windows_help : posix_help);
    return finish(out, err);
}

int print_version(std::ostream& out, std::ostream& err)
{
    out << "guessing_game " GUESSING_GAME_VERSION "\n";
    return finish(out, err);
}

int refuse(std::string_view complaint, std::string_view argument, std::ostream& err)
{
    err << "guessing_game: " << complaint << " '" << shown(argument) << "'\n"
        << "Try 'guessing_game --help' for more." << std::endl;
    return status_misused;
}

} // namespace

std::optional<int> answer_arguments(const std::vector<std::string_view>& arguments,
                                    std::ostream& out, std::ostream& err, bool windows)
{
    if (arguments.empty())
        return std::nullopt;
    const std::string_view first = arguments.front();
    const bool known = asks_for_help(first, windows) || first == "--version";
    if (!known)
        return refuse("unknown argument", first, err);
    if (arguments.size() > 1)
        return refuse("unexpected argument", arguments[1], err);
    if (first == "--version")
        return print_version(out, err);
    return print_help(out, err, windows);
}
