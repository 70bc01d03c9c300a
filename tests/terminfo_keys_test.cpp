// The key grammar of the closing pause, checked against what terminals really send: every
// key that the description of a terminal players use defines (each k* string capability of
// each entry named below, read with infocmp) must be whole at its last byte and at no byte
// before it, in both letter modes. An entry on the list that is not installed is skipped with
// a line that names its package; where every check must run (GUESSING_GAME_REQUIRE_ALL_CHECKS
// set, as in CI), that is a failure. Entries not on the list are not read, so the test gives
// the same verdict whatever else the machine has installed.

#include "hex_bytes.hpp"
#include "key_bytes.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Keys that the pause cannot take whole at their last byte, each with its reason. Each is
// one key still: the pause takes it once the gap allowed within a key has passed.
const std::map<std::string, std::string> keys_taken_after_the_gap = {
    // Another terminal's keys, or Alt with a key, start with the same bytes.
    {"\x1b[[", "cons25's F42, the first bytes of the Linux console's F1 to F5, ESC [ [ A"},
    {"\x1b?n", "vt52's keypad, also Alt-? and n"},
    {"\x1b?p", "vt52's keypad, also Alt-? and p"},
    {"\x1b?q", "vt52's keypad, also Alt-? and q"},
    {"\x1b?r", "vt52's keypad, also Alt-? and r"},
    {"\x1b?s", "vt52's keypad, also Alt-? and s"},
    {"\x1b?t", "vt52's keypad, also Alt-? and t"},
    {"\x1b?u", "vt52's keypad, also Alt-? and u"},
    {"\x1b?v", "vt52's keypad, also Alt-? and v"},
    {"\x1b?w", "vt52's keypad, also Alt-? and w"},
    {"\x1b?x", "vt52's keypad, also Alt-? and x"},
    {"\x1b?y", "vt52's keypad, also Alt-? and y"},
    // Sequences that stop at a parameter byte, where every other terminal's go on.
    {"\x1b[9", "GNU Mach's Delete, a control sequence cut short after its parameter 9"},
    {"\x1b[<", "xterm's kmous, the first bytes of a mouse report, ESC [ < ... M"},
};

// The terminal emulators, consoles and multiplexers that players run, and the Debian package
// that holds each one's description. ncurses-base's are every entry it has; ncurses-term's are
// those of the emulators in wide use today. A terminal gets onto the list when players are
// found to use it; the other entries of ncurses-term describe hardware terminals of the 1980s
// and 1990s, whose keys the pause does not promise to take whole (CONTRIBUTING.md says what
// it does with them).
struct package_terminals {
    const char* package;
    std::vector<std::string> names;
};
const package_terminals named_terminals[] = {
    // The consoles, xterm, rxvt, screen and tmux.
    {"ncurses-base",
     {"ansi",
      "cons25",
      "cons25-debian",
      "cygwin",
      "dumb",
      "Eterm",
      "Eterm-color",
      "hurd",
      "linux",
      "mach",
      "mach-bold",
      "mach-color",
      "mach-gnu",
      "mach-gnu-color",
      "pcansi",
      "rxvt",
      "rxvt-basic",
      "rxvt-m",
      "rxvt-unicode",
      "rxvt-unicode-256color",
      "screen",
      "screen-256color",
      "screen-256color-bce",
      "screen-bce",
      "screen-s",
      "screen-w",
      "screen.xterm-256color",
      "sun",
      "tmux",
      "tmux-256color",
      "vt100",
      "vt102",
      "vt220",
      "vt52",
      "wsvt25",
      "wsvt25m",
      "xterm",
      "xterm-256color",
      "xterm-color",
      "xterm-debian",
      "xterm-mono",
      "xterm-r5",
      "xterm-r6",
      "xterm-vt220",
      "xterm-xfree86"}},
    // The desktops' emulators, Windows' and macOS's, and the lighter ones.
    {"ncurses-term",
     {"alacritty",
      "Apple_Terminal",
      "gnome",
      "gnome-256color",
      "iTerm2.app",
      "kitty",
      "konsole",
      "konsole-256color",
      "mintty",
      "mlterm",
      "ms-terminal",
      "putty",
      "putty-256color",
      "rxvt-256color",
      "st",
      "st-256color",
      "terminator",
      "terminology",
      "vscode",
      "vte",
      "vte-256color",
      "xfce"}},
};

std::string output_of(const std::string& command)
{
    std::string output;
    FILE* const pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    pclose(pipe);
    return output;
}

