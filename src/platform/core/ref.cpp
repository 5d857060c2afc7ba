/*
 * Reports a failed Ref dereference: deadRef builds a message from the type and the assigned flag,
 * passes it to the current handler, then throws. The handler sits in an atomic, so it can be
 * swapped while another thread reports.
 */
#include "platform/core/ref.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace kk {
namespace {

void defaultDeadRefHandler(std::string_view message) {
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
#ifndef NDEBUG
    std::abort();
#endif
}

std::atomic<DeadRefHandler> handler{&defaultDeadRefHandler};

std::string readableName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // Given no buffer, the demangler allocates the result with malloc, hence the free after
    // copying.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && name) {
        std::string out(name);
        std::free(name);
        return out;
    }
#endif
    return type.name();
}

}  // namespace

DeadRefHandler setDeadRefHandler(DeadRefHandler h) {
    // Null is replaced here, so deadRef can call the handler unchecked.
    return handler.exchange(h ? h : &defaultDeadRefHandler);
}

namespace detail {

void deadRef(const std::type_info& type, bool assigned) {
    const std::string message = std::string("dereference of ") +
                                (assigned ? "a dead" : "an empty") + " Ref<" + readableName(type) +
                                ">";
    handler.load()(message);
    throw DeadRefError(message);
}

}  // namespace detail
}  // namespace kk
