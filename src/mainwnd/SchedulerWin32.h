// The sibling scheduler, an outside program driven through its automation object. Its four
// methods are called by their dispatch identifiers.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace tessaly {

inline constexpr wchar_t kSchedulerProgId[] = L"Quorvel.Application";

class CScheduler {
  public:
    // Takes over one reference of `object`.
    explicit CScheduler(IDispatch* object) : object_(object) {}

    // The scheduler's object, or nothing when the scheduler is not installed.
    static std::unique_ptr<CScheduler> Create();

    // The program and its arguments are UTF-8, as the program's paths; the description is the
    // macro's, in the ANSI code page. The entry's id, 0 when none was made.
    long CreateEntry(const std::string& program, const std::string& arguments,
                     const std::string& description);
    bool UpdateEntry(const std::string& program, const std::string& arguments, long id,
                     const std::string& description, bool interactive);
    void DeleteEntry(long id);
    bool EntryExists(long id);

  private:
    struct Releaser {
        void operator()(IDispatch* object) const { object->Release(); }
    };
    // Calls method `dispatchId` with the arguments in their natural order; the result converted
    // to `resultType`, nothing when the call or the conversion fails.
    std::optional<VARIANT> Call(DISPID dispatchId, VARIANT* arguments, UINT count,
                                VARTYPE resultType);

    std::unique_ptr<IDispatch, Releaser> object_;
};

} // namespace tessaly
