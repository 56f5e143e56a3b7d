/* Customer entry: paints the form drawn in form.scr with the function that
   panelc writes into form.h, then reads each data field in turn.

   Build, in the folder that holds form.h:
     gcc -std=c99 -Wall -Wextra -I. -o formentry path/to/formentry.c path/to/conio.c
   Run, on a UTF-8 terminal:
     panel run ./formentry */
#include <stdio.h>
#include <string.h>

/* form.h defines form_screen(), which calls gotoxy and cputs: they are
   declared first, and form.h is included in this one file only. */
#include "conio.h"
#include "form.h"

struct field {
  int column, row, width;
};

/* Column, row and width of each data field, copied from the comments at the
   end of form_screen() in form.h. */
static const struct field fields[] = {
    {21, 4, 6},  {52, 4, 8},  {21, 6, 30}, {21, 7, 30}, {21, 8, 5},  {27, 8, 24},
    {21, 9, 15}, {52, 9, 15}, {21, 11, 8}, {52, 11, 3}, {21, 12, 50},
};
#define FIELD_COUNT (sizeof fields / sizeof fields[0])

int main(void) {
  static char entry[FIELD_COUNT][82];
  size_t i;
  clrscr();
  form_screen();
  for (i = 0; i < FIELD_COUNT; ++i) {
    gotoxy(fields[i].column, fields[i].row);
    fflush(stdout);
    if (fgets(entry[i], sizeof entry[i], stdin) == NULL) return 1;
    entry[i][strcspn(entry[i], "\n")] = '\0';
    /* A longer entry would run over the form: keep what the field holds. */
    entry[i][fields[i].width] = '\0';
  }
  gotoxy(1, 18);
  printf("Customer %s, %s, entered.\n", entry[0], entry[2]);
  return 0;
}
