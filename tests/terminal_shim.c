/* Preloaded into the game by the terminal tests (LD_PRELOAD), to hold open the instants that a
 * signal from outside could only hit by chance, and to show what the game did to the terminal.
 *
 * SHIM_LOG names a file: each tcsetattr appends its flags to it, "set IFLAG OFLAG CFLAG LFLAG"
 * in hex, and the exit appends how the signals that the pause catches are then handled,
 * "exit TSTP CONT INT QUIT TERM HUP", each "default", "ignored" or "caught".
 * SHIM_SIGNAL_ON_PUT_BACK names a signal by its number: each tcsetattr that turns canonical
 * mode back on sends it to the game, once the settings are made.
 * SHIM_CONTINUE_ON_CATCH, when set, sends SIGCONT to the game each time it installs a handler
 * for SIGCONT, once the handler is in place.
 * SHIM_STOP_ON_SECOND_STOP_CATCH, when set, sends SIGTSTP to the game as it installs a handler
 * for SIGTSTP the second time, before the handler is in place: the first is the pause's, the
 * second the stop handler's own, putting itself back after the stop.
 * SHIM_NO_PARENT_DEATH_NOTICE, when set, withholds the kernel's notice of the parent's end
 * (prctl's PR_SET_PDEATHSIG), as a system without one would: the call succeeds and does nothing.
 *
 * tcsetattr and sigaction may run inside the game's signal handlers, so they call only what
 * POSIX allows there (open, write, close, kill, getpid and the string functions): what they
 * need of the environment and of dlsym is read once, when the library is loaded. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

static const char* log_path;
static int put_back_signal;
static int stop_on_second_stop_catch;
static int continue_on_catch;
static int no_parent_death_notice;
static int (*real_tcsetattr)(int, int, const struct termios*);
static int (*real_sigaction)(int, const struct sigaction*, struct sigaction*);
static int (*real_prctl)(int, ...);

static void resolve_real_functions(void)
{
    real_tcsetattr = (int (*)(int, int, const struct termios*))dlsym(RTLD_NEXT, "tcsetattr");
    real_sigaction =
        (int (*)(int, const struct sigaction*, struct sigaction*))dlsym(RTLD_NEXT, "sigaction");
    real_prctl = (int (*)(int, ...))dlsym(RTLD_NEXT, "prctl");
}

__attribute__((constructor)) static void read_settings(void)
{
    log_path = getenv("SHIM_LOG");
    const char* signal_name = getenv("SHIM_SIGNAL_ON_PUT_BACK");
    put_back_signal = signal_name ? atoi(signal_name) : 0;
    stop_on_second_stop_catch = getenv("SHIM_STOP_ON_SECOND_STOP_CATCH") != NULL;
    continue_on_catch = getenv("SHIM_CONTINUE_ON_CATCH") != NULL;
    no_parent_death_notice = getenv("SHIM_NO_PARENT_DEATH_NOTICE") != NULL;
    resolve_real_functions();
}

static void append_to_log(const char* text)
{
    if (!log_path)
        return;
    const int fd = open(log_path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    if (write(fd, text, strlen(text)) < 0) {
        /* The test finds the line missing. */
    }
    close(fd);
}

/* Appends " " and value in lower-case hex at the end of line. */
static void append_hex(char* line, unsigned long value)
{
    char digits[2 * sizeof value];
    size_t count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value != 0);
    char* end = line + strlen(line);
    *end++ = ' ';
    while (count > 0)
        *end++ = digits[--count];
    *end = '\0';
}

int tcsetattr(int fd, int when, const struct termios* settings)
{
    char line[96] = "set";
    append_hex(line, (unsigned long)settings->c_iflag);
    append_hex(line, (unsigned long)settings->c_oflag);
    append_hex(line, (unsigned long)settings->c_cflag);
    append_hex(line, (unsigned long)settings->c_lflag);
    strcat(line, "\n");
    append_to_log(line);
    /* Only a call made before the library's constructor has run, outside any handler. */
    if (!real_tcsetattr)
        resolve_real_functions();
    const int result = real_tcsetattr(fd, when, settings);
    if (put_back_signal && (settings->c_lflag & ICANON))
        kill(getpid(), put_back_signal);
    return result;
}

int sigaction(int signal_number, const struct sigaction* action, struct sigaction* found)
{
    const int catches = action && action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN;
    static int stop_catches;
    if (signal_number == SIGTSTP && catches && ++stop_catches == 2 && stop_on_second_stop_catch)
        kill(getpid(), SIGTSTP);
    if (!real_sigaction)
        resolve_real_functions();
    const int result = real_sigaction(signal_number, action, found);
    if (signal_number == SIGCONT && catches && continue_on_catch)
        kill(getpid(), SIGCONT);
    return result;
}

/* prctl takes up to four more arguments, each as wide as a long. */
int prctl(int option, ...)
{
    va_list arguments;
    va_start(arguments, option);
    const unsigned long second = va_arg(arguments, unsigned long);
    const unsigned long third = va_arg(arguments, unsigned long);
    const unsigned long fourth = va_arg(arguments, unsigned long);
    const unsigned long fifth = va_arg(arguments, unsigned long);
    va_end(arguments);
    if (option == PR_SET_PDEATHSIG && no_parent_death_notice)
        return 0;
    if (!real_prctl)
        resolve_real_functions();
    return real_prctl(option, second, third, fourth, fifth);
}

static const char* disposition(int signal_number)
{
    struct sigaction action;
    if (sigaction(signal_number, NULL, &action) != 0)
        return "unknown";
    if (action.sa_handler == SIG_DFL)
        return "default";
    return action.sa_handler == SIG_IGN ? "ignored" : "caught";
}

__attribute__((destructor)) static void log_dispositions_at_exit(void)
{
    char line[96];
    snprintf(line, sizeof line, "exit %s %s %s %s %s %s\n", disposition(SIGTSTP),
             disposition(SIGCONT), disposition(SIGINT), disposition(SIGQUIT), disposition(SIGTERM),
             disposition(SIGHUP));
    append_to_log(line);
}
