// The widest vector instructions the byte scans of this processor may use, found once. The
// scans have a form for each width that gives exactly what the portable form gives.
#pragma once

namespace trovel {

enum class VectorWidth { None, Avx2, Avx512 };

// Avx512 with AVX-512 F and BW (and what Avx2 needs), Avx2 with AVX2, POPCNT and BMI1, else None.
// TROVEL_NO_WIDE_SCAN set to anything gives None and TROVEL_NO_AVX512 at most Avx2, so that
// each form can be run on a processor that has a wider one.
VectorWidth WidestVectors();

}  // namespace trovel
