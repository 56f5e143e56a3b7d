/* panelform.h: data entry in the fields of a form, for the field data
   that `panel generate --fields=form` writes.  C89; it needs the DOS
   console calls gotoxy, cputs, putch and getch (panelconio.h has them for
   POSIX terminals). */
#ifndef PANELFORM_H
#define PANELFORM_H

#ifdef __cplusplus
extern "C" {
#endif

/* One field of a form: its width, its first cell (from 1), its mask and
   its name.  In the mask, 9 takes a digit, A or a a letter, X, x or _ any
   character; its other characters are literals, shown and skipped.  A
   mask with none of these takes any character in every place. */
struct panel_field {
  int width, column, row;
  const char *mask;
  const char *name;
};

/* Lets the user fill in the `count` fields; values[i] holds the initial
   text of fields[i] and, on return, its text as shown, literals included
   and trailing blanks dropped ("" when no place holds a character).
   Returns 1 when the user accepts the form (Enter in the last field, or
   F10), 0 when the user cancels it (Esc). */
int panel_form_edit(const struct panel_field *fields, int count, char values[][81]);

#ifdef __cplusplus
}
#endif

#endif