// A terminfo string as infocmp writes it, in the bytes a terminal sends.
std::string terminfo_bytes(std::string_view text)
{
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '^' && at + 1 < text.size()) {
            const char control = text[++at];
            bytes += control == '?' ? '\x7f' : static_cast<char>(control & 0x1f);
        } else if (c == '\\' && at + 1 < text.size()) {
            const char escaped = text[++at];
            if (escaped >= '0' && escaped <= '7') {
                int value = 0;
                for (int digits = 0;
                     digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7';
                     ++digits, ++at)
                    value = value * 8 + (text[at] - '0');
                --at;
                // terminfo writes NUL as \0, and means \200.
                bytes += static_cast<char>(value == 0 ? 0x80 : value);
                continue;
            }
            const std::string_view from = "EenlrtbfsS";
            const std::string_view to = "\x1b\x1b\n\n\r\t\b\f  ";
            const std::size_t known = from.find(escaped);
            bytes += known == std::string_view::npos ? escaped : to[known];
        } else {
            bytes += c;
        }
    }
    return bytes;
}

struct terminal_key {
    std::string terminal;
    std::string capability;
    std::string bytes;
};

// The keys of one terminal, as infocmp gives its description; nothing when it is not installed.
std::optional<std::vector<terminal_key>> keys_of(const std::string& terminal)
{
    const std::string description = output_of("infocmp -1 -x '" + terminal + "' 2>/dev/null");
    if (description.empty())
        return std::nullopt;
    std::vector<terminal_key> keys;
    std::istringstream entry(description);
    for (std::string line; std::getline(entry, line);) {
        // A capability line: a tab, the name, =, the value and a comma.
        const std::size_t equals = line.find('=');
        if (line.size() < 4 || line[0] != '\t' || line[1] != 'k' || equals == std::string::npos ||
            line.back() != ',')
            continue;
        const std::string value = line.substr(equals + 1, line.size() - equals - 2);
        // A key sends fixed bytes: no parameters, no padding.
        if (value.find('%') != std::string::npos || value.find("$<") != std::string::npos)
            continue;
        keys.push_back({terminal, line.substr(1, equals - 1), terminfo_bytes(value)});
    }
    return keys;
}

TEST(TerminfoKeys, EveryNamedTerminalsKeyIsWholeAtItsLastByteAndNotBefore)
{
    const bool every_check_must_run = std::getenv("GUESSING_GAME_REQUIRE_ALL_CHECKS") != nullptr;
    std::vector<terminal_key> keys;
    int skipped = 0;
    for (const auto& [package, names] : named_terminals) {
        int checked = 0;
        for (const std::string& name : names) {
            const std::optional<std::vector<terminal_key>> found = keys_of(name);
            if (!found) {
                std::printf("skipped: %s: install the Debian package %s\n", name.c_str(), package);
                ++skipped;
                if (every_check_must_run)
                    ADD_FAILURE() << name << " is not installed, and every check must run: "
                                  << "install " << package;
                continue;
            }
            ++checked;
            keys.insert(keys.end(), found->begin(), found->end());
        }
        if (checked > 0)
            std::printf("checked %d entries of %s\n", checked, package);
    }
    std::printf("checked %zu keys; skipped %d entries\n", keys.size(), skipped);
    // ncurses-base, which every Debian system has, holds xterm, rxvt, screen, tmux and linux.
    ASSERT_FALSE(keys.empty()) << "infocmp found no named terminal's keys";
    std::set<std::string> exceptions_met;
    for (const auto& [terminal, capability, bytes] : keys) {
        if (keys_taken_after_the_gap.count(bytes)) {
            exceptions_met.insert(bytes);
            continue;
        }
        for (const letter_bytes letters : {letter_bytes::utf8, letter_bytes::single_byte}) {
            const char* const mode = letters == letter_bytes::utf8 ? "utf-8" : "single byte";
            for (std::size_t length = 1; length < bytes.size(); ++length)
                EXPECT_FALSE(is_whole_key(bytes.substr(0, length), letters))
                    << terminal << " " << capability << " (" << hex(bytes) << ", " << mode
                    << "): whole after " << length << " bytes";
            EXPECT_TRUE(is_whole_key(bytes, letters))
                << terminal << " " << capability << " (" << hex(bytes) << ", " << mode
                << "): not whole";
        }
    }
    // An exception that the grammar takes whole at its last byte after all is none.
    for (const auto& [bytes, reason] : keys_taken_after_the_gap) {
        if (!exceptions_met.count(bytes))
            continue;
        const bool whole_at_last_byte =
            is_whole_key(bytes, letter_bytes::utf8) &&
            !is_whole_key(bytes.substr(0, bytes.size() - 1), letter_bytes::utf8);
        EXPECT_FALSE(whole_at_last_byte) << reason << ": taken whole after all, no exception";
    }
}

} // namespace
