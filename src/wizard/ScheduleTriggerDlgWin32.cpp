/*
 * Lets the user pick when a macro runs and fill in only the fields that choice needs. `trigger`
 * holds both the starting values and the result: it fills the controls when the dialog opens, and
 * a click on a kind only enables or disables fields. On OK the controls are read into a copy,
 * which replaces `trigger` only if the needed texts are valid.
 */
#include "ScheduleTriggerDlgWin32.h"

#include "../resources/resource.h"
#include "../system/MessageBoxWin32.h"

#include <array>

namespace tessaly {
namespace {

// The kinds' radio buttons, in the order of RunKind.
constexpr std::array<int, 4> kKindButtons = {IDC_TRIGGER_ONCE, IDC_TRIGGER_DAILY,
                                             IDC_TRIGGER_WEEKLY, IDC_TRIGGER_LOGON};

// The position in the table is the enum value: the third button has index 2, which is
// RunKind::Weekly. An id that is not in the table counts as daily.
RunKind KindOfButton(int id) {
    for (size_t i = 0; i < kKindButtons.size(); ++i) {
        if (kKindButtons[i] == id) {
            return static_cast<RunKind>(i);
        }
    }
    return RunKind::Daily;
}

int ButtonOfKind(RunKind kind) {
    return kKindButtons[static_cast<size_t>(kind)];
}

} // namespace

CScheduleTriggerDlg::CScheduleTriggerDlg(const ScheduleTrigger& initial)
    : CSkinDialog(IDD_SCHEDULE_TRIGGER), trigger(initial) {}

BOOL CScheduleTriggerDlg::OnInitDialog() {
    const HWND dialog = Handle();
    const HWND weekdays = Item(IDC_TRIGGER_WEEKDAY);
    // Sunday is added first, so a list index equals the weekday number as long as the combo box
    // does not sort its entries.
    for (const char* name : kWeekdayNames) {
        ::SendMessageA(weekdays, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    ::SendMessageA(weekdays, CB_SETCURSEL, static_cast<WPARAM>(trigger.weekday % 7), 0);
    ::SetDlgItemTextA(dialog, IDC_TRIGGER_DATE, DateText(trigger).c_str());
    ::SetDlgItemTextA(dialog, IDC_TRIGGER_TIME, TimeText(trigger).c_str());
    SetChecked(dialog, ButtonOfKind(trigger.kind), true);
    ApplyKind(trigger.kind);
    return TRUE;
}

bool CScheduleTriggerDlg::OnCommand(int id, int code) {
    // The range test needs the ids of all four kinds to lie between these two, with no other
    // control's id among them.
    if (id >= IDC_TRIGGER_ONCE && id <= IDC_TRIGGER_LOGON) {
        if (code == BN_CLICKED) {
            ApplyKind(KindOfButton(id));
        }
        return true;
    }
    if (id == IDOK) {
        Accept();
        return true;
    }
    return CSkinDialog::OnCommand(id, code);
}

void CScheduleTriggerDlg::ApplyKind(RunKind kind) {
    const TriggerFields fields = FieldsOf(kind);
    ::EnableWindow(Item(IDC_TRIGGER_DATE), fields.date);
    ::EnableWindow(Item(IDC_TRIGGER_TIME), fields.time);
    ::EnableWindow(Item(IDC_TRIGGER_WEEKDAY), fields.weekday);
}

void CScheduleTriggerDlg::Accept() {
    const HWND dialog = Handle();
    // Working on a copy keeps `trigger` unchanged when the time is refused after the date was
    // already read. Fields the kind does not use keep their old values.
    ScheduleTrigger chosen = trigger;
    chosen.kind = KindOfButton(CheckedButton(dialog, kKindButtons, IDC_TRIGGER_DAILY));
    const TriggerFields fields = FieldsOf(chosen.kind);
    if (fields.date && !ReadDateText(ControlText(Item(IDC_TRIGGER_DATE)), chosen)) {
        ErrorBox(dialog, "Please type the date as year-month-day, for example 2027-01-31.");
        ::SetFocus(Item(IDC_TRIGGER_DATE));
        return;
    }
    if (fields.time && !ReadTimeText(ControlText(Item(IDC_TRIGGER_TIME)), chosen)) {
        ErrorBox(dialog, "Please type the time as hours:minutes, for example 18:30.");
        ::SetFocus(Item(IDC_TRIGGER_TIME));
        return;
    }
    if (fields.weekday) {
        const LRESULT selected = ::SendMessageA(Item(IDC_TRIGGER_WEEKDAY), CB_GETCURSEL, 0, 0);
        // With nothing selected, the earlier weekday stays.
        chosen.weekday = selected == CB_ERR ? chosen.weekday : static_cast<int>(selected);
    }
    trigger = chosen;
    End(IDOK);
}

} // namespace tessaly
