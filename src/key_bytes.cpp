// The grammar of the bytes that one key press sends to a terminal: a character, a letter, or
// an escape sequence; what the closing pause needs to take one key and no more.

#include "key_bytes.hpp"

namespace
{

constexpr char escape = '\x1b';

// The length of the UTF-8 character that starts with lead; 1 for anything else.
std::size_t utf8_length(unsigned char lead)
{
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 1;
}

bool is_continuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

bool is_whole_character(std::string_view bytes, letter_bytes letters)
{
    if (letters == letter_bytes::single_byte)
        return true;
    const std::size_t length = utf8_length(static_cast<unsigned char>(bytes[0]));
    // A byte that cannot continue the letter ends it: it has been read, but belongs to no key.
    return bytes.size() >= length ||
           (bytes.size() > 1 && !is_continuation(static_cast<unsigned char>(bytes.back())));
}

// What follows ESC [ or ESC O: parameters and intermediates (0x20 to 0x3f), then one final
// byte. The Linux console's function keys send ESC [ [ and a letter. rxvt and its heirs end
// their shifted keys with $ (Shift-Home is ESC [ 7 $), which is an intermediate byte in
// ECMA-48 but is never followed by a final in what a key sends.
bool is_whole_sequence(std::string_view bytes)
{
    if (bytes.size() < 3 || (bytes.size() == 3 && bytes.substr(1) == "[["))
        return false;
    const auto last = static_cast<unsigned char>(bytes.back());
    return last < 0x20 || last > 0x3f || (bytes[1] == '[' && last == '$');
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
