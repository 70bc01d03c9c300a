#pragma once

#include <cstddef>

// UTF-8's table, as RFC 3629 gives it, for a letter's first byte: how many bytes the letter
// has (0 for a byte that starts none: ASCII, a continuation byte, c0, c1, f5 to ff), and which
// bytes may come second. The second byte's range is what rules out overlong forms (after e0
// and f0), surrogates (after ed) and code points past U+10FFFF (after f4); every later byte
// is a continuation byte, 80 to bf.
struct utf8_lead {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

constexpr utf8_lead utf8_lead_of(unsigned char lead)
{
    if (lead >= 0xc2 && lead <= 0xdf)
        return {2, 0x80, 0xbf};
    if (lead >= 0xe0 && lead <= 0xef)
        return {3, static_cast<unsigned char>(lead == 0xe0 ? 0xa0 : 0x80),
                static_cast<unsigned char>(lead == 0xed ? 0x9f : 0xbf)};
    if (lead >= 0xf0 && lead <= 0xf4)
        return {4, static_cast<unsigned char>(lead == 0xf0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xf4 ? 0x8f : 0xbf)};
    return {0, 0, 0};
}

constexpr bool is_utf8_continuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xbf;
}
