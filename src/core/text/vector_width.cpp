/*
 * Chooses among three widths from environment switches and the processor's feature bits.
 */
#include "core/text/vector_width.h"

#include <cstdlib>

namespace trovel {

namespace {

// A variable set to an empty string counts as unset.
bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

VectorWidth Probe()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (Set("TROVEL_NO_WIDE_SCAN")) return VectorWidth::None;
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("popcnt") || !__builtin_cpu_supports("bmi"))
        return VectorWidth::None;
    if (Set("TROVEL_NO_AVX512") || !__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw"))
        return VectorWidth::Avx2;
    return VectorWidth::Avx512;
#else
    return VectorWidth::None;
#endif
}

}  // namespace

VectorWidth WidestVectors()
{
    // Probed on the first call only, so changing the variables later in the process has no effect.
    static const VectorWidth width = Probe();
    return width;
}

}  // namespace trovel
