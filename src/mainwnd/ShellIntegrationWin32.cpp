#include "ShellIntegrationWin32.h"

#include "../system/HandlesWin32.h"
#include "../system/InstanceWin32.h"
#include "../system/MessageBoxWin32.h"
#include "../system/ProgramPathsWin32.h"

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tessaly {

namespace {

struct ComReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface> using ComPointer = std::unique_ptr<Interface, ComReleaser>;

std::optional<std::string> StringValue(HKEY key, const std::string& name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    std::string data(size, '\0');
    if (size > 0 &&
        ::RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    data.resize(std::min<std::size_t>(size, data.size()));
    // The stored terminating zero is no part of the text.
    while (!data.empty() && data.back() == '\0') {
        data.pop_back();
    }
    return data;
}

// Whether the value was written because it differed.
bool UpdateStringValue(const std::string& keyPath, const FileTypeValue& value) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &opened,
                          nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const UniqueRegistryKey key(opened);
    if (StringValue(key.get(), value.valueName) == value.data) {
        return false;
    }
    return ::RegSetValueExA(key.get(), value.valueName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.data.c_str()),
                            static_cast<DWORD>(value.data.size() + 1)) == ERROR_SUCCESS;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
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

std::wstring WideFileName(const std::string& name) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

bool SaveLinkFile(IShellLinkA& shellLink, const ShellLinkProperties& link) {
    // A colon would put the link into a hidden stream of another file, a separator into another
    // folder: such a name is refused instead.
    if (!IsPlainFileName(link.name)) {
        return false;
    }
    IPersistFile* rawFile = nullptr;
    if (FAILED(shellLink.QueryInterface(IID_PPV_ARGS(&rawFile)))) {
        return false;
    }
    const ComPointer<IPersistFile> file(rawFile);
    const std::wstring fileName = WideFileName(LinkFileName(link));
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
        changed = UpdateStringValue(keyPath, value) || changed;
    }
    if (changed) {
        ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    }
    return changed;
}

std::string DesktopFolder() {
    char shellPath[MAX_PATH] = {};
    if (SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT,
                                     shellPath)) &&
        IsFolder(shellPath)) {
        return shellPath;
    }
    char windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows, length < MAX_PATH ? length : 0) + "\\Desktop";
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
    IShellLinkA* rawLink = nullptr;
    const HRESULT created = ::CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER,
                                               IID_PPV_ARGS(&rawLink));
    if (FAILED(created)) {
        outcome.createError = LinkCreationErrorText(created);
        return outcome;
    }
    const ComPointer<IShellLinkA> shellLink(rawLink);
    if (FAILED(shellLink->SetPath(link.target.c_str()))) {
        outcome.failures.emplace_back(kSetPathFailedText);
    }
    if (FAILED(shellLink->SetArguments(link.arguments.c_str()))) {
        outcome.failures.emplace_back(kSetArgumentsFailedText);
    }
    if (FAILED(shellLink->SetDescription(link.description.c_str()))) {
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
    for (const std::string& failure : outcome.failures) {
        ProgramMessageBox(owner, failure, MB_OK | MB_ICONERROR);
    }
    return outcome.saved;
}

} // namespace tessaly
