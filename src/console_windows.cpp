#include "console.hpp"
#include "texts.hpp"

#include <cstdlib>
#include <iostream>

#include <windows.h>

namespace
{

// The Windows Cyrillic code page, which the game has always set for its console. Its texts are
// ASCII (the build checks it), so they show alike in 1251 and in the code page it puts back.
constexpr UINT game_code_page = 1251;

// The code pages are a setting of the user's console window, not of this program: they are
// read at start and put back, or every later program in the window would show garbled text.
// 0 means there was no console to read them from.
UINT found_input_code_page = 0;
UINT found_output_code_page = 0;

// Set once the game is over and the pause begins. The console handler runs on a thread of
// its own, so the flag is one that both threads may touch.
volatile LONG game_over = 0;

void put_code_pages_back()
{
    if (found_input_code_page != 0)
        SetConsoleCP(found_input_code_page);
    if (found_output_code_page != 0)
        SetConsoleOutputCP(found_output_code_page);
}

// Mid-game, Ctrl-C or Ctrl-Break ends the program with the status Windows gives a program
// stopped by Ctrl-C, which some consoles (Wine's) would otherwise leave at 0, the status of a
// number found; the code pages go back first. TerminateProcess, not ExitProcess: the game's
// own thread may be holding the output's lock.
// At the pause they are keys like any other: the interpreter's pause ends on them and the
// program goes on to its own end, with the status of the game it finished.
// A closed window ends the program either way, once the code pages are back.
BOOL WINAPI on_console_event(DWORD event)
{
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (interrupt && InterlockedCompareExchange(&game_over, 0, 0) != 0)
        return TRUE;
    put_code_pages_back();
    if (interrupt)
        TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return FALSE;
}

bool input_is_console()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

} // namespace

bool on_windows()
{
    return true;
}

std::string_view set_up_console()
{
    found_input_code_page = GetConsoleCP();
    found_output_code_page = GetConsoleOutputCP();
    SetConsoleCtrlHandler(on_console_event, TRUE);
    SetConsoleCP(game_code_page);
    SetConsoleOutputCP(game_code_page);
    return {};
}

void wait_for_key()
{
    InterlockedExchange(&game_over, 1);
    // The interpreter's pause reads the standard input: from a file or a pipe it would take a
    // byte of it, or wait for the pipe to close. Nobody can press a key there, so the program
    // shows the prompt itself and goes on, as it does on POSIX.
    if (!input_is_console()) {
        std::cout << texts::pause_prompt << std::endl;
        return;
    }
    std::cout.flush();
    std::system("pause");
}

void restore_console()
{
    put_code_pages_back();
    SetConsoleCtrlHandler(on_console_event, FALSE);
}
