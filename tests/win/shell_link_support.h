// Reading a shell link back as the shell does, for the tests of the links the program writes.
#pragma once

#include <windows.h>

#include <objidl.h>
#include <shobjidl.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tessaly {

struct LinkReadBack {
    std::string target;
    std::string arguments;
    std::string description;
};

// Loads a link file through the shell's link object, as the shell does when it is opened.
inline std::optional<LinkReadBack> ReadLink(const std::filesystem::path& file) {
    IShellLinkA* rawLink = nullptr;
    if (FAILED(::CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&rawLink)))) {
        return std::nullopt;
    }
    std::optional<LinkReadBack> read;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(rawLink->QueryInterface(IID_PPV_ARGS(&persist)))) {
        if (SUCCEEDED(persist->Load(file.wstring().c_str(), STGM_READ))) {
            char target[MAX_PATH] = {};
            char arguments[1024] = {};
            char description[1024] = {};
            if (SUCCEEDED(rawLink->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
                SUCCEEDED(rawLink->GetArguments(arguments, sizeof arguments)) &&
                SUCCEEDED(rawLink->GetDescription(description, sizeof description))) {
                read = LinkReadBack{target, arguments, description};
            }
        }
        persist->Release();
    }
    rawLink->Release();
    return read;
}

} // namespace tessaly
