#include "game_texts.hpp"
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
        // Each class of UTF-8 lead byte at its edges.
        {"letter led by c2", "\xc2\xa3"},
        {"letter led by df", "\xdf\xbf"},
        {"letter led by e0", "\xe0\xa4\x85"},
        {"letter led by e0 at its second byte's lowest", "\xe0\xa0\x80"},
        {"letter led by ed at its second byte's highest", "\xed\x9f\xbf"},
        {"letter led by ef", "\xef\xbc\xa1"},
        {"letter led by f0", "\xf0\x90\x80\x80"},
        {"letter led by f4", "\xf4\x8f\xbf\xbf"},
        {"arrow key", "\x1b[A"},
        {"arrow key in application mode", "\x1bOA"},
        {"shift-f1 on older xterms, ESC O with a parameter", "\x1bO2P"},
        {"ESC O with parameters and an intermediate", "\x1bO1;2 P"},
        {"ctrl-arrow", "\x1b[1;5C"},
        {"ctrl-shift-f12", "\x1b[24;6~"},
        {"linux console f1", "\x1b[[A"},
        // rxvt, rxvt-unicode and Eterm end their shifted keys with $.
        {"shift-home on rxvt", "\x1b[7$"},
        {"shift-f11 on rxvt", "\x1b[23$"},
        {"alt-shift-delete on rxvt", "\x1b\x1b[3$"},
        // ESC [, parameter bytes (0 to ?), intermediate bytes (a blank to /), one final byte.
        {"insert character, final @", "\x1b[@"},
        {"device attributes reply with ? and ;", "\x1b[?1;2c"},
        {"cursor style with a blank", "\x1b[1 q"},
        {"parameters 0, 9 and : to ?", "\x1b[09:;<=>?~"},
        {"intermediates, a blank to /", "\x1b[ !/p"},
        {"alt and a letter", "\x1bx"},
        {"alt and a two-byte letter", "\x1b\xd0\xb4"},
        {"alt-up on rxvt, escape and an arrow key", "\x1b\x1b[A"},
        {"escape and an arrow key in application mode", "\x1b\x1bOA"},
        {"escape and a control sequence", "\x1b\x1b[1;5C"},
        {"escape twice and a letter", "\x1b\x1bx"},
    };
    for (const auto& k : keys) {
        for (std::size_t length = 1; length < k.key.size(); ++length)
            EXPECT_FALSE(is_whole_key(k.key.substr(0, length), letter_bytes::utf8))
                << k.name << ": whole after " << length << " bytes";
        EXPECT_TRUE(is_whole_key(k.key, letter_bytes::utf8)) << k.name;
    }
    EXPECT_FALSE(is_whole_key("", letter_bytes::utf8));
    EXPECT_FALSE(is_whole_key("", letter_bytes::single_byte));
}

