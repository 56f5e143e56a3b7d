/* panelconio.h: the DOS console calls that panel's generated code and
   form runtime use.  A DOS compiler has them in <conio.h>; elsewhere
   panelconio.c provides them for POSIX terminals, so that one program
   builds with either. */
#ifndef PANELCONIO_H
#define PANELCONIO_H

#if defined(__MSDOS__) || defined(__DOS__) || defined(MSDOS)
#include <conio.h>
#else

#ifdef __cplusplus
extern "C" {
#endif

/* Clears the screen; the cursor goes to column 1, row 1. */
void clrscr(void);
/* Puts the cursor at column `x` (1 to 80) and row `y` (1 to 25). */
void gotoxy(int x, int y);
/* Writes `text` at the cursor. */
int cputs(const char *text);
/* Writes one character at the cursor; returns it. */
int putch(int c);
/* Reads one key without echo, as DOS does: a character's code, or 0 and
   then the key's scan code for a key with no character (arrows 72, 80, 75,
   77; Home 71, End 79, Insert 82, Delete 83, F10 68, Shift-Tab 15).
   Backspace gives 8, Enter 13 and Esc 27; the end of the input gives Esc. */
int getch(void);

#ifdef __cplusplus
}
#endif

#endif

#endif
