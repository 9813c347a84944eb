// Marks the per-pixel loops of the library. They hold no branch worth steering
// a fuzzer by, and coverage instrumentation of every comparison in them would
// only slow fuzzing down; the logic around them stays instrumented.
#pragma once

#if defined(__clang__)
#define BOOK_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define BOOK_PIXEL_LOOP
#endif
