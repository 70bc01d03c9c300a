// The grammar of the bytes that one key press sends to a terminal: a character, a letter, or
// an escape sequence; what the closing pause needs to take one key and no more.

#include "key_bytes.hpp"
#include "utf8.hpp"

namespace
{

constexpr char escape = '\x1b';

bool is_whole_character(std::string_view bytes, letter_bytes letters)
{
    if (letters == letter_bytes::single_byte)
        return true;
    const utf8_lead lead = utf8_lead_of(static_cast<unsigned char>(bytes[0]));
    if (lead.length == 0 || bytes.size() >= lead.length)
        return true;
    if (bytes.size() == 1)
        return false;
    // A byte that cannot go on with the letter where it comes ends it: it has been read, but
    // belongs to no key. Each earlier byte went on with it, or the key would have ended there.
    const auto last = static_cast<unsigned char>(bytes.back());
    const bool goes_on = bytes.size() == 2 ? last >= lead.second_low && last <= lead.second_high
                                           : is_utf8_continuation(last);
    return !goes_on;
}

// What follows ESC [ (CSI) or ESC O (SS3), built as ECMA-48 builds a control sequence:
// parameter bytes (0x30 to 0x3f), then intermediate bytes (0x20 to 0x2f), then one final byte
// (0x40 to 0x7e). A byte that cannot stand where it comes, a control, DEL or a parameter
// after an intermediate, ends the key with it, as a final would. The Linux console's function
// keys send ESC [ [ and one letter. rxvt and its heirs end their shifted keys with $ (Shift-
// Home is ESC [ 7 $), which is an intermediate byte in ECMA-48 but is never followed by a
// final in what a key sends.
bool is_whole_sequence(std::string_view bytes)
{
    if (bytes.size() < 3)
        return false;
    if (bytes.substr(1, 2) == "[[")
        return bytes.size() > 3;
    const auto last = static_cast<unsigned char>(bytes.back());
    const auto before = static_cast<unsigned char>(bytes[bytes.size() - 2]);
    const auto is_intermediate = [](unsigned char byte) { return byte >= 0x20 && byte <= 0x2f; };
    if (bytes[1] == '[' && last == '$')
        return true;
    if (is_intermediate(last))
        return false;
    // A parameter ends the key after an intermediate; the first stands after [ or O, none.
    if (last >= 0x30 && last <= 0x3f)
        return is_intermediate(before);
    return true;
}

} // namespace

bool is_whole_key(std::string_view bytes, letter_bytes letters)
{
    if (bytes.empty())
        return false;
    if (bytes.size() >= longest_key)
        return true;
    if (bytes[0] != escape)
        return is_whole_character(bytes, letters);
    if (bytes.size() == 1)
        return false;
    if (bytes[1] == '[' || bytes[1] == 'O')
        return is_whole_sequence(bytes);
    // Alt held with a key: ESC ESC [ A is Alt-Up on rxvt.
    return is_whole_key(bytes.substr(1), letters);
}

letter_bytes letters_of_code_set(std::string_view locale, std::string_view code_set,
                                 std::size_t longest_letter)
{
    // ASCII is ANSI_X3.4-1968 to glibc, US-ASCII to macOS and the BSDs, ASCII to musl.
    const bool plain = locale == "C" || locale == "POSIX" || code_set == "ANSI_X3.4-1968" ||
                       code_set == "US-ASCII" || code_set == "ASCII";
    return longest_letter == 1 && !plain ? letter_bytes::single_byte : letter_bytes::utf8;
}