// Escape alone, or twice, may be the start of a longer key: only the gap after it, which the
// pause waits out, makes it a key of its own.
TEST(KeyBytes, EscapeAloneIsNeverWhole)
{
    for (const letter_bytes letters : {letter_bytes::utf8, letter_bytes::single_byte}) {
        EXPECT_FALSE(is_whole_key("\x1b", letters));
        EXPECT_FALSE(is_whole_key("\x1b\x1b", letters));
    }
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
        {"control sequence cut short by ctrl-_", "\x1b[\x1f"},
        {"control sequence cut short by ctrl-_ after a parameter", "\x1b[1\x1f"},
        {"a parameter after an intermediate", "\x1b[ 1"},
        {"the linux console's ESC [ [ and a digit", "\x1b[[1"},
        // Second bytes that UTF-8's table rules out after their lead.
        {"e0 and a byte below a0, an overlong form's", "\xe0\x9f"},
        {"ed and a byte above 9f, a surrogate's", "\xed\xa0"},
        {"f0 and a byte below 90, an overlong form's", "\xf0\x8f"},
        {"f4 and a byte above 8f, past U+10FFFF", "\xf4\x90"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(is_whole_key(c.bytes, letter_bytes::utf8)) << c.name;
}

// Bytes that lead no UTF-8 letter are a key of one byte each: none waits for a rest that will
// never come.
TEST(KeyBytes, BytesThatLeadNoLetterAreOneKeyEach)
{
    for (unsigned byte = 0x80; byte <= 0xff; ++byte) {
        if (byte >= 0xc2 && byte <= 0xf4)
            continue;
        EXPECT_TRUE(is_whole_key(std::string(1, static_cast<char>(byte)), letter_bytes::utf8))
            << std::hex << byte;
    }
}

// In a code set of one byte a letter, as CP1251 or KOI8-R, every byte from 80 to ff is a
// letter of its own, and Alt with one is two bytes; escape sequences are as in UTF-8.
TEST(KeyBytes, InASingleByteCodeSetEveryByteIsALetter)
{
    for (unsigned byte = 0x80; byte <= 0xff; ++byte) {
        const std::string letter(1, static_cast<char>(byte));
        EXPECT_TRUE(is_whole_key(letter, letter_bytes::single_byte)) << std::hex << byte;
        EXPECT_TRUE(is_whole_key("\x1b" + letter, letter_bytes::single_byte)) << std::hex << byte;
    }
    // CP1251's "be" and "ve", which UTF-8 would take for a lead byte and its continuation.
    EXPECT_FALSE(is_whole_key("\xc2", letter_bytes::utf8));
    EXPECT_TRUE(is_whole_key("\xc2", letter_bytes::single_byte));
    for (const std::string_view key : {"\x1b[A", "\x1bOA", "\x1bO2P", "\x1b\x1b[A"}) {
        for (std::size_t length = 1; length < key.size(); ++length)
            EXPECT_FALSE(is_whole_key(key.substr(0, length), letter_bytes::single_byte)) << length;
        EXPECT_TRUE(is_whole_key(key, letter_bytes::single_byte));
    }
}

// A key is so many bytes at most: a sequence that never ends is whole at its last byte
// allowed and not before, whether it goes on with parameters or intermediates.
TEST(KeyBytes, OneKeyHasALongestLength)
{
    const auto longest = static_cast<std::size_t>(game_texts::longest_key_bytes);
    EXPECT_EQ(longest_key, longest);
    for (const char filler : {'1', ';', ' '}) {
        const std::string endless = "\x1b[" + std::string(longest + 4, filler);
        EXPECT_FALSE(is_whole_key(endless.substr(0, longest - 1), letter_bytes::utf8)) << filler;
        EXPECT_TRUE(is_whole_key(endless.substr(0, longest), letter_bytes::utf8)) << filler;
        EXPECT_TRUE(is_whole_key(endless, letter_bytes::utf8)) << filler;
    }
}

// What each C library tells of its locales, and how the pause then reads a letter: one byte a
// letter only where the code set has one byte a letter and is not ASCII under any name.
TEST(KeyBytes, TheCodeSetSaysHowALetterIsWritten)
{
    const struct {
        const char* library;
        std::string_view locale;
        std::string_view code_set;
        std::size_t longest_letter;
        letter_bytes letters;
    } locales[] = {
        {"glibc", "ru_RU.CP1251", "CP1251", 1, letter_bytes::single_byte},
        {"glibc", "ru_RU.KOI8-R", "KOI8-R", 1, letter_bytes::single_byte},
        {"glibc", "ru_RU.UTF-8", "UTF-8", 6, letter_bytes::utf8},
        {"glibc", "C", "ANSI_X3.4-1968", 1, letter_bytes::utf8},
        {"glibc", "POSIX", "ANSI_X3.4-1968", 1, letter_bytes::utf8},
        {"glibc", "en_US", "ANSI_X3.4-1968", 1, letter_bytes::utf8},
        {"glibc", "C.UTF-8", "UTF-8", 6, letter_bytes::utf8},
        {"macOS", "C", "US-ASCII", 1, letter_bytes::utf8},
        {"macOS", "en_US.US-ASCII", "US-ASCII", 1, letter_bytes::utf8},
        {"macOS", "en_US.ISO8859-1", "ISO8859-1", 1, letter_bytes::single_byte},
        {"macOS", "ru_RU.CP1251", "CP1251", 1, letter_bytes::single_byte},
        {"macOS", "en_US.UTF-8", "UTF-8", 6, letter_bytes::utf8},
        {"musl", "C", "ASCII", 1, letter_bytes::utf8},
        {"musl", "ru_RU.CP1251", "UTF-8", 4, letter_bytes::utf8},
    };
    for (const auto& locale : locales)
        EXPECT_EQ(letters_of_code_set(locale.locale, locale.code_set, locale.longest_letter),
                  locale.letters)
            << locale.library << " " << locale.locale;
}

} // namespace
