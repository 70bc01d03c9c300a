#include "key_bytes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

// Each key as a terminal sends it, byte by byte: every start of it short of the whole must
// ask for more, and the whole must not.
TEST(KeyBytes, AKeyIsWholeAtItsLastByteAndNotBefore)
{
    const struct {
        const char* name;
        std::string_view key;
    } keys[] = {
        {"letter", "x"},
        {"enter", "\n"},
        {"ctrl-c", "\x03"},
        {"ctrl-d", "\x04"},
        {"delete", "\x7f"},
        {"two-byte letter", "\xd0\xb4"},
        {"three-byte letter", "\xe2\x82\xac"},
        {"four-byte letter", "\xf0\x9f\x98\x80"},
        {"lone escape once its wait runs out", "\x1b"},
        {"arrow key", "\x1b[A"},
        {"arrow key in application mode", "\x1bOA"},
        {"ctrl-arrow", "\x1b[1;5C"},
        {"ctrl-shift-f12", "\x1b[24;6~"},
        {"linux console f1", "\x1b[[A"},
        {"alt and a letter", "\x1bx"},
        {"alt and a two-byte letter", "\x1b\xd0\xb4"},
        {"alt and escape", "\x1b\x1b"},
    };
    for (const auto& k : keys) {
        for (std::size_t length = 1; length < k.key.size(); ++length)
            EXPECT_FALSE(is_whole_key(k.key.substr(0, length)))
                << k.name << ": whole after " << length << " bytes";
        if (k.key != "\x1b") {
            EXPECT_TRUE(is_whole_key(k.key)) << k.name;
        }
    }
    EXPECT_FALSE(is_whole_key(""));
}

// Bytes that cannot go on with the key end it, rather than swallowing what follows.
TEST(KeyBytes, AByteThatCannotContinueAKeyEndsIt)
{
    const struct {
        const char* name;
        std::string_view bytes;
    } cases[] = {
        {"letter cut short by a plain byte", "\xe2x"},
        {"stray continuation byte", "\x80"},
        {"byte that starts no letter", "\xff"},
        {"control sequence cut short by a control byte", "\x1b[1\x03"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(is_whole_key(c.bytes)) << c.name;
}

// Every class of UTF-8 lead byte at its edges: the letter is whole at its last byte and not
// before. Bytes that lead no letter are a key of one byte each, so that none of them waits for
// a rest that will never come.
TEST(KeyBytes, UTF8LeadBytesAtTheirEdges)
{
    const struct {
        unsigned lead;
        std::size_t length;
    } leads[] = {{0xc2, 2}, {0xdf, 2}, {0xe0, 3}, {0xef, 3}, {0xf0, 4}, {0xf4, 4}};
    for (const auto& l : leads) {
        const std::string letter = std::string(1, static_cast<char>(l.lead)) +
                                   std::string(l.length - 1, '\x80');
        for (std::size_t length = 1; length < l.length; ++length)
            EXPECT_FALSE(is_whole_key(letter.substr(0, length)))
                << std::hex << l.lead << ": whole after " << length << " bytes";
        EXPECT_TRUE(is_whole_key(letter)) << std::hex << l.lead;
    }
    for (unsigned byte = 0x80; byte <= 0xff; ++byte) {
        if (byte >= 0xc2 && byte <= 0xf4)
            continue;
        EXPECT_TRUE(is_whole_key(std::string(1, static_cast<char>(byte)))) << std::hex << byte;
    }
}

// ESC [, then parameter bytes (0x30 to 0x3f) and intermediate bytes (0x20 to 0x2f), then one
// final byte (0x40 to 0x7e). A control character cuts the sequence short and ends the key.
TEST(KeyBytes, ControlSequencesWithParametersAndIntermediates)
{
    const struct {
        const char* name;
        std::string_view key;
    } keys[] = {
        {"insert character, final @", "\x1b[@"},
        {"device attributes reply with ? and ;", "\x1b[?1;2c"},
        {"cursor style with a blank", "\x1b[1 q"},
        {"parameters 0, 9 and : to ?", "\x1b[09:;<=>?~"},
        {"intermediates, a blank to /", "\x1b[ !/p"},
        {"final ~ at the top of the range", "\x1b[3~"},
    };
    for (const auto& k : keys) {
        for (std::size_t length = 1; length < k.key.size(); ++length)
            EXPECT_FALSE(is_whole_key(k.key.substr(0, length)))
                << k.name << ": whole after " << length << " bytes";
        EXPECT_TRUE(is_whole_key(k.key)) << k.name;
    }
    EXPECT_TRUE(is_whole_key("\x1b[\x1f")) << "ctrl-_ cuts the sequence short";
    EXPECT_TRUE(is_whole_key("\x1b[1\x1f")) << "ctrl-_ after a parameter";
}

// Sixteen bytes at most: an endless sequence is whole at its sixteenth byte and not before.
TEST(KeyBytes, OneKeyIsSixteenBytesAtMost)
{
    const std::string endless = "\x1b[" + std::string(20, '1');
    EXPECT_FALSE(is_whole_key(endless.substr(0, 15)));
    EXPECT_TRUE(is_whole_key(endless.substr(0, 16)));
    const std::string letters = "\x1b[" + std::string(20, ';');
    EXPECT_FALSE(is_whole_key(letters.substr(0, 15)));
    EXPECT_TRUE(is_whole_key(letters.substr(0, 16)));
}

TEST(KeyBytes, NoKeyIsLongerThanTheLimit)
{
    const std::string endless = "\x1b[" + std::string(longest_key, '1');
    EXPECT_FALSE(is_whole_key(endless.substr(0, longest_key - 1)));
    EXPECT_TRUE(is_whole_key(endless.substr(0, longest_key)));
    EXPECT_TRUE(is_whole_key(endless));
}

} // namespace
