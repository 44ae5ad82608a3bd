#pragma once
// The coroutine library: standard in C++20, still under experimental/ in the C++ library of
// the browser toolchain. Routines use the std:: names either way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
