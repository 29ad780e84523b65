// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Owners of what COM hands out, each given back on every path: interface pointers, strings, variants, exception
// records and kernel handles.
#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <string_view>
#include <utility>

namespace segmentor::cad::com {

// One reference to an interface.
template <class Interface> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~ComPtr() { reset(); }

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Where a call puts a new reference; what was held before is released first.
    Interface** out() {
        reset();
        return &pointer_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }

    // Gives up the reference without releasing it.
    Interface* detach() { return std::exchange(pointer_, nullptr); }

    void reset() {
        if (pointer_ != nullptr)
            std::exchange(pointer_, nullptr)->Release();
    }

private:
    Interface* pointer_ = nullptr;
};

// A string allocated by the automation library.
class Bstr {
public:
    explicit Bstr(std::wstring_view text) : text_(SysAllocStringLen(text.data(), UINT(text.size()))) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(text_); }

    BSTR get() const { return text_; }
    // Gives up the string to a new owner, such as a variant.
    BSTR detach() { return std::exchange(text_, nullptr); }

private:
    BSTR text_;
};

// A variant, cleared (and what it holds released) when it goes.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&value_); }

    VARIANT* get() { return &value_; }

private:
    VARIANT value_;
};

// The exception record that a server fills when it reports a failure of its own; its strings are freed with it.
class ExcepInfo {
public:
    ExcepInfo() = default;
    ExcepInfo(const ExcepInfo&) = delete;
    ExcepInfo& operator=(const ExcepInfo&) = delete;
    ~ExcepInfo() {
        SysFreeString(info_.bstrSource);
        SysFreeString(info_.bstrDescription);
        SysFreeString(info_.bstrHelpFile);
    }

    EXCEPINFO* get() { return &info_; }
    EXCEPINFO* operator->() { return &info_; }

private:
    EXCEPINFO info_{};
};

// A kernel object's handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_ != nullptr)
            CloseHandle(handle_);
    }

    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace segmentor::cad::com
