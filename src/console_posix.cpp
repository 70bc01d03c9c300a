#include "console.hpp"
#include "key_bytes.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace
{

// The signals that end the program by default while it waits for the key. With the
// terminal's signal characters off, they can only come from outside: kill, or a hang-up.
constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];

// The bytes of one key come in a burst; a slow link may space them out, but not by more than
// gap_within_a_key. The pause takes the rest of a key for at most rest_of_key_limit after its
// first byte, and longest_key bytes in all, so that a held key, a paste or a key that never
// completes cannot hold it open; whatever comes after is left for the next program.
constexpr cc_t gap_within_a_key = 1; // tenths of a second, as VTIME counts
constexpr auto rest_of_key_limit = std::chrono::milliseconds(300);

// What the pause changes, kept for the signal handler to put back.
termios found_settings;
struct sigaction found_actions[ending_signal_count];

extern "C" void put_back_and_die(int signal_number)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &found_settings);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void catch_ending_signals()
{
    struct sigaction action = {};
    action.sa_handler = put_back_and_die;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : ending_signals)
        sigaddset(&action.sa_mask, signal_number);
    for (int i = 0; i < ending_signal_count; ++i) {
        sigaction(ending_signals[i], nullptr, &found_actions[i]);
        // A signal the program was started to ignore stays ignored.
        if (found_actions[i].sa_handler != SIG_IGN)
            sigaction(ending_signals[i], &action, nullptr);
    }
}

void release_ending_signals()
{
    for (int i = 0; i < ending_signal_count; ++i)
        sigaction(ending_signals[i], &found_actions[i], nullptr);
}

// One byte from the terminal; false at a hang-up, when the wait set by VTIME runs out, or on
// any error but an interrupted read. An error is never retried: a terminal left non-blocking
// by an earlier program, or one this program may no longer read, would spin the pause.
bool read_byte(char& byte)
{
    ssize_t got = 0;
    do
        got = read(STDIN_FILENO, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1;
}

// The rest of a key of several bytes, such as an arrow key's escape sequence, is taken one byte
// at a time, so that nothing typed after the key is taken with it.
void take_rest_of_key(termios one_key, std::string key)
{
    one_key.c_cc[VMIN] = 0;
    one_key.c_cc[VTIME] = gap_within_a_key;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &one_key) != 0)
        return;
    const auto give_up = std::chrono::steady_clock::now() + rest_of_key_limit;
    char byte = 0;
    while (!is_whole_key(key) && std::chrono::steady_clock::now() < give_up && read_byte(byte))
        key += byte;
}

void wait_on_terminal()
{
    if (tcgetattr(STDIN_FILENO, &found_settings) != 0)
        return;
    termios one_key = found_settings;
    // Every key ends the pause: Enter is not awaited, nothing is echoed, and Ctrl-C, Ctrl-\,
    // Ctrl-Z, Ctrl-D, Ctrl-S and Ctrl-Q are keys like any other, not signals or flow control.
    one_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    one_key.c_iflag &= ~static_cast<tcflag_t>(IXON);
    one_key.c_cc[VMIN] = 1;
    one_key.c_cc[VTIME] = 0;

    catch_ending_signals();
    // TCSAFLUSH drops what was typed before the prompt, so an earlier line end ends nothing.
    char first = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &one_key) == 0 && read_byte(first))
        take_rest_of_key(one_key, std::string(1, first));
    tcsetattr(STDIN_FILENO, TCSANOW, &found_settings);
    release_ending_signals();
}

// Only the terminal's foreground job can be given a key. A game left running in the background
// must neither wait nor change the settings or drop the type-ahead of the job in front.
bool can_wait_for_key()
{
    return isatty(STDIN_FILENO) != 0 && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

} // namespace

bool on_windows()
{
    return false;
}

void set_up_console()
{
    // A reader that went away must show as a failed write, not end the game by a signal.
    signal(SIGPIPE, SIG_IGN);
}

void wait_for_key()
{
    std::cout << pause_prompt << std::flush;
    // Nobody can press a key when the input is not a terminal, and a script must never hang.
    if (can_wait_for_key())
        wait_on_terminal();
    std::cout << std::endl;
}

void restore_console() {}
