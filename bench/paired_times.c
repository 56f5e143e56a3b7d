/* paired_times ROUNDS COMMAND [:: COMMAND]...: runs the commands in turn,
   ROUNDS times over after three rounds of warm-up, each with standard
   output and error going to /dev/null, and prints for each the median of
   its wall times in microseconds, one a line, in the order given. Taking
   the commands in turn gives each the same state of the machine as its
   neighbours, so that their medians can be compared; nothing but the
   program itself runs between the two clock readings (no shell). */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

enum { most_commands = 32, warm_up = 3 };

static int by_value(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

/* Runs `argv` once; its wall time in microseconds, or -1 when it could not
   be started or did not exit. */
static double time_one(char **argv, const posix_spawn_file_actions_t *quiet) {
  struct timespec start, end;
  pid_t pid;
  clock_gettime(CLOCK_MONOTONIC, &start);
  if (posix_spawnp(&pid, argv[0], quiet, NULL, argv, environ) != 0) return -1;
  int status;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  clock_gettime(CLOCK_MONOTONIC, &end);
  return (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "use: paired_times ROUNDS COMMAND [:: COMMAND]...\n");
    return 2;
  }
  int rounds = atoi(argv[1]);
  char **commands[most_commands];
  int count = 0;
  commands[count++] = &argv[2];
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "::") != 0) continue;
    argv[i] = NULL; /* ends the command before it */
    if (count == most_commands || i + 1 == argc) return 2;
    commands[count++] = &argv[i + 1];
  }
  if (rounds < 1) return 2;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  double *times = malloc(sizeof(double) * (size_t)rounds * (size_t)count);
  if (times == NULL) return 1;
  for (int round = -warm_up; round < rounds; ++round) {
    for (int c = 0; c < count; ++c) {
      double t = time_one(commands[c], &quiet);
      if (t < 0) {
        fprintf(stderr, "paired_times: %s did not run\n", commands[c][0]);
        return 1;
      }
      if (round >= 0) times[c * rounds + round] = t;
    }
  }
  for (int c = 0; c < count; ++c) {
    double *mine = times + c * rounds;
    qsort(mine, (size_t)rounds, sizeof *mine, by_value);
    double median = rounds % 2 ? mine[rounds / 2] : (mine[rounds / 2 - 1] + mine[rounds / 2]) / 2;
    printf("%.1f\n", median);
  }
  free(times);
  return 0;
}
