#pragma once

#include <cstddef>
#include <string_view>

// The limits on a key that never completes. The bytes of one key come in a burst; a slow link
// may space them out, but not by more than gap_within_a_key_ms. The pause takes the rest of a
// key for at most rest_of_key_limit_ms after its first byte, and longest_key bytes in all, so
// that a held key, a paste or a key that never completes cannot hold it open; what comes after
// is left for the program that reads the terminal next. The longest keys a terminal sends are
// escape sequences such as Ctrl-Shift-F12, ESC [ 2 4 ; 6 ~, eight bytes.
inline constexpr int gap_within_a_key_ms = 100;
inline constexpr int rest_of_key_limit_ms = 300;
inline constexpr std::size_t longest_key = 16;

// How the terminal writes a letter beyond ASCII: in UTF-8, in one to four bytes, or in a code
// set of one byte a letter, such as CP1251 or KOI8-R.
enum class letter_bytes { utf8, single_byte };

// How a terminal writes letters under a locale, from what the C library tells of it: its name,
// its code set (nl_langinfo's CODESET) and the most bytes a letter takes in it (MB_CUR_MAX).
// Under C, POSIX and ASCII, by each C library's name for it, terminals often send UTF-8 all
// the same.
letter_bytes letters_of_code_set(std::string_view locale, std::string_view code_set,
                                 std::size_t longest_letter);

// True when bytes, read one at a time from a terminal, make up a whole key: one character,
// one letter, or one escape sequence (ESC [ ... final byte, ESC O ... final byte, or ESC and
// the whole key that Alt was held with). False when more bytes of the same key may follow.
bool is_whole_key(std::string_view bytes, letter_bytes letters);
