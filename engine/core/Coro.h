#pragma once
// The one place that includes the coroutine header: libstdc++ ships
// <coroutine>, the web toolchain's libc++ 13 only <experimental/coroutine>.
#include <version> // defines _LIBCPP_VERSION before the test below
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace coro = std::experimental;
#else
#include <coroutine>
namespace coro = std;
#endif
