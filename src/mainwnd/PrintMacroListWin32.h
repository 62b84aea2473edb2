// File > Print: the macro list as a plain table on the printer, in the printer's default font.
#pragma once

#include "store/MacroCollection.h"

#include <windows.h>

#include <string>

namespace tessaly {

// The document and its pages: the printer's, or a recording of them.
class PrintJob {
  public:
    virtual ~PrintJob() = default;
    virtual bool StartDocument(const std::string& name) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
};

// Asks for a printer with the print-setup dialog and prints the list titled with the current
// file name. False when the user cancels or the printer fails.
bool PrintMacroList(HWND owner, const std::string& currentFileName, const MacroCollection& macros);

// Prints the table on `dc` as one document named `title` (a file name, UTF-8), measured in the
// device's units; the document and its pages are started and ended through `job`. False when the
// job fails.
bool PrintMacroTable(HDC dc, const std::string& title, const MacroCollection& macros,
                     PrintJob& job);

} // namespace tessaly
