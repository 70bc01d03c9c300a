// The console on POSIX: the closing pause, which waits on a terminal for one key in its own
// settings, and the job control around it, which puts the settings found back on every way
// out, a stop and a signal's death included. A game whose terminal is not its own is watched
// apart, in starter_posix.cpp.

#include "console.hpp"
#include "key_bytes.hpp"
#include "starter_posix.hpp"
#include "texts.hpp"

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

namespace
{

/*** what the pause changes ***/

// The signals that end the program by default while it waits for the key, each beside how
// it was handled before the pause. With the terminal's signal characters off, they can only
// come from outside: kill, or a hang-up.
struct ending_signal {
    int number;
    struct sigaction found;
};
ending_signal ending_signals[] = {{SIGINT, {}}, {SIGQUIT, {}}, {SIGTERM, {}}, {SIGHUP, {}}};

// The limits on one key, from key_bytes.hpp; VTIME counts tenths of a second.
static_assert(gap_within_a_key_ms % 100 == 0 && gap_within_a_key_ms <= 25500);
constexpr auto gap_within_a_key = static_cast<cc_t>(gap_within_a_key_ms / 100);
constexpr auto rest_of_key_limit = std::chrono::milliseconds(rest_of_key_limit_ms);

// What the pause changes, kept for the signal handlers to put back. pause_settings are those
// the pause reads with at the moment, taken up again when the game is continued after a stop.
termios found_settings;
termios pause_settings;
struct sigaction found_stop_action;
struct sigaction found_continue_action;
struct sigaction found_background_read_action;

/*** the terminal's settings ***/

// Only the terminal's foreground job may change its settings: a job in the background would
// be stopped for trying, or would change them under the job in front. A terminal that is not
// the program's controlling one (as under setsid) has no jobs, and the program is in front.
bool in_foreground()
{
    const pid_t front = tcgetpgrp(STDIN_FILENO);
    return front == getpgrp() || (front == -1 && errno == ENOTTY);
}

// Every change of the terminal's settings is made here, and only in front. False when none
// was made.
bool set_if_in_front(const termios& settings, int when = TCSANOW)
{
    return in_foreground() && tcsetattr(STDIN_FILENO, when, &settings) == 0;
}

// The pause's settings as the terminal holds them once set; until then none that a terminal
// could hold.
termios pause_settings_as_set;

bool set_pause_settings(int when)
{
    if (!set_if_in_front(pause_settings, when))
        return false;
    if (tcgetattr(STDIN_FILENO, &pause_settings_as_set) != 0)
        pause_settings_as_set = pause_settings;
    return true;
}

bool same_settings(const termios& one, const termios& other)
{
    return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag &&
           one.c_cflag == other.c_cflag && one.c_lflag == other.c_lflag &&
           one.c_cc[VMIN] == other.c_cc[VMIN] && one.c_cc[VTIME] == other.c_cc[VTIME];
}

// The settings found, where the pause still has its own on the terminal: a program that set
// its own since (the shell's line editor, once a starter has ended) keeps them.
void put_back_found_settings()
{
    termios now = {};
    if (tcgetattr(STDIN_FILENO, &now) == 0 && same_settings(now, pause_settings_as_set))
        set_if_in_front(found_settings);
}

/*** signal handlers ***/

// Ctrl-Z is a key at the pause, so a stop comes from outside (kill -TSTP). The shell, and
// whatever runs while the game is stopped, get the terminal as the game found it. The stop
// itself is the default one, raised again with the handler out of the way. Where no shell can
// take the terminal back (the game leads its own session, as under xterm -e), the kernel drops
// the stop and the pause goes on at once.
extern "C" void put_back_stop_and_resume(int)
{
    const int saved_errno = errno;
    put_back_found_settings();
    struct sigaction handler = {};
    sigaction(SIGTSTP, nullptr, &handler);
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // The program stops here, and goes on from here once it is continued.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &handler, nullptr);
    set_pause_settings(TCSANOW);
    errno = saved_errno;
}

// Continued after any stop, SIGSTOP's too: in front (fg), the pause takes up its settings
// again. In the background (bg) it leaves the terminal alone, and its next read fails at once,
// since SIGTTIN is ignored while it waits: the pause ends there with the game's status.
extern "C" void take_up_pause_settings(int)
{
    const int saved_errno = errno;
    set_pause_settings(TCSANOW);
    errno = saved_errno;
}

enum class when_ignored { stays_ignored, caught };

void catch_signal(int signal_number, void (*handler)(int), struct sigaction& found,
                  when_ignored ignored = when_ignored::stays_ignored)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // Each handler runs alone, so that none cuts into another's change of the settings.
    sigemptyset(&action.sa_mask);
    for (const ending_signal& ending : ending_signals)
        sigaddset(&action.sa_mask, ending.number);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    sigaddset(&action.sa_mask, starter_watch_signal);
    sigaction(signal_number, nullptr, &found);
    // A signal the program was started to ignore stays ignored.
    if (found.sa_handler != SIG_IGN || ignored == when_ignored::caught)
        sigaction(signal_number, &action, nullptr);
}

void catch_pause_handlers()
{
    for (ending_signal& ending : ending_signals)
        catch_signal(ending.number, put_back_and_die, ending.found);
    catch_signal(SIGTSTP, put_back_stop_and_resume, found_stop_action);
    // A continue takes place whatever its disposition, so it is caught even where the program
    // was started to ignore it.
    catch_signal(SIGCONT, take_up_pause_settings, found_continue_action, when_ignored::caught);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTIN, &ignore, &found_background_read_action);
}

