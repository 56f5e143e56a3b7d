/* panelconio.c: the DOS console calls for POSIX terminals.  The cursor
   moves and the clearing are the terminal's escape sequences, text goes
   out as it is, and getch reads the keyboard raw, turning the sequences
   that terminals send for the keys without a character into the codes a
   DOS getch gives.  A DOS compiler has all of this in <conio.h>. */
#if !defined(__MSDOS__) && !defined(__DOS__) && !defined(MSDOS)

#define _POSIX_C_SOURCE 200112L

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include "panelconio.h"

/* How long getch waits after an Esc for the rest of a key's sequence,
   and, once a sequence has begun, for each of its further bytes. */
#define PANEL_ESC_WAIT_MS 100
#define PANEL_SEQUENCE_WAIT_MS 500

static struct termios saved_modes;
static int raw_state = 0; /* 0: not yet tried, 1: raw, -1: not a terminal */
static int pending_code = -1; /* the scan code that follows a 0 */
static int held_byte = -1;    /* a byte read after an Esc that began no sequence */

static void restore_modes(void) { tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes); }

/* The keyboard raw from the first read on, until the program ends: keys
   typed ahead are then never echoed. Ctrl-C still ends the program. */
static void make_raw(void) {
  struct termios raw;
  if (raw_state != 0) return;
  raw_state = -1;
  if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return;
  raw = saved_modes;
  raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~(tcflag_t)(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  atexit(restore_modes);
  raw_state = 1;
}

/* The next byte of input, or -1 at its end or when `wait_ms` (when not
   negative) passes first. */
static int read_byte(int wait_ms) {
  unsigned char byte;
  ssize_t got;
  if (held_byte >= 0) {
    int c = held_byte;
    held_byte = -1;
    return c;
  }
  if (wait_ms >= 0) {
    fd_set ready;
    struct timeval limit;
    int found;
    FD_ZERO(&ready);
    FD_SET(STDIN_FILENO, &ready);
    limit.tv_sec = wait_ms / 1000;
    limit.tv_usec = (wait_ms % 1000) * 1000L;
    do {
      found = select(STDIN_FILENO + 1, &ready, NULL, NULL, &limit);
    } while (found < 0 && errno == EINTR);
    if (found <= 0) return -1;
  }
  do {
    got = read(STDIN_FILENO, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1 ? byte : -1;
}

/* The scan code of the key whose sequence follows an Esc; 27 for a lone
   Esc, 0 for a sequence of a key that has none here. */
static int escape_key(void) {
  int c = read_byte(PANEL_ESC_WAIT_MS);
  int number = 0, numbers = 0;
  if (c == 'O') {
    c = read_byte(PANEL_SEQUENCE_WAIT_MS);
  } else if (c == '[') {
    /* Parameters (digits and ;) up to the final byte. */
    for (;;) {
      c = read_byte(PANEL_SEQUENCE_WAIT_MS);
      if (c >= '0' && c <= '9') {
        if (numbers == 0) number = number * 10 + (c - '0');
      } else if (c == ';') {
        ++numbers;
      } else {
        break;
      }
    }
    if (c == '~') {
      switch (number) {
        case 1: case 7: return 71;
        case 4: case 8: return 79;
        case 2: return 82;
        case 3: return 83;
        case 21: return 68;
        default: return 0;
      }
    }
    if (c == 'Z') return 15;
  } else {
    /* An Esc alone, or before a key that begins no sequence. */
    held_byte = c;
    return 27;
  }
  switch (c) {
    case 'A': return 72;
    case 'B': return 80;
    case 'C': return 77;
    case 'D': return 75;
    case 'H': return 71;
    case 'F': return 79;
    default: return 0;
  }
}

void clrscr(void) { fputs("\033[H\033[2J", stdout); }

void gotoxy(int x, int y) { printf("\033[%d;%dH", y, x); }

int cputs(const char *text) { return fputs(text, stdout); }

int putch(int c) { return putchar(c); }

int getch(void) {
  int c, code;
  /* Raw before the screen is complete, so that no key typed once the
     user sees it is echoed. */
  make_raw();
  fflush(stdout);
  if (pending_code >= 0) {
    c = pending_code;
    pending_code = -1;
    return c;
  }
  for (;;) {
    c = read_byte(-1);
    if (c < 0) return 27;
    if (c == 127) return 8;
    if (c == '\n') return 13;
    if (c == 0) continue;
    if (c != 27) return c;
    code = escape_key();
    if (code == 27) return 27;
    if (code > 0) {
      pending_code = code;
      return 0;
    }
  }
}

#else
/* A DOS compiler's <conio.h> has it all; this file then declares nothing. */
typedef int panelconio_unused;
#endif
