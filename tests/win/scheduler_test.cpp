// The scheduler's four calls against a stand-in automation object that records them.
#include "mainwnd/SchedulerWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

struct RecordedCall {
    DISPID id;
    WORD flags;
    std::vector<std::string> arguments; // in their natural order, each as "type:value"
};

std::string Describe(const VARIANT& value) {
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

VARIANT Answer(VARTYPE type, long value) {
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

TEST(Scheduler, CallsEachMethodByItsIdWithItsArgumentsInOrder) {
    FakeScheduler fake;
    {
        CScheduler scheduler(&fake);
        fake.AddRef();

        fake.answer = Answer(VT_I4, 42);
        EXPECT_EQ(scheduler.CreateEntry(R"(C:\Tessaly\tessaly.exe)", R"( -r"Ctrl + F5" "m.tsy")",
                                        "Morning mail"),
                  42);
        fake.answer = Answer(VT_BOOL, 1);
        EXPECT_TRUE(scheduler.UpdateEntry("p.exe", "args", 42, "New text", true));
        EXPECT_TRUE(scheduler.EntryExists(42));
        fake.answer = Answer(VT_BOOL, 0);
        EXPECT_FALSE(scheduler.EntryExists(7));
        scheduler.DeleteEntry(42);
    }
    ASSERT_EQ(fake.calls.size(), 5u);
    EXPECT_EQ(fake.calls[0].id, 2);
    EXPECT_EQ(fake.calls[0].arguments,
              (std::vector<std::string>{R"(text:C:\Tessaly\tessaly.exe)",
                                        R"(text: -r"Ctrl + F5" "m.tsy")", "flag:false",
                                        "text:Morning mail"}));
    EXPECT_EQ(fake.calls[1].id, 3);
    EXPECT_EQ(fake.calls[1].arguments,
              (std::vector<std::string>{"text:p.exe", "text:args", "flag:false", "number:42",
                                        "text:New text", "flag:true"}));
    EXPECT_EQ(fake.calls[2].id, 5);
    EXPECT_EQ(fake.calls[2].arguments, (std::vector<std::string>{"number:42"}));
    EXPECT_EQ(fake.calls[4].id, 1);
    EXPECT_EQ(fake.calls[4].arguments, (std::vector<std::string>{"number:42"}));
    for (const RecordedCall& call : fake.calls) {
        EXPECT_EQ(call.flags, DISPATCH_METHOD);
    }
    // The scheduler gave back the reference it held.
    EXPECT_EQ(fake.references, 1u);
}

TEST(Scheduler, AnswersOfAnotherTypeAreConvertedAndNonsenseCountsAsNothing) {
    FakeScheduler fake;
    fake.AddRef();
    CScheduler scheduler(&fake);
    fake.answer = Answer(VT_I2, 0);
    fake.answer.iVal = 9;
    EXPECT_EQ(scheduler.CreateEntry("p", "a", "d"), 9);
    fake.answer = Answer(VT_I4, 1);
    EXPECT_TRUE(scheduler.EntryExists(9));
    ::VariantInit(&fake.answer);
    fake.answer.vt = VT_DISPATCH;
    fake.answer.pdispVal = nullptr;
    EXPECT_EQ(scheduler.CreateEntry("p", "a", "d"), 0);
    EXPECT_FALSE(scheduler.EntryExists(9));
}

} // namespace
} // namespace tessaly
