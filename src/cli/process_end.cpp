/*
 * Ends the process without running destructors or atexit handlers, except in a leak-checked build,
 * where the caller gets the code back.
 */
#include "cli/process_end.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TROVEL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TROVEL_LEAK_CHECKED 1
#endif
#endif

namespace trovel::cli {

int EndNow(int code)
{
#if defined(TROVEL_LEAK_CHECKED)
    return code;
#else
    // _Exit need not write out stdio buffers, so output still held there could be lost without
    // these flushes.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
#endif
}

}  // namespace trovel::cli
