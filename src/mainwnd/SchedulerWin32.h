// The sibling scheduler, an outside program driven through its automation object. Its four
// methods are called by their dispatch identifiers.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include "ScheduleBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace tessaly {

inline constexpr wchar_t kSchedulerProgId[] = L"Quorvel.Application";

class CScheduler final : public ScheduleBackend {
  public:
    // Takes over one reference of `object`.
    explicit CScheduler(IDispatch* object) : object_(object) {}

    // The scheduler's object, or nothing when the scheduler is not installed.
    static std::unique_ptr<CScheduler> Create();

    // The scheduler asks the user itself when an entry runs, on creating one and on an
    // interactive update.
    long Create(const ScheduleEntry& entry) override;
    bool Update(long id, const ScheduleEntry& entry, bool interactive) override;
    void Delete(long id) override;
    bool Exists(long id) override;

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
