// The texts setup shows for what Windows reports.
#pragma once

#include <windows.h>

#include <string>

namespace tessaly::setup {

// The system's text for an error code, UTF-8, without its line end; the code in figures when the
// system has no text for it.
std::string WindowsErrorText(DWORD code);

// The same for a COM result.
std::string ResultText(HRESULT result);

} // namespace tessaly::setup
