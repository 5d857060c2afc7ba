#pragma once
// The C++20 coroutine library wherever the standard library keeps it: <coroutine>, or
// <experimental/coroutine> in a library that has not moved it there yet (the browser build's).
// The routines name these, never std:: directly, and work the same on both.
#if __has_include(<coroutine>)
#include <coroutine>
namespace kk::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace kk::co
#else
#include <experimental/coroutine>
namespace kk::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace kk::co
#endif
