/* fault_shim.c -- preloaded into the game by the end-to-end tests to fail or stop its writes.
 *
 * Only files below the folder KARNEA_FAULT_DIR are touched; KARNEA_FAULT says how:
 *   enospc      every write() fails with ENOSPC, as on a full disk
 *   kill-write  the first write() writes half its bytes, then the process is killed (SIGKILL)
 *   pause-sync  after each fsync() the file KARNEA_FAULT_MARK is created, then the process
 *               sleeps KARNEA_FAULT_MS milliseconds (default 3000); with KARNEA_FAULT_LOG
 *               set, each synced file's path is first appended to that file, a line each
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

typedef ssize_t (*write_fn)(int, const void*, size_t);
typedef int (*fsync_fn)(int);

// The path of an open file descriptor, or an empty text.
static void FdPath(int fd, char* path, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, size - 1);
    path[n > 0 ? n : 0] = '\0';
}

static int Affected(int fd) {
    const char* dir = getenv("KARNEA_FAULT_DIR");
    if (dir == NULL || *dir == '\0') return 0;
    char real_dir[PATH_MAX];
    if (realpath(dir, real_dir) == NULL) return 0;
    char path[PATH_MAX];
    FdPath(fd, path, sizeof path);
    if (path[0] == '\0') return 0;
    const size_t len = strlen(real_dir);
    return strncmp(path, real_dir, len) == 0 && path[len] == '/';
}

static int Mode(const char* name) {
    const char* mode = getenv("KARNEA_FAULT");
    return mode != NULL && strcmp(mode, name) == 0;
}

ssize_t write(int fd, const void* data, size_t size) {
    static write_fn real = NULL;
    if (real == NULL) real = (write_fn)dlsym(RTLD_NEXT, "write");
    if (fd > 2 && Affected(fd)) {
        if (Mode("enospc")) {
            errno = ENOSPC;
            return -1;
        }
        if (Mode("kill-write")) {
            if (size > 1) real(fd, data, size / 2);
            kill(getpid(), SIGKILL);
        }
    }
    return real(fd, data, size);
}

int fsync(int fd) {
    static fsync_fn real = NULL;
    if (real == NULL) real = (fsync_fn)dlsym(RTLD_NEXT, "fsync");
    const int result = real(fd);
    if (Mode("pause-sync") && Affected(fd)) {
        const char* log = getenv("KARNEA_FAULT_LOG");
        if (log != NULL) {
            char path[PATH_MAX + 1];
            FdPath(fd, path, PATH_MAX);
            strcat(path, "\n");
            const int l = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (l >= 0) {
                static write_fn real_write = NULL;
                if (real_write == NULL) real_write = (write_fn)dlsym(RTLD_NEXT, "write");
                real_write(l, path, strlen(path));
                close(l);
            }
        }
        const char* mark = getenv("KARNEA_FAULT_MARK");
        if (mark != NULL) {
            const int m = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (m >= 0) close(m);
        }
        const char* ms_text = getenv("KARNEA_FAULT_MS");
        const long ms = ms_text != NULL ? atol(ms_text) : 3000;
        struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&t, NULL);
    }
    return result;
}
