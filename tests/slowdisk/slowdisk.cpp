// A slow disk for the tests that must catch the cleaner in the middle of its work. Preloaded into
// it (LD_PRELOAD), every removal first waits QUENVALE_SLOW_UNLINK_US microseconds.
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

long slowness()
{
    static const long microseconds = [] {
        const char *value = std::getenv("QUENVALE_SLOW_UNLINK_US");
        return value ? std::atol(value) : 0L;
    }();
    return microseconds;
}

} // namespace

extern "C" int unlinkat(int folder, const char *path, int flags)
{
    using Real = int (*)(int, const char *, int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "unlinkat"));
    if (slowness() > 0)
        usleep(useconds_t(slowness()));
    return real(folder, path, flags);
}
