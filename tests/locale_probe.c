/* Prints the code set that this C library gives the locale the environment names (LC_ALL,
 * LC_CTYPE, LANG), or "none" where it has no such locale: built with the game's own C
 * library, it tells the terminal tests what the game is told.
 * usage: locale_probe */

#include <langinfo.h>
#include <locale.h>
#include <stdio.h>

int main(void)
{
    if (!setlocale(LC_CTYPE, ""))
        return puts("none") < 0;
    return puts(nl_langinfo(CODESET)) < 0;
}
