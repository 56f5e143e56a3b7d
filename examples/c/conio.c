/*
 * Each call only writes to stdout, so stdio's buffering keeps them in order.
 */
#include "conio.h"

#include <stdio.h>

void clrscr(void) { fputs("\033[H\033[2J", stdout); }

/* The sequence takes the row first: gotoxy(21, 4) sends 4;21. */
void gotoxy(int column, int row) { printf("\033[%d;%dH", row, column); }

int cputs(const char *text) { return fputs(text, stdout); }
