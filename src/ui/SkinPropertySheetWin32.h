// The skinned property sheet and page bases: every sheet and page of the program derives from
// them. The skin draws them through the program's dialog filter, as it draws the dialogs.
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
