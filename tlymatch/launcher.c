/* The program a user starts (tlymatch): it holds SIGTERM and SIGINT back
 * before anything else runs and becomes the command-line program beside it
 * (tlymatch-cmd), which starts the window program (tlymatch-window) in turn
 * when the window is asked for.
 *
 * A batch takes the stop signals on a thread of its own, so that one that
 * comes before the batch is set up stops it like a later one (exit 16 with
 * its exit line). A dynamically linked program can hold them back at the
 * earliest once the loader has mapped and set up all of its libraries, which
 * takes milliseconds; a signal in that time would kill it. This program is
 * linked statically and holds them before its own start-up code: a blocked
 * signal stays blocked across exec, and one that came meanwhile waits there
 * for the program that takes it. */
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void HoldStopSignals(void) {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  sigprocmask(SIG_BLOCK, &stops, NULL);
}

/* Runs before the C library's initialisers and before main. */
__attribute__((used, section(".preinit_array"))) static void (*const g_hold)(void) = HoldStopSignals;

int main(int argc, char** argv) {
  (void)argc;
  static const char kProgram[] = "tlymatch-cmd";
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    fprintf(stderr, "tlymatch: cannot find the program's folder: %s\n", strerror(errno));
    return 255;
  }
  path[n] = '\0';
  char* slash = strrchr(path, '/');
  if (!slash || (size_t)(slash + 1 - path) + sizeof kProgram > sizeof path) {
    fprintf(stderr, "tlymatch: the program's folder is too long\n");
    return 255;
  }
  memcpy(slash + 1, kProgram, sizeof kProgram);
  execv(path, argv);
  fprintf(stderr, "tlymatch: cannot start %s: %s\n", path, strerror(errno));
  return 255;
}
