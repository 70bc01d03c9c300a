// The grammar of the bytes that one key press sends to a terminal: a character, a UTF-8
// letter, or an escape sequence; what the closing pause needs to take one key and no more.

#include "key_bytes.hpp"

namespace
{

constexpr unsigned char escape = 0x1b;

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

bool is_whole_character(std::string_view bytes)
{
    const std::size_t length = utf8_length(static_cast<unsigned char>(bytes[0]));
    // A byte that cannot continue the letter ends it: it has been read, but belongs to no key.
    return bytes.size() >= length ||
           (bytes.size() > 1 && !is_continuation(static_cast<unsigned char>(bytes.back())));
}

// ESC [ parameters and intermediates (0x20 to 0x3f), then one final byte. The Linux console's
// function keys send ESC [ [ and a letter.
bool is_whole_control_sequence(std::string_view bytes)
{
    if (bytes.size() < 3 || (bytes.size() == 3 && bytes[2] == '['))
        return false;
    const auto last = static_cast<unsigned char>(bytes.back());
    return last < 0x20 || last > 0x3f;
}

} // namespace

bool is_whole_key(std::string_view bytes)
{
    if (bytes.empty())
        return false;
    if (bytes.size() >= longest_key)
        return true;
    if (static_cast<unsigned char>(bytes[0]) != escape)
        return is_whole_character(bytes);
    if (bytes.size() == 1)
        return false;
    switch (bytes[1]) {
    case '[':
        return is_whole_control_sequence(bytes);
    case 'O':
        return bytes.size() >= 3;
    case escape:
        return true;
    default:
        return is_whole_character(bytes.substr(1));
    }
}