void release_pause_handlers()
{
    for (const ending_signal& ending : ending_signals)
        sigaction(ending.number, &ending.found, nullptr);
    sigaction(SIGTSTP, &found_stop_action, nullptr);
    sigaction(SIGCONT, &found_continue_action, nullptr);
    sigaction(SIGTTIN, &found_background_read_action, nullptr);
}

/*** the pause ***/

// A stop, a continue and the starter's watch are held off while the settings change, so that
// the handlers never see pause_settings half written, nor put back settings older than the
// terminal's.
sigset_t hold_job_control()
{
    sigset_t job_control;
    sigemptyset(&job_control);
    sigaddset(&job_control, SIGTSTP);
    sigaddset(&job_control, SIGCONT);
    sigaddset(&job_control, starter_watch_signal);
    sigset_t found_mask;
    sigprocmask(SIG_BLOCK, &job_control, &found_mask);
    return found_mask;
}

bool use_pause_settings(const termios& settings, int when)
{
    const sigset_t found_mask = hold_job_control();
    pause_settings = settings;
    const bool set = set_pause_settings(when);
    sigprocmask(SIG_SETMASK, &found_mask, nullptr);
    return set;
}

void put_back_settings_and_handlers()
{
    const sigset_t found_mask = hold_job_control();
    put_back_found_settings();
    release_pause_handlers();
    sigprocmask(SIG_SETMASK, &found_mask, nullptr);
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

// How the terminal writes letters, as the locale that the program runs in says (LC_ALL,
// LC_CTYPE, LANG). The C library's locale is put back at once: nothing else depends on it.
letter_bytes letters_of_locale()
{
    const char* const running = std::setlocale(LC_CTYPE, nullptr);
    const std::string running_name = running ? running : "C";
    const char* const named = std::setlocale(LC_CTYPE, "");
    if (!named)
        return letter_bytes::utf8;
    const letter_bytes letters = letters_of_code_set(named, nl_langinfo(CODESET), MB_CUR_MAX);
    std::setlocale(LC_CTYPE, running_name.c_str());
    return letters;
}

// The rest of a key of several bytes, such as an arrow key's escape sequence, is taken one byte
// at a time, so that nothing typed after the key is taken with it. The starter's watch waits
// meanwhile: its look would start a read's wait for the next byte again.
void take_rest_of_key(termios one_key, std::string key, letter_bytes letters)
{
    one_key.c_cc[VMIN] = 0;
    one_key.c_cc[VTIME] = gap_within_a_key;
    sigset_t watched;
    sigemptyset(&watched);
    sigaddset(&watched, starter_watch_signal);
    sigset_t found_mask;
    sigprocmask(SIG_BLOCK, &watched, &found_mask);
    if (use_pause_settings(one_key, TCSANOW)) {
        const auto give_up = std::chrono::steady_clock::now() + rest_of_key_limit;
        char byte = 0;
        while (!is_whole_key(key, letters) && std::chrono::steady_clock::now() < give_up &&
               read_byte(byte))
            key += byte;
    }
    sigprocmask(SIG_SETMASK, &found_mask, nullptr);
}

void wait_on_terminal()
{
    if (tcgetattr(STDIN_FILENO, &found_settings) != 0)
        return;
    termios one_key = found_settings;
    // Every key ends the pause: Enter is not awaited, nothing is echoed, and Ctrl-C, Ctrl-\,
    // Ctrl-Z, Ctrl-D, Ctrl-S and Ctrl-Q are keys like any other, not signals or flow control.
    // Without IEXTEN, Ctrl-V and Ctrl-O are keys too: macOS and the BSDs take them out of
    // the input even in this mode, Ctrl-O turning output off for the shell.
    one_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    one_key.c_iflag &= ~static_cast<tcflag_t>(IXON);
    one_key.c_cc[VMIN] = 1;
    one_key.c_cc[VTIME] = 0;

    const letter_bytes letters = letters_of_locale();
    pause_settings = found_settings;
    catch_pause_handlers();
    // TCSAFLUSH drops what was typed before the prompt, so an earlier line end ends nothing.
    char first = 0;
    if (use_pause_settings(one_key, TCSAFLUSH) && read_byte(first))
        take_rest_of_key(one_key, std::string(1, first), letters);
    put_back_settings_and_handlers();
}

// Only the terminal's foreground job can be given a key. A game left running in the background
// must neither wait nor change the settings or drop the type-ahead of the job in front.
bool can_wait_for_key()
{
    return isatty(STDIN_FILENO) != 0 && in_foreground();
}

} // namespace

/*** the end by a signal ***/

void put_back_and_die(int signal_number)
{
    put_back_found_settings();
    signal(signal_number, SIG_DFL);
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, signal_number);
    // Taken at once, not once the handler returns.
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    raise(signal_number);
    // The init of a PID namespace is spared its own signals' default actions.
    _exit(128 + signal_number);
}

/*** the platform's entry points ***/

bool on_windows()
{
    return false;
}

std::string_view set_up_console()
{
    // A reader that went away must show as a failed write, not end the game by a signal.
    signal(SIGPIPE, SIG_IGN);
    return watch_starter();
}

void wait_for_key()
{
    std::cout << texts::pause_prompt << std::flush;
    // Nobody can press a key when the input is not a terminal, and a script must never hang.
    if (can_wait_for_key()) {
        wait_on_terminal();
        // Sent to the background at the pause (bg), the game ends without another word on the
        // terminal: with tostop set the write would stop it, and without, the line end would
        // land after the shell's new prompt.
        if (!in_foreground() && isatty(STDOUT_FILENO))
            return;
    }
    std::cout << std::endl;
}

void restore_console() {}
