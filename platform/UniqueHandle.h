// Kernel handles that close themselves. Both NULL and INVALID_HANDLE_VALUE count
// as empty, because the API uses either for "no handle" depending on the call.
// Search handles close with FindClose, everything else with CloseHandle.
#pragma once

#include <windows.h>

#include "platform/UniqueResource.h"

// Both empty values count as empty.
template <typename Closer>
struct KernelHandleTraits {
    using Handle = HANDLE;
    static constexpr Handle empty() { return nullptr; }
    static bool valid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static bool free(Handle handle) { return Closer{}(handle); }
};

struct CloseKernelHandle {
    bool operator()(HANDLE handle) const { return CloseHandle(handle) != FALSE; }
};
struct CloseFindHandle {
    bool operator()(HANDLE handle) const { return FindClose(handle) != FALSE; }
};

using UniqueHandle = UniqueResource<KernelHandleTraits<CloseKernelHandle>>;
using UniqueFindHandle = UniqueResource<KernelHandleTraits<CloseFindHandle>>;
