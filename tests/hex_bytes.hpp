#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Bytes as a test's message shows them: two hex digits and a blank each.
inline std::string hex(std::string_view bytes)
{
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}
