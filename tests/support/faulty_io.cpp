// Preloaded into a program by the fault tests to make the system calls of a
// save misbehave as real systems do, each fault chosen by its variable:
//   FAULTY_IO_DELAY_MS=N   every write to a regular file, sync, link and
//                          rename waits N ms first, so a kill can land at any step;
//   FAULTY_IO_INTERRUPT=1  every other such call fails with EINTR before doing
//                          anything, a write takes at most a few bytes, and
//                          every other close of a regular file reports EINTR
//                          once it has closed it, as Linux's close does;
//   FAULTY_IO_NO_UNNAMED_FILES=1
//                          O_TMPFILE fails as on FAT;
//   FAULTY_IO_NO_ACL=1     setting an ACL fails as on a file system without;
//   FAULTY_IO_FOLDER_SYNC_FAILS=1
//                          syncing a folder fails with EIO;
//   FAULTY_IO_FILE_SYNC_FAILS_AT=N
//                          the Nth sync of a regular file fails with EIO, as
//                          on a card that is failing;
//   FAULTY_IO_WRITE_FAILS=ERRNO
//                          every write to a regular file (but the standard
//                          streams) fails with that error;
//   FAULTY_IO_KILL_BEFORE_RENAME=PID
//                          the first rename first ends that process (a card's
//                          FUSE driver, as when the card is pulled out);
//   FAULTY_IO_KILL_AT=N    once the program opens setting.txt (a save begins),
//                          the Nth such call ends the process with SIGKILL
//                          before it is made.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

bool enabled(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value == '1';
}

long number(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::atol(value) : 0L;
}

// Set once a save begins, for FAULTY_IO_KILL_AT.
bool saving = false;

// True when the call is to fail with EINTR: every other one, after a delay.
// The kill, when asked for, comes first.
bool interrupted()
{
    static const long killAt = number("FAULTY_IO_KILL_AT");
    static long calls = 0;
    if (killAt > 0 && saving && ++calls == killAt)
        ::raise(SIGKILL);
    static const long milliseconds = number("FAULTY_IO_DELAY_MS");
    static const bool interrupting = enabled("FAULTY_IO_INTERRUPT");
    static bool nextFails = true;
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    if (!interrupting)
        return false;
    nextFails = !nextFails;
    if (!nextFails)
        errno = EINTR;
    return !nextFails;
}

bool isRegularFile(int descriptor)
{
    struct stat status;
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// Lets a test make sure that it runs under this library.
int faulty_io_loaded = 1;

ssize_t write(int descriptor, const void *data, size_t size)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    static const bool shortening = enabled("FAULTY_IO_INTERRUPT");
    static const int failure = int(number("FAULTY_IO_WRITE_FAILS"));
    if (!isRegularFile(descriptor))
        return next(descriptor, data, size);
    if (failure != 0 && descriptor > STDERR_FILENO) {
        errno = failure;
        return -1;
    }
    if (interrupted())
        return -1;
    return next(descriptor, data, shortening && size > 5 ? 5 : size);
}

int openat(int folder, const char *name, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat");
    static const bool noUnnamedFiles = enabled("FAULTY_IO_NO_UNNAMED_FILES");
    const char *base = std::strrchr(name, '/');
    saving = saving || std::strcmp(base ? base + 1 : name, "setting.txt") == 0;
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
        if ((flags & O_TMPFILE) == O_TMPFILE && noUnnamedFiles) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (interrupted())
            return -1;
    }
    return next(folder, name, flags, mode);
}

int close(int descriptor)
{
    static const auto next = real<int (*)(int)>("close");
    static const bool interrupting = enabled("FAULTY_IO_INTERRUPT");
    if (!interrupting || !isRegularFile(descriptor))
        return next(descriptor);
    const bool reportsInterrupted = interrupted();
    const int result = next(descriptor);
    if (result != 0 || !reportsInterrupted)
        return result;
    errno = EINTR;
    return -1;
}

int fsync(int descriptor)
{
    static const auto next = real<int (*)(int)>("fsync");
    static const bool folderFails = enabled("FAULTY_IO_FOLDER_SYNC_FAILS");
    struct stat status;
    if (folderFails && ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    if (interrupted())
        return -1;
    static const long failAt = number("FAULTY_IO_FILE_SYNC_FAILS_AT");
    static long fileSyncs = 0;
    if (failAt > 0 && isRegularFile(descriptor) && ++fileSyncs == failAt) {
        errno = EIO;
        return -1;
    }
    return next(descriptor);
}

int fdatasync(int descriptor)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    return interrupted() ? -1 : next(descriptor);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return interrupted() ? -1 : next(fromFolder, from, toFolder, to, flags);
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    return interrupted() ? -1 : next(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    static const char *driver = std::getenv("FAULTY_IO_KILL_BEFORE_RENAME");
    if (driver) {
        const pid_t pid = pid_t(std::atol(std::exchange(driver, nullptr)));
        ::kill(pid, SIGKILL);
        const std::string process = "/proc/" + std::to_string(pid);
        for (int i = 0; i < 200 && ::access(process.c_str(), F_OK) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return interrupted() ? -1 : next(fromFolder, from, toFolder, to);
}

int fsetxattr(int descriptor, const char *name, const void *value, size_t size, int flags)
{
    static const auto next =
        real<int (*)(int, const char *, const void *, size_t, int)>("fsetxattr");
    if (enabled("FAULTY_IO_NO_ACL") && std::strcmp(name, "system.posix_acl_access") == 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next(descriptor, name, value, size, flags);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static const auto next =
        real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return interrupted() ? -1 : next(fromFolder, from, toFolder, to, flags);
}
}
