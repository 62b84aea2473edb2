// COM for setup: the apartment of the user-interface thread; owned interface pointers are the
// platform's (system/ComWin32.h).
#pragma once

#include <windows.h>

#include <objbase.h>

#include "system/ComWin32.h"

namespace tessaly::setup {

// The single-threaded apartment that the shell's objects need, entered for as long as the
// object lives; a thread that already had one keeps it.
class ComApartment {
  public:
    ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) {
            ::CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // True when COM may be used on this thread (also when another apartment was there first).
    bool Entered() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT Result() const { return result_; }

  private:
    HRESULT result_;
};

} // namespace tessaly::setup
