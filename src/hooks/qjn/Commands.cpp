/*
 * Carries out one playback command per call: a switch on the message kind picks a helper, which
 * splits the payload into fields and makes the Windows calls. Nothing is kept between calls. A
 * Windows call that fails is passed over in silence; false comes only from the caller's wait
 * function, which a delay and a launch consult, and means that playback was stopped.
 */
#include "Commands.h"

#include "Input.h"
#include "hooks/WindowSearchWin32.h"
#include "language/CommandFields.h"
#include "language/EventRecord.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <string>

namespace tessaly::qjn {

namespace {

void Launch(const ActivateFields& fields) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_CONNECTNETDRV;
    info.lpVerb = "open";
    info.lpFile = fields.program.c_str();
    info.lpParameters = fields.parameters.empty() ? nullptr : fields.parameters.c_str();
    info.lpDirectory = fields.folder.empty() ? nullptr : fields.folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    // Success does not promise a process handle: a document may be handed to a program already
    // running. A handle that does come belongs to us and must be closed.
    if (::ShellExecuteExA(&info) && info.hProcess != nullptr) {
        ::CloseHandle(info.hProcess);
    }
}

uint32_t Milliseconds(int32_t seconds) {
    // Tested before the cast, since a negative count turned unsigned would become a wait of weeks.
    return seconds <= 0 ? 0 : static_cast<uint32_t>(seconds) * 1000;
}

bool Activate(std::string_view payload, const Wait& wait) {
    const ActivateFields fields = ReadActivateFields(payload);
    if (fields.mode == 'A') {
        ActivateWindowByTitlePart(fields.title);
        return true;
    }
    if (fields.mode != 'X' && fields.mode != 'L') {
        return true;
    }
    Launch(fields);
    if (!wait(Milliseconds(fields.delaySeconds))) {
        return false;
    }
    // The window is looked up only after the delay, which gives the launched program time to open
    // it. A stop during the delay leaves the foreground as it is.
    ActivateWindowByTitlePart(fields.title);
    return true;
}

void Sound(std::string_view payload) {
    const SoundFields fields = ReadSoundFields(payload);
    if (fields.beep) {
        ::MessageBeep(MB_OK);
        return;
    }
    if (!fields.file.empty()) {
        ::PlaySoundA(fields.file.c_str(), nullptr,
                     SND_FILENAME | SND_NODEFAULT | (fields.waitForEnd ? SND_SYNC : SND_ASYNC));
    }
}

// The function takes and returns nothing. The library stays loaded, since the function may have
// left a window or a thread of its own running.
void CallDll(std::string_view payload) {
    const CallDllFields fields = ReadCallDllFields(payload);
    HMODULE module = ::LoadLibraryA(fields.library.c_str());
    if (module == nullptr) {
        return;
    }
    using Entry = void (*)();
    // The step through void* avoids compiler warnings about casting between unrelated function
    // types.
    auto entry = reinterpret_cast<Entry>(
        reinterpret_cast<void*>(::GetProcAddress(module, fields.function.c_str())));
    if (entry != nullptr) {
        entry();
    }
}

// A new name without a folder of its own stays in the source's folder.
std::string RenameTarget(std::string_view source, std::string_view newName) {
    if (newName.find_first_of("\\/:") != std::string_view::npos) {
        return std::string(newName);
    }
    // The separator stays with the folder: "C:\a\old.txt" and "new.txt" give "C:\a\new.txt". A
    // colon counts too, so "C:old.txt" gives "C:new.txt".
    const size_t slash = source.find_last_of("\\/:");
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : source.substr(0, slash + 1);
    return std::string(folder) + std::string(newName);
}

void FileIo(std::string_view payload) {
    const FileIoFields fields = ReadFileIoFields(payload);
    // Copy replaces an existing target, while Rename fails when the target exists. Any other
    // operation does nothing.
    if (fields.operation == "Copy") {
        ::CopyFileA(fields.source.c_str(), fields.target.c_str(), FALSE);
    } else if (fields.operation == "Rename") {
        ::MoveFileA(fields.source.c_str(), RenameTarget(fields.source, fields.target).c_str());
    } else if (fields.operation == "Delete") {
        ::DeleteFileA(fields.source.c_str());
    }
}

} // namespace

bool PerformCommand(uint32_t message, int32_t paramL, int32_t paramH, std::string_view payload,
                    const Wait& wait) {
    switch (message) {
    case kCmdDelay:
        // A zero or negative delay still calls the wait function, so its answer decides here too.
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
