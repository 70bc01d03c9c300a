// libFuzzer target: arbitrary bytes as what a terminal sends at the closing pause. The pause
// reads them one at a time until they make a whole key; the key it takes must be the key that
// a second statement of the grammar finds at their start: a scan forward, written from the
// standards a terminal's keys follow (RFC 3629's UTF-8, ECMA-48's control sequences) and
// from the terminfo entries that go beyond them.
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

// RFC 3629, section 4, the syntax of a UTF-8 letter, row by row: its first byte, the range
// of its second, and how many bytes it has.
struct utf8_row {
    unsigned char first_low, first_high, second_low, second_high;
    std::size_t length;
};
constexpr utf8_row utf8_syntax[] = {
    {0xc2, 0xdf, 0x80, 0xbf, 2},                                 // UTF8-2
    {0xe0, 0xe0, 0xa0, 0xbf, 3}, {0xe1, 0xec, 0x80, 0xbf, 3},    // UTF8-3
    {0xed, 0xed, 0x80, 0x9f, 3}, {0xee, 0xef, 0x80, 0xbf, 3},
    {0xf0, 0xf0, 0x90, 0xbf, 4}, {0xf1, 0xf3, 0x80, 0xbf, 4},    // UTF8-4
    {0xf4, 0xf4, 0x80, 0x8f, 4},
};

NOT_EXPLORED bool within(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Where the character that starts at from ends. In UTF-8, a letter's row of the syntax
// gives its bytes; the first byte that its row does not allow where it comes ends the
// character, that byte included (it belongs to no key); nothing when the bytes run out first.
// Any byte that starts no row, and every byte of a code set of one byte a letter, is a
// character alone.
NOT_EXPLORED std::optional<std::size_t> character_end(std::string_view bytes, std::size_t from,
                                                      bool utf8)
{
    const auto first = static_cast<unsigned char>(bytes[from]);
    for (const utf8_row& row : utf8_syntax) {
        if (!utf8 || !within(first, row.first_low, row.first_high))
            continue;
        for (std::size_t at = from + 1; at < from + row.length; ++at) {
            if (at == bytes.size())
                return std::nullopt;
            const auto byte = static_cast<unsigned char>(bytes[at]);
            const bool allowed = at == from + 1 ? within(byte, row.second_low, row.second_high)
                                                : within(byte, 0x80, 0xbf);
            if (!allowed)
                return at + 1;
        }
        return from + row.length;
    }
    return from + 1;
}

// ECMA-48 (5th edition), 5.4: a control sequence is CSI, then parameter bytes (03/00 to
// 03/15), then intermediate bytes (02/00 to 02/15), then one final byte (04/00 to 07/14). A
// terminal's keys send CSI as ESC [, and ESC O (SS3) before the same parts. Where a byte can
// be none of the parts that may come next, the standard leaves the sequence undefined: the
// key ends there, the byte taken with it. Two kinds of keys in the terminfo entries that the
// key test reads go beyond the standard: the Linux console's kf1 to kf5, ESC [ [ and one
// letter, and rxvt's shifted keys, whose final is $ (kDC is ESC [ 3 $).
NOT_EXPLORED std::optional<std::size_t> sequence_end(std::string_view bytes, std::size_t from)
{
    const bool csi = bytes[from + 1] == '[';
    std::size_t at = from + 2;
    if (csi && at < bytes.size() && bytes[at] == '[')
        return at + 1 < bytes.size() ? std::optional<std::size_t>(at + 2) : std::nullopt;
    bool intermediates_begun = false;
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (csi && byte == '$')
            return at + 1;
        if (within(byte, 0x30, 0x3f) && !intermediates_begun)
            continue;
        if (within(byte, 0x20, 0x2f)) {
            intermediates_begun = true;
            continue;
        }
        return at + 1;
    }
    return std::nullopt;
}

// Alt held with a key sends ESC before the key's own bytes (xterm's metaSendsEscape), so ESC
// and any whole key is one key, ESC and another ESC included.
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
