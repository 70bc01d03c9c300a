#include "console.hpp"

#include <cstdlib>
#include <iostream>

#include <windows.h>

namespace
{

// The texts are written for the Windows Cyrillic code page.
constexpr UINT game_code_page = 1251;

// The code pages are a setting of the user's console window, not of this program: they are
// read at start and put back, or every later program in the window would show garbled text.
// 0 means there was no console to read them from.
UINT found_input_code_page = 0;
UINT found_output_code_page = 0;

void put_code_pages_back()
{
    if (found_input_code_page != 0)
        SetConsoleCP(found_input_code_page);
    if (found_output_code_page != 0)
        SetConsoleOutputCP(found_output_code_page);
}

// Ctrl-C, Ctrl-Break or a closed window ends the program; the code pages go back first.
// Ctrl-C and Ctrl-Break end it with the status Windows gives a program stopped by Ctrl-C,
// which some consoles (Wine's) would otherwise leave at 0, the status of a number found.
// TerminateProcess, not ExitProcess: the game's own thread may be holding the output's lock.
BOOL WINAPI on_console_event(DWORD event)
{
    put_code_pages_back();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return FALSE;
}

} // namespace

bool on_windows()
{
    return true;
}

void set_up_console()
{
    found_input_code_page = GetConsoleCP();
    found_output_code_page = GetConsoleOutputCP();
    SetConsoleCtrlHandler(on_console_event, TRUE);
    SetConsoleCP(game_code_page);
    SetConsoleOutputCP(game_code_page);
}

void wait_for_key()
{
    std::cout.flush();
    std::system("pause");
}

void restore_console()
{
    put_code_pages_back();
    SetConsoleCtrlHandler(on_console_event, FALSE);
}
