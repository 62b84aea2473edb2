/*
 * Writes the per-user registry values of the macro file type and saves shell links to disk.
 * RegisterMacroFileType passes each value through a compare-then-write step and tells the shell
 * once, after the loop. CreateMacroShortcut goes from the desktop folder to SaveShellLink, which
 * drives one COM link object through its setters and then its file interface, and turns the
 * returned outcome into message boxes. Paths and link texts travel as UTF-8 and become wide just
 * before the Windows calls. COM must already be started on the thread that makes a link.
 */
#include "ShellIntegrationWin32.h"

#include "../system/HandlesWin32.h"
#include "../system/InstanceWin32.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramPathsWin32.h"
#include "../system/WideTextWin32.h"

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tessaly {

namespace {

// Gives back the one reference a raw COM pointer came with. unique_ptr skips the deleter for null,
// so Release needs no check here.
struct ComReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface> using ComPointer = std::unique_ptr<Interface, ComReleaser>;

// The values are wide: they hold the program's path, which the ANSI code page may lack.
std::optional<std::wstring> StringValue(HKEY key, const std::wstring& name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // Without a buffer this call yields only the type and the size in bytes. A missing value and
    // one of another type, such as REG_EXPAND_SZ, both come back as nothing.
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // The size is in bytes and normally counts the stored zero: "ab" reports 6, which makes 3
    // characters here and 2 after the loop below.
    std::wstring data(size / sizeof(wchar_t), L'\0');
    if (size > 0 &&
        ::RegQueryValueExW(key, name.c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The second call sets size to what it really read, so a value that became shorter in between
    // is cut to its new length.
    data.resize(std::min<std::size_t>(size / sizeof(wchar_t), data.size()));
    // The stored terminating zero is no part of the text.
    while (!data.empty() && data.back() == L'\0') {
        data.pop_back();
    }
    return data;
}

// Whether the value was written because it differed.
bool UpdateStringValue(const std::string& keyPath, const FileTypeValue& value) {
    HKEY opened = nullptr;
    // Creates the key or opens the one that is there, so a first start and later ones take the
    // same path. Query access serves the comparison, set access the write.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, WideFromUtf8(keyPath).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                          &opened, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const UniqueRegistryKey key(opened);
    const std::wstring name = WideFromUtf8(value.valueName);
    const std::wstring data = WideFromUtf8(value.data);
    // An empty optional equals no string, so a missing value is written even when the wanted data
    // is empty.
    if (StringValue(key.get(), name) == data) {
        return false;
    }
    // The length is in bytes and includes the terminating zero: "abc" is stored as 8 bytes.
    return ::RegSetValueExW(
               key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
               static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would make a missing
    // path look like a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ResultText(HRESULT result) {
    // Results that wrap a Windows error carry their text under the plain error number.
    const DWORD code = HRESULT_FACILITY(result) == FACILITY_WIN32
                           ? static_cast<DWORD>(HRESULT_CODE(result))
                           : static_cast<DWORD>(result);
    const std::string text = SystemErrorText(code);
    if (!text.empty()) {
        return text;
    }
    char number[32] = {};
    ::wsprintfA(number, "Error 0x%08lX", static_cast<unsigned long>(result));
    return number;
}

bool SaveLinkFile(IShellLinkW& shellLink, const ShellLinkProperties& link) {
    // A colon would put the link into a hidden stream of another file, a separator into another
    // folder: such a name is refused instead.
    if (!IsPlainFileName(link.name)) {
        return false;
    }
    IPersistFile* rawFile = nullptr;
    if (FAILED(shellLink.QueryInterface(IID_PPV_ARGS(&rawFile)))) {
        return false;
    }
    // Takes over the reference QueryInterface added; the link object itself stays with the caller.
    const ComPointer<IPersistFile> file(rawFile);
    const std::wstring fileName = WideFromUtf8(LinkFileName(link));
    return !fileName.empty() && SUCCEEDED(file->Save(fileName.c_str(), TRUE));
}

} // namespace

bool RegisterMacroFileType(const std::string& programPath, std::string_view classesKeyPath) {
    if (programPath.empty()) {
        return false;
    }
    bool changed = false;
    for (const FileTypeValue& value : MacroFileTypeValues(programPath)) {
        const std::string keyPath = std::string(classesKeyPath) + "\\" + value.keyPath;
        // The write stands left of the || so that it runs for each value. The other way round, the
        // first change would skip all later ones.
        changed = UpdateStringValue(keyPath, value) || changed;
    }
    if (changed) {
        ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    }
    return changed;
}

std::string DesktopFolder() {
    wchar_t shellPath[MAX_PATH] = {};
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT,
                                     shellPath)) &&
        IsFolder(shellPath)) {
        return Utf8FromWide(shellPath);
    }
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    // On failure the length is 0, and for a buffer too small it is the size needed, so MAX_PATH or
    // more means there is no usable text. Both cases leave just "\Desktop".
    return Utf8FromWide(std::wstring_view(windows, length < MAX_PATH ? length : 0)) + "\\Desktop";
}

std::string LinkCreationErrorText(HRESULT result) {
    if (result == CLASS_E_NOAGGREGATION) {
        return std::string(kNoAggregationText);
    }
    if (result == REGDB_E_CLASSNOTREG) {
        return std::string(kClassNotRegisteredText);
    }
    return ResultText(result);
}

ShellLinkOutcome SaveShellLink(const ShellLinkProperties& link) {
    ShellLinkOutcome outcome;
    IShellLinkW* rawLink = nullptr;
    const HRESULT created = ::CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER,
                                               IID_PPV_ARGS(&rawLink));
    // createError alone marks this case: failures stays empty and saved false.
    if (FAILED(created)) {
        outcome.createError = LinkCreationErrorText(created);
        return outcome;
    }
    const ComPointer<IShellLinkW> shellLink(rawLink);
    // A failed setter is noted but does not stop the rest, so a link can be saved and still carry
    // failures, for instance when only SetDescription was refused.
    if (FAILED(shellLink->SetPath(WideFromUtf8(link.target).c_str()))) {
        outcome.failures.emplace_back(kSetPathFailedText);
    }
    if (FAILED(shellLink->SetArguments(WideFromUtf8(link.arguments).c_str()))) {
        outcome.failures.emplace_back(kSetArgumentsFailedText);
    }
    if (FAILED(shellLink->SetDescription(WideFromUtf8(link.description).c_str()))) {
        outcome.failures.emplace_back(kSetDescriptionFailedText);
    }
    outcome.saved = SaveLinkFile(*shellLink, link);
    if (!outcome.saved) {
        outcome.failures.emplace_back(kSaveFailedText);
    }
    return outcome;
}

bool CreateMacroShortcut(HWND owner, const ShortcutSpec& spec) {
    const ShellLinkOutcome outcome =
        SaveShellLink(MacroShortcut(DesktopFolder(), ProgramPath(), spec));
    if (!outcome.createError.empty()) {
        ErrorBox(owner, outcome.createError);
        return false;
    }
    // One box for each failed step. The result follows the save alone, so it can be true after a
    // box was shown.
    for (const std::string& failure : outcome.failures) {
        ProgramMessageBox(owner, failure, MB_OK | MB_ICONERROR);
    }
    return outcome.saved;
}

} // namespace tessaly
