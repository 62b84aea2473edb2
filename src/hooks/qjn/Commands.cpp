#include "Commands.h"

#include "Input.h"
#include "hooks/WindowSearchWin32.h"
#include "language/Decimal.h"
#include "language/EventRecord.h"
#include "language/Fields.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <string>

namespace tessaly::qjn {

namespace {

void Launch(std::string_view program, std::string_view parameters, std::string_view folder) {
    const std::string file(program);
    const std::string arguments(parameters);
    const std::string directory(folder);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_CONNECTNETDRV;
    info.lpVerb = "open";
    info.lpFile = file.c_str();
    info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExA(&info) && info.hProcess != nullptr) {
        ::CloseHandle(info.hProcess);
    }
}

uint32_t Seconds(std::string_view text) {
    const int32_t seconds = ReadDecimal(text);
    return seconds <= 0 ? 0 : static_cast<uint32_t>(seconds) * 1000;
}

// "A(title)", "X(title)(program)(parameters)(folder)(delay)",
// "L(program)(parameters)(folder)(delay)".
bool Activate(std::string_view payload, const Wait& wait) {
    if (payload.empty()) {
        return true;
    }
    const char form = payload.front();
    std::string_view rest = payload.substr(1);
    if (form == 'A') {
        ActivateWindowByTitlePart(NextField(rest));
        return true;
    }
    const std::string_view title = form == 'X' ? NextField(rest) : std::string_view();
    if (form != 'X' && form != 'L') {
        return true;
    }
    const std::string_view program = NextField(rest);
    const std::string_view parameters = NextField(rest);
    const std::string_view folder = NextField(rest);
    const uint32_t delay = Seconds(NextField(rest));
    Launch(program, parameters, folder);
    if (!wait(delay)) {
        return false;
    }
    ActivateWindowByTitlePart(title);
    return true;
}

// "Beep", "(file)" started, "W(file)" played to its end.
void Sound(std::string_view payload) {
    if (payload == "Beep") {
        ::MessageBeep(MB_OK);
        return;
    }
    const bool waitForEnd = !payload.empty() && payload.front() == 'W';
    std::string_view rest = waitForEnd ? payload.substr(1) : payload;
    const std::string file(NextField(rest));
    if (!file.empty()) {
        ::PlaySoundA(file.c_str(), nullptr,
                     SND_FILENAME | SND_NODEFAULT | (waitForEnd ? SND_SYNC : SND_ASYNC));
    }
}

// "(library)(function)": the function takes and returns nothing. The library stays loaded, since
// the function may have left a window or a thread of its own running.
void CallDll(std::string_view payload) {
    std::string_view rest = payload;
    const std::string library(NextField(rest));
    const std::string function(NextField(rest));
    HMODULE module = ::LoadLibraryA(library.c_str());
    if (module == nullptr) {
        return;
    }
    using Entry = void (*)();
    auto entry = reinterpret_cast<Entry>(
        reinterpret_cast<void*>(::GetProcAddress(module, function.c_str())));
    if (entry != nullptr) {
        entry();
    }
}

// A new name without a folder of its own stays in the source's folder.
std::string RenameTarget(std::string_view source, std::string_view newName) {
    if (newName.find_first_of("\\/:") != std::string_view::npos) {
        return std::string(newName);
    }
    const size_t slash = source.find_last_of("\\/:");
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : source.substr(0, slash + 1);
    return std::string(folder) + std::string(newName);
}

// "(Copy)(source)(destination)", "(Rename)(source)(new name)", "(Delete)(file)".
void FileIo(std::string_view payload) {
    std::string_view rest = payload;
    const std::string_view operation = NextField(rest);
    const std::string source(NextField(rest));
    const std::string_view second = NextField(rest);
    if (operation == "Copy") {
        ::CopyFileA(source.c_str(), std::string(second).c_str(), FALSE);
    } else if (operation == "Rename") {
        ::MoveFileA(source.c_str(), RenameTarget(source, second).c_str());
    } else if (operation == "Delete") {
        ::DeleteFileA(source.c_str());
    }
}

} // namespace

bool PerformCommand(uint32_t message, int32_t paramL, int32_t paramH, std::string_view payload,
                    const Wait& wait) {
    switch (message) {
    case kCmdDelay:
        return wait(paramL > 0 ? static_cast<uint32_t>(paramL) : 0);
    case kCmdSound:
        Sound(payload);
        return true;
    case kCmdActivate:
        return Activate(payload, wait);
    case kCmdCallDll:
        CallDll(payload);
        return true;
    case kCmdFileIo:
        FileIo(payload);
        return true;
    case kCmdMouseClick:
        SendMarked(ClickInputs(paramH));
        return true;
    default:
        return true;
    }
}

} // namespace tessaly::qjn
