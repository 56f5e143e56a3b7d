/* floor NAME: the least a generator's run can cost, to measure the generators
   against. It does the I/O a run of panelpas does and nothing of its work:
   opens NAME.scr and NAME.ent, reads them, writes a file of 5,200 bytes
   made from them (each line of both, marked) to a new file beside NAME.inc
   and renames it over, then prints the one line a generator prints. Built
   and linked as the generators are, so that what is left between them is
   what the generators do beyond their I/O. */
#include <fcntl.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { input_size = 4096, output_size = 5200 };

/* Reads all of `path` (up to input_size bytes) into `bytes`; its length, or
   -1 when it cannot be opened. */
static long read_whole(const char *path, char *bytes) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long got = 0;
  for (ssize_t count; got < input_size && (count = read(fd, bytes + got, input_size - got)) > 0;)
    got += count;
  close(fd);
  return got;
}

/* Appends `size` bytes to `out`, as many as fit in output_size. */
static size_t put_bytes(char *out, size_t used, const char *bytes, size_t size) {
  if (size > output_size - used) size = output_size - used;
  memcpy(out + used, bytes, size);
  return used + size;
}

/* Appends each line of `text` behind a mark to `out`, stopping at output_size. */
static size_t put_marked(char *out, size_t used, const char *mark, const char *text, long size) {
  size_t mark_size = strlen(mark);
  for (long at = 0; at < size && used < output_size;) {
    const char *end = memchr(text + at, '\n', (size_t)(size - at));
    size_t line = end ? (size_t)(end - (text + at)) + 1 : (size_t)(size - at);
    used = put_bytes(out, used, mark, mark_size);
    used = put_bytes(out, used, text + at, line);
    at += (long)line;
  }
  return used;
}

int main(int argc, char **argv) {
  static char screen[input_size], entry[input_size], out[output_size];
  char screen_name[256], entry_name[256], output_name[256], new_name[300];
  if (argc < 2 || strlen(argv[1]) > 200) return 2;
  snprintf(screen_name, sizeof screen_name, "%s.scr", argv[1]);
  snprintf(entry_name, sizeof entry_name, "%s.ent", argv[1]);
  snprintf(output_name, sizeof output_name, "%s.inc", argv[1]);
  snprintf(new_name, sizeof new_name, ".%s.%ld-0", output_name, (long)getpid());
  long screen_size = read_whole(screen_name, screen);
  long entry_size = read_whole(entry_name, entry);
  if (screen_size < 0) return 1;
  size_t used = 0;
  /* Both files, every line marked, and again until the size is reached. */
  while (used < output_size) {
    size_t before = used;
    used = put_marked(out, used, "  Write('          ", screen, screen_size);
    if (entry_size > 0) used = put_marked(out, used, "  { field }   ", entry, entry_size);
    if (used == before) break;
  }
  int fd = open(new_name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  bool written = write(fd, out, used) == (ssize_t)used;
  if (close(fd) != 0 || !written || rename(new_name, output_name) != 0) {
    unlink(new_name);
    return 1;
  }
  char message[300];
  int length = snprintf(message, sizeof message, "%s has been written.\r\n", output_name);
  return write(STDOUT_FILENO, message, (size_t)length) == length ? 0 : 1;
}
