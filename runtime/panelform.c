/* panelform.c: data entry in the fields of a form (see panelform.h).
   C89, using only gotoxy, cputs, putch and getch, so that the same code
   builds with a DOS compiler and, with panelconio.c, on POSIX terminals.
   The text is code page 437. */
#include <string.h>

#include "panelconio.h"
#include "panelform.h"

/* The keys as getch gives them; the scan codes follow a 0. */
#define KEY_BACKSPACE 8
#define KEY_TAB 9
#define KEY_ENTER 13
#define KEY_ESC 27
#define SCAN_SHIFT_TAB 15
#define SCAN_F10 68
#define SCAN_HOME 71
#define SCAN_UP 72
#define SCAN_LEFT 75
#define SCAN_RIGHT 77
#define SCAN_END 79
#define SCAN_DOWN 80
#define SCAN_INSERT 82
#define SCAN_DELETE 83

#define PANEL_WIDEST 80

enum place_kind { PLACE_LITERAL, PLACE_DIGIT, PLACE_LETTER, PLACE_ANY };

static int has_places(const char *mask) {
  for (; *mask != '\0'; ++mask) {
    if (strchr("9AaXx_", *mask) != NULL) return 1;
  }
  return 0;
}

/* What position `at` (from 0) of the field takes. */
static int kind_at(const struct panel_field *field, int at) {
  int length = (int)strlen(field->mask);
  if (!has_places(field->mask)) return PLACE_ANY;
  if (at >= length) return PLACE_LITERAL;
  switch (field->mask[at]) {
    case '9': return PLACE_DIGIT;
    case 'A': case 'a': return PLACE_LETTER;
    case 'X': case 'x': case '_': return PLACE_ANY;
    default: return PLACE_LITERAL;
  }
}

/* Code page 437's letters: ASCII, and the accented Latin letters. */
static int is_letter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) ||
         (c >= 0xA0 && c <= 0xA5) || c == 0xE1;
}

static int takes(int kind, int c) {
  if (c < 32 || c == 127 || c > 255) return 0;
  switch (kind) {
    case PLACE_DIGIT: return c >= '0' && c <= '9';
    case PLACE_LETTER: return is_letter(c);
    case PLACE_ANY: return 1;
    default: return 0;
  }
}

static int width_of(const struct panel_field *field) {
  return field->width < 0 ? 0 : field->width > PANEL_WIDEST ? PANEL_WIDEST : field->width;
}

/* The first place after `at`, or -1. */
static int next_place(const struct panel_field *field, int at) {
  int width = width_of(field);
  for (++at; at < width; ++at) {
    if (kind_at(field, at) != PLACE_LITERAL) return at;
  }
  return -1;
}

/* The last place before `at`, or -1. */
static int previous_place(const struct panel_field *field, int at) {
  for (--at; at >= 0; --at) {
    if (kind_at(field, at) != PLACE_LITERAL) return at;
  }
  return -1;
}

static int first_place(const struct panel_field *field) {
  int at = next_place(field, -1);
  return at < 0 ? 0 : at;
}

static void show_field(const struct panel_field *field, const char *text) {
  gotoxy(field->column, field->row);
  cputs(text);
}

/* The field's text as shown: the initial text, and past its end the
   mask's literals and blanks. */
static void start_text(const struct panel_field *field, char *text) {
  int width = width_of(field), length = (int)strlen(text), at;
  if (length > width) length = width;
  for (at = length; at < width; ++at) {
    int kind = kind_at(field, at);
    text[at] = kind == PLACE_LITERAL && at < (int)strlen(field->mask) ? field->mask[at] : ' ';
  }
  text[width] = '\0';
}

/* What the caller gets back: no trailing blanks, and nothing at all when
   no place holds a character. */
