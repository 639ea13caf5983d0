// Preloaded into the program by the fault tests: every write to a regular
// file, every sync and every link or rename waits SLOW_IO_MS milliseconds
// first, so that a kill can land at any step of a save.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void delay()
{
    // Read once, at the first delay, so a later change of the variable has no effect. Unset or not
    // a number gives 0, which means no wait.
    static const long milliseconds = [] {
        const char *value = std::getenv("SLOW_IO_MS");
        return value ? std::atol(value) : 0L;
    }();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A descriptor that fstat refuses counts as not regular, so write passes it on at once and the
// real call reports the error.
bool isRegularFile(int descriptor)
{
    struct stat status;
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// RTLD_NEXT searches the libraries after this one; a plain call by name would come back to the
// wrapper and recurse. The cast is unchecked, so Function must match the real signature.
template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int descriptor, const void *data, size_t size)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    // Pipes, sockets and terminals are not slowed. The wait comes before the real call, so a kill
    // during it leaves this write undone.
    if (isRegularFile(descriptor))
        delay();
    return next(descriptor, data, size);
}

int fsync(int descriptor)
{
    static const auto next = real<int (*)(int)>("fsync");
    delay();
    return next(descriptor);
}

int fdatasync(int descriptor)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    delay();
    return next(descriptor);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    delay();
    return next(fromFolder, from, toFolder, to, flags);
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    delay();
    return next(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    delay();
    return next(fromFolder, from, toFolder, to);
}

// The flags are judged by the real call after the wait, so with RENAME_NOREPLACE a target that
// appears meanwhile still makes it fail.
int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static const auto next =
        real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    delay();
    return next(fromFolder, from, toFolder, to, flags);
}
}
