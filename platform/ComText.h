// COM's own text and variant types, and a security identifier, each freed by the
// function made for it when it goes.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/UniqueResource.h"

struct FreeBstr {
    void operator()(BSTR text) const { SysFreeString(text); }
};
// A BSTR: made from text of the process's code page, read back the same way.
class Bstr : public UniqueResource<NullHandleTraits<BSTR, FreeBstr>> {
public:
    Bstr() = default;
    explicit Bstr(std::string_view text) : UniqueResource(SysAllocString(ToWide(text).c_str())) {}
    // Takes over a BSTR the system handed out.
    explicit Bstr(BSTR owned) : UniqueResource(owned) {}
    std::string text() const
    {
        return valid() ? FromWide(std::wstring_view(get(), SysStringLen(get()))) : std::string();
    }
};

// A VARIANT, cleared when it goes.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&value_); }
    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

private:
    VARIANT value_;
};

struct FreeSidMemory {
    void operator()(PSID sid) const { FreeSid(sid); }
};
// A SID made by AllocateAndInitializeSid.
using UniqueSid = UniqueResource<NullHandleTraits<PSID, FreeSidMemory>>;
