// canvas_paths.hpp -- the canvas's drawing operations built once per instruction-set path.
// Internal to the canvas's sources.
//
// Each operation's body is an always-inline private member of Canvas; the wrappers below
// inline it into one function per path, each compiled for that path's instructions (helpers
// that are not inlined stay baseline code, so no path calls into another). The public member
// calls the wrapper of the active path through a table.
#pragma once

#include "platform/canvas.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KARNEA_CANVAS_PATHS 1
// x86-64-v3 and x86-64-v4, as feature lists (older compilers lack the arch= names).
#define KARNEA_AVX2_FEATURES \
    "avx,avx2,bmi,bmi2,f16c,fma,lzcnt,movbe,popcnt,sse3,ssse3,sse4.1,sse4.2"
#define KARNEA_AVX512_FEATURES KARNEA_AVX2_FEATURES ",avx512f,avx512bw,avx512cd,avx512dq,avx512vl"
#else
#define KARNEA_CANVAS_PATHS 0
#endif

// On the body of an operation: it is inlined into every path's wrapper.
#define KARNEA_CANVAS_BODY [[gnu::always_inline]] inline

namespace karnea::canvas_paths {

// The index of the active path (a CanvasPath); zero, the baseline, until start-up chose.
extern int g_active;

template <auto Body, class Signature = decltype(Body)>
struct Kernel;

template <auto Body, class... P>
struct Kernel<Body, void (Canvas::*)(P...)> {
    static void OnBaseline(Canvas& c, P... p) { (c.*Body)(p...); }
#if KARNEA_CANVAS_PATHS
    __attribute__((target(KARNEA_AVX2_FEATURES))) static void OnAvx2(Canvas& c, P... p) {
        (c.*Body)(p...);
    }
    __attribute__((target(KARNEA_AVX512_FEATURES))) static void OnAvx512(Canvas& c, P... p) {
        (c.*Body)(p...);
    }
    static constexpr void (*kPaths[])(Canvas&, P...) = {&OnBaseline, &OnAvx2, &OnAvx512};
    static void Run(Canvas& c, P... p) { kPaths[g_active](c, p...); }
#else
    static void Run(Canvas& c, P... p) { OnBaseline(c, p...); }
#endif
};

// Runs the operation Body (a member of Canvas) on the active path.
template <auto Body, class... A>
inline void Run(Canvas& c, A&&... a) {
    Kernel<Body>::Run(c, static_cast<A&&>(a)...);
}

}  // namespace karnea::canvas_paths
