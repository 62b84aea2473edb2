/*
 * Drives the scheduler through IDispatch alone, without a type library. Create finds the
 * registered class and takes its object; the entry methods then pack their values into an
 * Arguments, which frees them, and pass them to Call with a dispatch identifier. A failed call
 * raises no error: it comes out as id 0 or false, and Delete drops it. COM has to be initialized
 * on the thread before Create runs.
 */
#include "SchedulerWin32.h"

#include "../system/WideTextWin32.h"

#include <algorithm>
#include <vector>

namespace tessaly {
namespace {

// The numbers are the identifiers the scheduler's object answers to, so they can't be renumbered
// to close the gap at 4.
enum SchedulerMethod : DISPID {
    kDeleteEntry = 1,
    kCreateEntry = 2,
    kUpdateEntry = 3,
    kEntryExists = 5,
};

// A text argument; the caller clears it with VariantClear.
VARIANT Text(const std::wstring& text) {
    VARIANT value;
    ::VariantInit(&value);
    value.vt = VT_BSTR;
    // The VARIANT gets its own copy of the text, so the temporary strings passed in may go before
    // the call is made.
    value.bstrVal = ::SysAllocString(text.c_str());
    return value;
}

VARIANT Number(long number) {
    VARIANT value;
    ::VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

VARIANT Flag(bool flag) {
    VARIANT value;
    ::VariantInit(&value);
    value.vt = VT_BOOL;
    // Automation's true is -1, not 1, so the bool can't be stored as it is.
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

// Owns the arguments of one call.
class Arguments {
  public:
    explicit Arguments(std::vector<VARIANT> values) : values_(std::move(values)) {}
    // A copy would hold the same string pointers, and both destructors would free them.
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() {
        for (VARIANT& value : values_) {
            ::VariantClear(&value);
        }
    }
    VARIANT* Data() { return values_.data(); }
    UINT Count() const { return static_cast<UINT>(values_.size()); }

  private:
    std::vector<VARIANT> values_;
};

} // namespace

std::unique_ptr<CScheduler> CScheduler::Create() {
    CLSID schedulerClass{};
    if (FAILED(::CLSIDFromProgID(kSchedulerProgId, &schedulerClass))) {
        return nullptr;
    }
    IDispatch* object = nullptr;
    if (FAILED(::CoCreateInstance(schedulerClass, nullptr, CLSCTX_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    // The reference that CoCreateInstance handed out passes to the new CScheduler, which releases
    // it at its end.
    return std::make_unique<CScheduler>(object);
}

std::optional<VARIANT> CScheduler::Call(DISPID dispatchId, VARIANT* arguments, UINT count,
                                        VARTYPE resultType) {
    // Automation takes the arguments last first.
    std::vector<VARIANT> reversed(arguments, arguments + count);
    // The reversed elements are bitwise copies that share their strings with the caller's
    // arguments, so they must not be cleared here.
    std::reverse(reversed.begin(), reversed.end());
    DISPPARAMS parameters{reversed.data(), nullptr, count, 0};
    VARIANT result;
    ::VariantInit(&result);
    if (FAILED(object_->Invoke(dispatchId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                               &parameters, &result, nullptr, nullptr))) {
        return std::nullopt;
    }
    // The caller wants no result. The emptied VARIANT still counts as a value, which tells a call
    // that worked from one that failed.
    if (resultType == VT_EMPTY) {
        ::VariantClear(&result);
        return result;
    }
    VARIANT converted;
    ::VariantInit(&converted);
    // The object may answer in another type, say a 16-bit 5 where a 32-bit one is wanted; after
    // the conversion callers can read lVal or boolVal without looking at vt.
    const HRESULT changed = ::VariantChangeType(&converted, &result, 0, resultType);
    ::VariantClear(&result);
    if (FAILED(changed)) {
        return std::nullopt;
    }
    return converted;
}

long CScheduler::Create(const ScheduleEntry& entry) {
    Arguments values({Text(WideFromUtf8(entry.program)), Text(WideFromUtf8(entry.arguments)),
                      Flag(false), Text(WideFromAnsi(entry.description))});
    const auto id = Call(kCreateEntry, values.Data(), values.Count(), VT_I4);
    return id ? id->lVal : 0;
}

bool CScheduler::Update(long id, const ScheduleEntry& entry, bool interactive) {
    Arguments values({Text(WideFromUtf8(entry.program)), Text(WideFromUtf8(entry.arguments)),
                      Flag(false), Number(id), Text(WideFromAnsi(entry.description)),
                      Flag(interactive)});
    const auto done = Call(kUpdateEntry, values.Data(), values.Count(), VT_BOOL);
    return done && done->boolVal != VARIANT_FALSE;
}

void CScheduler::Delete(long id) {
    Arguments values({Number(id)});
    Call(kDeleteEntry, values.Data(), values.Count(), VT_EMPTY);
}

bool CScheduler::Exists(long id) {
    Arguments values({Number(id)});
    const auto exists = Call(kEntryExists, values.Data(), values.Count(), VT_BOOL);
    return exists && exists->boolVal != VARIANT_FALSE;
}

} // namespace tessaly
