/* Customer entry with the field data of panel generate: paints the form
   drawn in form.scr and reads each data field in turn, taking the fields'
   places from form_fields in formdata.h instead of numbers copied by hand.

   Build, in the folder that holds form.scr and form.ent:
     panel generate --lang=c -o formdata.h form
     gcc -std=c99 -Wall -Wextra -I. -o fieldentry_c path/to/fieldentry.c path/to/conio.c
   Run, on a UTF-8 terminal:
     panel run ./fieldentry_c */
#include <stdio.h>
#include <string.h>

/* formdata.h declares gotoxy and cputs itself and may be included from any
   number of files; conio.h adds clrscr. */
#include "conio.h"
#include "formdata.h"

int main(void) {
  static char entry[form_field_count][82];
  int i;
  clrscr();
  form_screen();
  for (i = 0; i < form_field_count; ++i) {
    gotoxy(form_fields[i].column, form_fields[i].row);
    fflush(stdout);
    if (fgets(entry[i], sizeof entry[i], stdin) == NULL) return 1;
    entry[i][strcspn(entry[i], "\n")] = '\0';
    /* A longer entry would run over the form: keep what the field holds. */
    entry[i][form_fields[i].width] = '\0';
  }
  gotoxy(1, 18);
  printf("Customer %s, %s, entered.\n", entry[0], entry[2]);
  return 0;
}