static void finish_text(const struct panel_field *field, char *text) {
  int width = width_of(field), at, typed = 0, length;
  for (at = 0; at < width; ++at) {
    if (kind_at(field, at) != PLACE_LITERAL && text[at] != ' ') typed = 1;
  }
  if (!typed) {
    text[0] = '\0';
    return;
  }
  length = (int)strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  text[length] = '\0';
}

/* Moves each typed character after place `at` one place to the left, into
   `at` first; a character that the new place does not take gives a blank. */
static void remove_at(const struct panel_field *field, char *text, int at) {
  int next;
  for (next = next_place(field, at); next >= 0; at = next, next = next_place(field, at)) {
    int c = (unsigned char)text[next];
    text[at] = (char)(c == ' ' || takes(kind_at(field, at), c) ? c : ' ');
  }
  text[at] = ' ';
}

/* Moves the characters from place `at` on one place to the right; the last
   place's character is lost. */
static void open_at(const struct panel_field *field, char *text, int at) {
  int last = previous_place(field, width_of(field)), before;
  for (; last > at; last = before) {
    int c;
    before = previous_place(field, last);
    c = (unsigned char)text[before];
    text[last] = (char)(c == ' ' || takes(kind_at(field, last), c) ? c : ' ');
  }
}

/* The place after the field's last character, or its end. */
static int end_of(const struct panel_field *field, const char *text) {
  int at = previous_place(field, width_of(field)), after = -1;
  for (; at >= 0; at = previous_place(field, at)) {
    if (text[at] != ' ') break;
    after = at;
  }
  if (at < 0) return first_place(field);
  return after >= 0 ? after : width_of(field);
}

int panel_form_edit(const struct panel_field *fields, int count, char values[][81]) {
  int current = 0, at, i, key, insert = 0, accepted = -1;
  if (count <= 0) return 1;
  for (i = 0; i < count; ++i) {
    start_text(&fields[i], values[i]);
    show_field(&fields[i], values[i]);
  }
  at = first_place(&fields[0]);
  while (accepted < 0) {
    const struct panel_field *field = &fields[current];
    char *text = values[current];
    int next_field = 0; /* +1 or -1 to move to another field */
    gotoxy(field->column + at, field->row);
    key = getch();
    if (key == 0) {
      switch (getch()) {
        case SCAN_LEFT: {
          int before = previous_place(field, at);
          if (before >= 0) at = before;
          break;
        }
        case SCAN_RIGHT:
          if (at < width_of(field)) {
            int after = next_place(field, at);
            at = after >= 0 ? after : width_of(field);
          }
          break;
        case SCAN_HOME: at = first_place(field); break;
        case SCAN_END: at = end_of(field, text); break;
        case SCAN_DELETE:
          if (at < width_of(field)) {
            remove_at(field, text, at);
            show_field(field, text);
          }
          break;
        case SCAN_INSERT: insert = !insert; break;
        case SCAN_DOWN: next_field = 1; break;
        case SCAN_UP:
        case SCAN_SHIFT_TAB: next_field = -1; break;
        case SCAN_F10: accepted = 1; break;
        default: break;
      }
    } else if (key == KEY_ESC) {
      accepted = 0;
    } else if (key == KEY_TAB) {
      next_field = 1;
    } else if (key == KEY_ENTER) {
      if (current == count - 1) accepted = 1;
      else next_field = 1;
    } else if (key == KEY_BACKSPACE) {
      int before = previous_place(field, at);
      if (before >= 0) {
        remove_at(field, text, before);
        at = before;
        show_field(field, text);
      }
    } else if (key >= 32 && at < width_of(field) && takes(kind_at(field, at), key)) {
      if (insert) open_at(field, text, at);
      text[at] = (char)key;
      show_field(field, text);
      at = next_place(field, at);
      if (at < 0) next_field = 1;
    } else if (key >= 32) {
      putch(7);
    }
    if (next_field != 0) {
      current = (current + next_field + count) % count;
      at = first_place(&fields[current]);
    }
  }
  for (i = 0; i < count; ++i) finish_text(&fields[i], values[i]);
  return accepted;
}
