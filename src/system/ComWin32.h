// Owned COM objects: interface pointers, BSTRs and VARIANTs that are released when they go out of
// scope.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <string>

namespace tessaly {

// An interface pointer that is released when it goes out of scope.
template <typename Interface> class ComPointer {
  public:
    ComPointer() = default;
    ~ComPointer() { Reset(); }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ComPointer(ComPointer&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
    ComPointer& operator=(ComPointer&& other) noexcept {
        if (this != &other) {
            Reset();
            pointer_ = other.pointer_;
            other.pointer_ = nullptr;
        }
        return *this;
    }

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Where a function that hands out an interface stores it; the old one is released first.
    Interface** Put() {
        Reset();
        return &pointer_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    void Reset() {
        if (pointer_ != nullptr) {
            pointer_->Release();
            pointer_ = nullptr;
        }
    }

  private:
    Interface* pointer_ = nullptr;
};

// A BSTR owned for as long as the object lives: one made from a text, or one that a call hands out
// through Put().
class OwnedBstr {
  public:
    OwnedBstr() = default;
    explicit OwnedBstr(const std::wstring& text) : text_(::SysAllocString(text.c_str())) {}
    ~OwnedBstr() { ::SysFreeString(text_); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    BSTR Get() const { return text_; }
    BSTR* Put() {
        ::SysFreeString(text_);
        text_ = nullptr;
        return &text_;
    }
    std::wstring Text() const { return text_ != nullptr ? std::wstring(text_) : std::wstring(); }

  private:
    BSTR text_ = nullptr;
};

// A VARIANT cleared when it goes out of scope; empty unless made from a text or a number.
class OwnedVariant {
  public:
    OwnedVariant() { ::VariantInit(&value_); }
    explicit OwnedVariant(const std::wstring& text) : OwnedVariant() {
        value_.vt = VT_BSTR;
        value_.bstrVal = ::SysAllocString(text.c_str());
    }
    explicit OwnedVariant(int number) : OwnedVariant() {
        value_.vt = VT_I4;
        value_.lVal = number;
    }
    ~OwnedVariant() { ::VariantClear(&value_); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    VARIANT* Get() { return &value_; }
    const VARIANT& Value() const { return value_; }

  private:
    VARIANT value_;
};

} // namespace tessaly
