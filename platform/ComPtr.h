// COM on the calling thread for a scope, and an interface pointer that
// releases itself.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

// A thread with windows joins a single-threaded apartment; one without may take
// the multithreaded apartment, which needs no hidden window of its own (under
// wine that window is what brings up the graphics driver in a headless run).
enum class ComThreading { SingleThreaded, Multithreaded };

// Joins the thread to an apartment while it lives. A thread that already is in
// an apartment stays in it; only a successful join is undone.
class [[nodiscard]] ComApartment {
public:
    explicit ComApartment(ComThreading threading = ComThreading::SingleThreaded)
        : result_(CoInitializeEx(nullptr, threading == ComThreading::Multithreaded
                                              ? COINIT_MULTITHREADED
                                              : COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

private:
    HRESULT result_;
};

// The apartment of a worker thread, which shows no window: the shell's link
// object and WMI work from either kind.
class [[nodiscard]] WorkerComApartment : public ComApartment {
public:
    WorkerComApartment() : ComApartment(ComThreading::Multithreaded) {}
};

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // For functions that hand out an interface: releases the old one first.
    void** put()
    {
        reset();
        return reinterpret_cast<void**>(&pointer_);
    }

    void reset()
    {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    T* pointer_ = nullptr;
};
