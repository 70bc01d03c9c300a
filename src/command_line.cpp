#include "command_line.hpp"
#include "replies.hpp"
#include "texts.hpp"
#include "utf8.hpp"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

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

// The length of the UTF-8 letter of two bytes or more that starts at bytes[from], checked in
// full (no overlong forms, no surrogates, nothing past U+10FFFF); 0 when none starts there.
std::size_t utf8_letter_length(std::string_view bytes, std::size_t from)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[from + at]); };
    const utf8_lead lead = utf8_lead_of(byte(0));
    if (lead.length == 0 || bytes.size() - from < lead.length || byte(1) < lead.second_low ||
        byte(1) > lead.second_high)
        return 0;
    for (std::size_t at = 2; at < lead.length; ++at) {
        if (!is_utf8_continuation(byte(at)))
            return 0;
    }
    return lead.length;
}

// An argument as it can be shown safely: the bytes of every control character that a
// terminal acts on are written as \xNN. Those are C0 and DEL, the C1 controls U+0080 to
// U+009F as UTF-8 writes them (c2 80 to c2 9f), and the bytes 80 to 9f outside a UTF-8
// letter, which are C1 controls in the ISO 8859 code sets (9b is CSI). Letters stay as
// they are.
std::string shown(std::string_view argument)
{
    static constexpr char hex_digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t at = 0; at < argument.size();) {
        const auto lead = static_cast<unsigned char>(argument[at]);
        const std::size_t letter = utf8_letter_length(argument, at);
        const std::size_t end = at + (letter > 0 ? letter : 1);
        const bool control =
            letter > 0 ? lead == 0xc2 && static_cast<unsigned char>(argument[at + 1]) <= 0x9f
                       : lead < 0x20 || (lead >= 0x7f && lead <= 0x9f);
        for (; at < end; ++at) {
            const auto byte = static_cast<unsigned char>(argument[at]);
            if (control)
                text += {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 0xf]};
            else
                text += argument[at];
        }
    }
    return text;
}

int finish(std::ostream& out, std::ostream& err)
{
    if (out.flush())
        return status_done;
    complain(err, texts::output_failed);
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
    complain(err, complaint, " '", shown(argument), "'\n", texts::try_help);
    return status_misused;
}

} // namespace

std::vector<std::string_view> arguments_after_name(int argc, const char* const* argv)
{
    if (argc <= 1)
        return {};
    return std::vector<std::string_view>(argv + 1, argv + argc);
}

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
