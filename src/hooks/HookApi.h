// The boundary between tessaly.exe and the hook libraries qjn.dll and qkn.dll.
//
// The program binds every entry point by name with GetProcAddress, so only C types cross it:
// plain structs, pointers and integers, no C++ library types. The entry points use the C calling
// convention (cdecl) and are exported under their plain names in both the 64-bit and the 32-bit
// build (a .def file names them), so one GetProcAddress name fits both.
#pragma once

#include <windows.h>

#include <cstdint>

extern "C" {

// Messages the libraries post to the program's main window. Besides these, qjn.dll posts
// WM_CANCELJOURNAL (wparam 0, lparam 0) when the user's input is taken away during a recording
// or a playback (see InstallRecordHookFn and InstallPlaybackHookFn).
enum : UINT {
    // wparam: the command kind where playback handed control back (1040, 1047, 1048, 1049, 1051)
    // or 0 when the list ended or playback was unhooked; lparam: the index of that command in the
    // list given to InstallPlaybackHook (an index, since an address does not fit the 32-bit
    // event and the library plays its own copy of the list).
    MSG_PLAYBACK_STOPPED = 1034,
    // wparam: the progress bar position, 0 to 100.
    MSG_PROGRESS = 1042,
    // wparam: x, lparam: y of the mouse event just played.
    MSG_MOUSE_POSITION = 1044,
    // wparam: the virtual key; lparam: bit 31 set for a release.
    MSG_KEY_REPORT = 1124,
};

// The value our own injected input carries in dwExtraInfo, so that recording and key reports can
// tell it from the user's input.
inline constexpr ULONG_PTR kTessalyInputMarker = 0x54534C59;

// One event of a macro in its journal form. `payload` is the zero-terminated text of a command
// that has one (null otherwise); `paramH` of such a command is 0. MouseClick keeps its click code
// in `paramH`.
struct HookEvent {
    uint32_t message;
    int32_t paramL;
    int32_t paramH;
    uint32_t time;
    uint32_t hwnd;
    const char* payload;
};

// Where recording puts its events: a list the program owns, filled and emptied through the
// program's own functions so that every record is allocated and freed by the program.
// `append` is called on the library's hook thread, one event at a time, between
// InstallRecordHook and the return of UnhookRecordHook; the program must not touch the list in
// that time. A callback rather than posted messages keeps the order and loses nothing when the
// program's window is busy or a modal dialog runs.
struct HookEventSink {
    void* list;
    void (*append)(void* list, const HookEvent* event);
    void (*clear)(void* list);
};

// A macro handed to playback: its events in order and its speed (0: the recorded times; 1 slow to
// 11 as fast as the system takes input). The library copies the events and their texts, so the
// array need only live for the call.
struct HookMacro {
    const HookEvent* events;
    uint32_t count;
    uint32_t speed;
};

// qjn.dll
// Nonzero when started; the user's events of the chosen kinds then go to the sink (input that
// carries kTessalyInputMarker is ours and is left out). When the user's input is taken away from
// the recording (Ctrl+Alt+Del, the lock screen, a secure prompt, or hooks Windows dropped that
// cannot be set again), WM_CANCELJOURNAL is posted to `owner`, once per recording; the recording
// goes on until UnhookRecordHook, and the events recorded before stay in the list.
typedef int (*InstallRecordHookFn)(HWND owner, const HookEventSink* sink, int recordKeyboard,
                                   int recordMouse);
typedef void (*UnhookRecordHookFn)(void);
// Plays `macro` from `startIndex` (negative: from the first event). `reserved` is 0. Nonzero when
// started, 0 while a playback still runs; exactly one MSG_PLAYBACK_STOPPED follows each start.
// With a progress window, MSG_PROGRESS goes to the main window, which owns the bar. When the
// user's input is taken away (Ctrl+Alt+Del, the lock screen, a secure prompt), the playback sends
// nothing more: it posts WM_CANCELJOURNAL to `mainWindow` and then ends as if unhooked, with
// MSG_PLAYBACK_STOPPED wparam 0; UnhookPlaybackHook afterwards is harmless.
typedef int (*InstallPlaybackHookFn)(HWND mainWindow, const HookMacro* macro, int reserved,
                                     int startIndex, HWND progressWindow);
typedef void (*UnhookPlaybackHookFn)(void);
// Empties the sink's list through its `clear`.
typedef void (*FlushEventListFn)(const HookEventSink* sink);
typedef int (*IsKeyboardMsgFn)(UINT message);
typedef int (*IsMouseMsgFn)(const HookEvent* event, int reserved);
// Sends one key as input, marked as ours; release: 0 press, 1 release.
typedef void (*PostVKeyFn)(UINT virtualKey, int release);

// qkn.dll
// Reports start enabled; EnableKeyboardHook(0) suspends them without removing the hook.
typedef int (*InstallKeyboardHookFn)(HWND mainWindow);
typedef void (*UnhookKeyboardHookFn)(void);
typedef void (*EnableKeyboardHookFn)(int enable);

} // extern "C"
