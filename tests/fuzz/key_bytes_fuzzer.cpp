// libFuzzer target: arbitrary bytes as what a terminal sends at the closing pause. The pause
// reads them one at a time until they make a whole key; the key it takes must be the key that
// a second statement of the grammar, written here as a scan forward, finds at their start.
// The first byte of the input picks how the terminal writes letters: odd for a code set of
// one byte a letter, even for UTF-8.

#include "game_texts.hpp"
#include "hex_bytes.hpp"
#include "key_bytes.hpp"
#include "not_explored.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace
{

// No key is longer: what comes after is left for the next program.
constexpr auto cap = static_cast<std::size_t>(game_texts::longest_key_bytes);
constexpr char escape = '\x1b';

NOT_EXPLORED bool is_continuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xbf;
}

// Where the character that starts at from ends: a UTF-8 letter at its length, or at the first
// byte that cannot continue it, that byte included; nothing when the bytes run out first.
// In a code set of one byte a letter, every character is a byte.
NOT_EXPLORED std::optional<std::size_t> character_end(std::string_view bytes, std::size_t from,
                                                      bool utf8)
{
    const auto lead = static_cast<unsigned char>(bytes[from]);
    std::size_t length = 1;
    if (utf8 && lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (utf8 && lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (utf8 && lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    for (std::size_t at = from + 1; at < from + length; ++at) {
        if (at == bytes.size())
            return std::nullopt;
        if (!is_continuation(static_cast<unsigned char>(bytes[at])))
            return at + 1;
    }
    return from + length;
}

// ESC [ (on the Linux console ESC [ [) or ESC O, then bytes from a blank to ?, then one
// final byte; after ESC [, $ is a final byte too, as rxvt's shifted keys end.
NOT_EXPLORED std::optional<std::size_t> sequence_end(std::string_view bytes, std::size_t from)
{
    const bool after_bracket = bytes[from + 1] == '[';
    std::size_t at = from + 2;
    if (after_bracket && at < bytes.size() && bytes[at] == '[')
        ++at;
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x3f &&
           !(after_bracket && bytes[at] == '$'))
        ++at;
    if (at == bytes.size())
        return std::nullopt;
    return at + 1;
}

// ESC and any whole key is Alt held with that key, escape and another escape included.
NOT_EXPLORED std::optional<std::size_t> key_end(std::string_view bytes, std::size_t from, bool utf8)
{
    if (bytes[from] != escape)
        return character_end(bytes, from, utf8);
    if (from + 1 == bytes.size())
        return std::nullopt;
    if (bytes[from + 1] == '[' || bytes[from + 1] == 'O')
        return sequence_end(bytes, from);
    return key_end(bytes, from + 1, utf8);
}

// The bytes the pause takes for the key these bytes start with, or nothing when they end
// before the key is whole and before the cap.
NOT_EXPLORED std::optional<std::size_t> expected_key(std::string_view bytes, bool utf8)
{
    if (bytes.empty())
        return std::nullopt;
    const std::optional<std::size_t> end = key_end(bytes, 0, utf8);
    if (end && *end <= cap)
        return end;
    if (bytes.size() >= cap)
        return cap;
    return std::nullopt;
}

} // namespace

NOT_EXPLORED extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Even the empty input asks the pause about no bytes at all, so that a fuzzer started
    // from nothing finds the game's code from its first run.
    const bool utf8 = size == 0 || (data[0] & 1) == 0;
    const letter_bytes letters = utf8 ? letter_bytes::utf8 : letter_bytes::single_byte;
    const std::string_view bytes = size == 0 ? std::string_view()
        : std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::optional<std::size_t> taken;
    for (std::size_t length = 0; length <= bytes.size() && !taken; ++length) {
        if (is_whole_key(bytes.substr(0, length), letters))
            taken = length;
    }
    const std::optional<std::size_t> expected = expected_key(bytes, utf8);
    if (taken != expected) {
        std::fprintf(stderr,
                     "key_bytes_fuzzer: the pause takes %d bytes of %s where the key is %d\n",
                     taken ? static_cast<int>(*taken) : -1, hex(bytes).c_str(),
                     expected ? static_cast<int>(*expected) : -1);
        std::abort();
    }
    return 0;
}
