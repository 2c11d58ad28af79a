// canvas_paths.cpp -- which instruction-set path the canvas draws on: the fastest the
// processor and its operating system support, chosen once at start-up.
#include "platform/canvas_paths.hpp"

namespace karnea {

namespace {

bool Supported(CanvasPath p) {
#if KARNEA_CANVAS_PATHS
    __builtin_cpu_init();
    // The feature tests include the operating system's saving of the wider registers.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                      __builtin_cpu_supports("popcnt");
    switch (p) {
        case CanvasPath::kBaseline: return true;
        case CanvasPath::kAvx2: return avx2;
        case CanvasPath::kAvx512:
            return avx2 && __builtin_cpu_supports("avx512f") &&
                   __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512cd") &&
                   __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    }
    return false;
#else
    return p == CanvasPath::kBaseline;
#endif
}

int Fastest() {
    for (const CanvasPath p : {CanvasPath::kAvx512, CanvasPath::kAvx2}) {
        if (Supported(p)) return static_cast<int>(p);
    }
    return 0;
}

}  // namespace

namespace canvas_paths {
// Zero-initialised before any constructor runs: a canvas drawn from another file's static
// initialiser before this one uses the baseline, which every processor has.
int g_active = Fastest();
}  // namespace canvas_paths

bool CanvasPathAvailable(CanvasPath p) { return Supported(p); }

CanvasPath ActiveCanvasPath() { return static_cast<CanvasPath>(canvas_paths::g_active); }

bool UseCanvasPath(CanvasPath p) {
    if (!Supported(p)) return false;
    canvas_paths::g_active = static_cast<int>(p);
    return true;
}

const char* CanvasPathName(CanvasPath p) {
    switch (p) {
        case CanvasPath::kBaseline: return "baseline";
        case CanvasPath::kAvx2: return "avx2";
        case CanvasPath::kAvx512: return "avx512";
    }
    return "?";
}

}  // namespace karnea
