// The skinned property sheet and page bases: every sheet and page of the program derives from
// them, so the skin can draw them all. Until a skin is chosen they draw nothing of their own.
#pragma once

#include "PropertySheetWin32.h"

namespace tessaly {

class CSkinPropertyPage : public CPropertyPage {
  public:
    using CPropertyPage::CPropertyPage;
};

class CSkinPropertySheet : public CPropertySheet {
  public:
    using CPropertySheet::CPropertySheet;
};

} // namespace tessaly
