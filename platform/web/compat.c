/* compat.c -- renameat2 for the page's file system: RENAME_NOREPLACE refuses a taken name. */
#include "platform/web/compat.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags) {
    if (olddirfd != AT_FDCWD || newdirfd != AT_FDCWD || (flags & ~RENAME_NOREPLACE) != 0) {
        errno = EINVAL;
        return -1;
    }
    struct stat st;
    if ((flags & RENAME_NOREPLACE) != 0 && lstat(newpath, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(oldpath, newpath);
}
