/* compat.h -- what the game's file code uses of Linux that the browser's C library lacks, put
   into every source of the browser build by the compiler (-include). */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif
/* The page's file system has one thread: a name looked at and then renamed to stays free. */
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* The browser's C++ library predates std::bit_cast; the compiler has it built in. */
#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

/* Nor has it the ranges algorithms; the one the game uses, over a whole container. */
#include <algorithm>
#include <functional>
#if !defined(__cpp_lib_ranges)
namespace std::ranges {
template <class Range, class Compare = std::less<>, class Project>
void stable_sort(Range& r, Compare comp, Project proj) {
    std::stable_sort(std::begin(r), std::end(r), [&](const auto& a, const auto& b) {
        return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
    });
}
}  // namespace std::ranges
#endif

/* Nor to_chars of a double: at a precision it writes as printf does, so printf stands in. */
#include <charconv>
#include <cstdio>
#if !defined(__cpp_lib_to_chars)
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    const char* spec = fmt == chars_format::general      ? "%.*g"
                       : fmt == chars_format::scientific ? "%.*e"
                                                         : "%.*f";
    const int n = std::snprintf(first, static_cast<size_t>(last - first), spec, precision, value);
    if (n < 0 || n >= last - first) return {last, errc::value_too_large};
    return {first + n, errc{}};
}
}  // namespace std
#endif
#endif
