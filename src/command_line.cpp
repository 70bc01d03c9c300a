#include "command_line.hpp"
#include "texts.hpp"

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
    err << texts::program_name << ": " << texts::output_failed << std::endl;
    return status_output_failed;
}

int print_help(std::ostream& out, std::ostream& err, bool windows)
{
    out << (windows ? texts::windows_help : texts::posix_help);
    return finish(out, err);
}

int print_version(std::ostream& out, std::ostream& err)
{
    out << texts::program_name << " " GUESSING_GAME_VERSION "\n";
    return finish(out, err);
}

int refuse(std::string_view complaint, std::string_view argument, std::ostream& err)
{
    err << texts::program_name << ": " << complaint << " '" << shown(argument) << "'\n"
        << texts::try_help << std::endl;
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
        return refuse(texts::unknown_argument, first, err);
    if (arguments.size() > 1)
        return refuse(texts::unexpected_argument, arguments[1], err);
    if (first == "--version")
        return print_version(out, err);
    return print_help(out, err, windows);
}
