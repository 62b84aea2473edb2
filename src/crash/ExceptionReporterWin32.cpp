#include "ExceptionReporterWin32.h"

#include <algorithm>
#include <vector>

namespace tessaly {
namespace {

constexpr char kCaption[] = "An Exception Has Occured";

struct Registration {
    CExceptionReporter* reporter;
    HANDLE process;
};

// Process-wide by nature: the platform calls the filter as a plain function with no context of
// ours, so the filter finds its reporter here.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> registrations = [] {
        std::vector<Registration> list;
        list.reserve(10);
        return list;
    }();
    return registrations;
}

HANDLE CurrentProcess() {
    return ::GetCurrentProcess();
}

CExceptionReporter* RegisteredReporter() {
    for (const auto& registration : Registrations()) {
        if (registration.process == CurrentProcess()) {
            return registration.reporter;
        }
    }
    return nullptr;
}

ExceptionRecordInfo ToRecordInfo(const EXCEPTION_RECORD& record) {
    // The nested record stays unset: the filter walks the platform's own chain one record at a
    // time, and a report looks only at its record.
    ExceptionRecordInfo info;
    info.code = record.ExceptionCode;
    info.flags = record.ExceptionFlags;
    info.address = reinterpret_cast<uintptr_t>(record.ExceptionAddress);
    info.numberParameters = record.NumberParameters;
    for (size_t i = 0; i < info.parameters.size() && i < record.NumberParameters; ++i) {
        info.parameters[i] = record.ExceptionInformation[i];
    }
    return info;
}

// Test mode: appends the report to the file the environment names. Gives false when not asked to.
bool AppendToReportFile(const std::string& text) {
    char path[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableA(kCrashReportFileVariable, path, sizeof path);
    if (length == 0 || length >= sizeof path) {
        return false;
    }
    const HANDLE file = ::CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Still test mode: a box here would wait for a click that never comes.
        return true;
    }
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::WriteFile(file, "\r\n", 2, &written, nullptr);
    ::CloseHandle(file);
    return true;
}

} // namespace

CExceptionReporter::CExceptionReporter() {
    auto& registrations = Registrations();
    const HANDLE process = CurrentProcess();
    std::erase_if(registrations, [process](const Registration& r) { return r.process == process; });
    registrations.push_back({this, process});
    ::SetUnhandledExceptionFilter(&CExceptionReporter::Filter);
}

CExceptionReporter::~CExceptionReporter() {
    // Only its own registration: a reporter that replaced this one stays in charge.
    std::erase_if(Registrations(), [this](const Registration& r) {
        return r.reporter == this && r.process == CurrentProcess();
    });
}

void CExceptionReporter::ReportUnknown(const ExceptionRecordInfo& record) {
    Show(FormatUnknownExceptionReport(record.code));
}

void CExceptionReporter::Show(const std::string& text) {
    if (AppendToReportFile(text)) {
        return;
    }
    ::MessageBoxA(nullptr, text.c_str(), kCaption, MB_ICONERROR | MB_OK | MB_SYSTEMMODAL);
}

int CExceptionReporter::Report(const ExceptionRecordInfo& record) {
    if (ExceptionDescription(record.code).empty()) {
        ReportUnknown(record);
    } else {
        Show(FormatExceptionReport(record));
    }
    return ExceptionReportResult(record);
}

LONG WINAPI CExceptionReporter::Filter(EXCEPTION_POINTERS* pointers) {
    CExceptionReporter* reporter = RegisteredReporter();
    if (reporter == nullptr || pointers == nullptr) {
        return kExceptionContinueSearch;
    }
    return ReportExceptionChain(
        pointers->ExceptionRecord,
        [](const EXCEPTION_RECORD& record) { return record.ExceptionRecord; },
        [reporter](const EXCEPTION_RECORD& record) {
            return reporter->Report(ToRecordInfo(record));
        });
}

} // namespace tessaly
