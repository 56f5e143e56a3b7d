/* A small stand-in for the DOS console calls that panelc's output and the
   host program use, for POSIX terminals: cursor moves are the terminal's
   escape sequences, text is written as it is. */
#ifndef CONIO_H
#define CONIO_H

/* Clears the screen and puts the cursor at column 1, row 1. */
void clrscr(void);
/* Puts the cursor at `column` (1 to 80) and `row` (1 to 25). */
void gotoxy(int column, int row);
/* Writes `text` at the cursor; returns what fputs returns. */
int cputs(const char *text);

#endif
