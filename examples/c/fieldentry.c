/* Customer entry with the form runtime: paints the form drawn in form.scr,
   lets the user fill in its fields, each taking what its mask in form.ent
   allows, and prints what was entered.

   Build, in the folder that holds form.scr and form.ent:
     panel generate --lang=c --fields=form -o formdata.h form
     panel runtime --lang=c
     gcc -std=c89 -Wall -Wextra -I. -o fieldentry_c path/to/fieldentry.c panelform.c panelconio.c
   Run, on a UTF-8 terminal:
     panel run ./fieldentry_c */
#include <stdio.h>

#include "panelconio.h"
#include "formdata.h"

int main(void) {
  static char values[form_field_count][81];
  int i, accepted;
  clrscr();
  form_screen();
  accepted = panel_form_edit(form_fields, form_field_count, values);
  gotoxy(1, 17);
  if (!accepted) {
    printf("Cancelled.\n");
    return 1;
  }
  for (i = 0; i < form_field_count; ++i) printf("%-12s %s\n", form_fields[i].name, values[i]);
  return 0;
}
