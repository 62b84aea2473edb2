// A stand-in for the sibling scheduler's automation object: it records the calls it gets, and
// can be registered under the scheduler's ProgID so that the program finds it as it finds the
// real one.
#pragma once

#include "mainwnd/SchedulerWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::test {

struct RecordedCall {
    DISPID id;
    WORD flags;
    std::vector<std::string> arguments; // in their natural order, each as "type:value"
};

inline std::string Describe(const VARIANT& value) {
    switch (value.vt) {
    case VT_BSTR: {
        const int length =
            ::WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(length), '\0');
        ::WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, text.data(), length, nullptr, nullptr);
        text.resize(text.size() - 1);
        return "text:" + text;
    }
    case VT_I4:
        return "number:" + std::to_string(value.lVal);
    case VT_BOOL:
        return std::string("flag:") + (value.boolVal != VARIANT_FALSE ? "true" : "false");
    default:
        return "other:" + std::to_string(value.vt);
    }
}

// Answers every call with `answer` and keeps what it was asked.
class FakeScheduler final : public IDispatch {
  public:
    std::vector<RecordedCall> calls;
    VARIANT answer{};
    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
        RecordedCall call{id, flags, {}};
        for (UINT i = parameters->cArgs; i > 0; --i) {
            call.arguments.push_back(Describe(parameters->rgvarg[i - 1]));
        }
        calls.push_back(call);
        if (result != nullptr) {
            *result = answer;
        }
        return S_OK;
    }
};

inline VARIANT Answer(VARTYPE type, long value) {
    VARIANT answer;
    ::VariantInit(&answer);
    answer.vt = type;
    if (type == VT_BOOL) {
        answer.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        answer.lVal = value;
    }
    return answer;
}

// The class object that hands out the stand-in.
class SchedulerFactory final : public IClassFactory {
  public:
    explicit SchedulerFactory(FakeScheduler& scheduler) : scheduler_(scheduler) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID id, void** object) override {
        return scheduler_.QueryInterface(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  private:
    FakeScheduler& scheduler_;
};

// While it lives, creating the scheduler by its ProgID gives `scheduler`. COM must be initialised
// on the thread.
class RegisteredScheduler {
  public:
    explicit RegisteredScheduler(FakeScheduler& scheduler) : factory_(scheduler) {
        // Any class id of our own will do; the ProgID is what the program asks for.
        const CLSID fakeClass = {
            0x5e1f0c2a, 0x7b3d, 0x4c1e, {0x9a, 0x51, 0x1d, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f}};
        wchar_t classText[64] = {};
        ::StringFromGUID2(fakeClass, classText, 64);
        const std::wstring key = std::wstring(kSchedulerProgId) + L"\\CLSID";
        registered_ =
            ::RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, classText,
                              static_cast<DWORD>((wcslen(classText) + 1) * sizeof(wchar_t))) ==
                ERROR_SUCCESS &&
            SUCCEEDED(::CoRegisterClassObject(fakeClass, &factory_,
                                              CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                              REGCLS_MULTIPLEUSE, &cookie_));
    }
    RegisteredScheduler(const RegisteredScheduler&) = delete;
    RegisteredScheduler& operator=(const RegisteredScheduler&) = delete;
    ~RegisteredScheduler() {
        if (cookie_ != 0) {
            ::CoRevokeClassObject(cookie_);
        }
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kSchedulerProgId);
    }

    bool Registered() const { return registered_; }

  private:
    SchedulerFactory factory_;
    DWORD cookie_ = 0;
    bool registered_ = false;
};

} // namespace tessaly::test
