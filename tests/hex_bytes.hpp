#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Each byte as format writes it, given as an unsigned char: "%02x " for two hex digits and a
// blank.
inline std::string each_byte(std::string_view bytes, const char* format)
{
    std::string text;
    char byte[8];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, format, static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}

// Bytes as a test's message shows them: two hex digits and a blank each.
inline std::string hex(std::string_view bytes)
{
    return each_byte(bytes, "%02x ");
}
