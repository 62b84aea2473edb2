/*
 * Lets the user choose between a beep and a .wav file. ApplyChoice keeps the radio buttons and the
 * file controls in step, and Accept passes the answers to CheckSound together with SystemFiles,
 * through which the check can ask about files on this machine.
 */
#include "SoundDlgWin32.h"

#include "../resources/resource.h"
#include "../ui/FileDialogsWin32.h"
#include "DialogChecks.h"
#include "RefusalWin32.h"

#include <utility>

namespace tessaly {
namespace {

// The controls of a .wav file, which a beep does not use.
constexpr int kFileControls[] = {IDC_WAV_LABEL, IDC_WAV_FILE, IDC_WAV_WAIT, IDC_BROWSE};

// The file system as the sound command meets it when the macro plays.
class SystemFiles : public FileLookup {
  public:
    // A folder of that name does not count as a file.
    bool Exists(const std::string& name) const override {
        const DWORD attributes = ::GetFileAttributesA(name.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    // The name already carries its extension, so none is given to add.
    std::optional<std::string> FindOnSearchPath(const std::string& name) const override {
        char found[MAX_PATH] = {};
        const DWORD length =
            ::SearchPathA(nullptr, name.c_str(), nullptr, sizeof found, found, nullptr);
        // On success the length excludes the terminator; when the buffer is too small it is the
        // size needed. A value of sizeof found or more therefore means that no whole path was
        // stored.
        if (length == 0 || length >= sizeof found) {
            return std::nullopt;
        }
        return std::string(found, length);
    }

    std::string MediaFolder() const override {
        char windows[MAX_PATH] = {};
        const UINT length = ::GetWindowsDirectoryA(windows, sizeof windows);
        if (length == 0 || length >= sizeof windows) {
            return {};
        }
        std::string folder(windows, length);
        // Only a root folder comes with its own backslash: "C:\Windows" becomes
        // "C:\Windows\Media", while "C:\" becomes "C:\Media". The length test above keeps back()
        // from meeting an empty string.
        if (folder.back() != '\\') {
            folder += '\\';
        }
        return folder + "Media";
    }
};

} // namespace

CSoundDlg::CSoundDlg() : CSkinDialog(IDD_SOUND) {}

BOOL CSoundDlg::OnInitDialog() {
    // Starts on the beep, so the file controls begin disabled.
    ApplyChoice(true);
    return TRUE;
}

bool CSoundDlg::OnCommand(int id, int code) {
    switch (id) {
    case IDC_SOUND_BEEP:
    case IDC_SOUND_WAV:
        if (code == BN_CLICKED) {
            ApplyChoice(id == IDC_SOUND_BEEP);
        }
        return true;
    case IDC_BROWSE:
        Browse();
        return true;
    case IDOK:
        Accept();
        return true;
    default:
        return CSkinDialog::OnCommand(id, code);
    }
}

void CSoundDlg::ApplyChoice(bool beepChosen) {
    ::CheckRadioButton(Handle(), IDC_SOUND_BEEP, IDC_SOUND_WAV,
                       beepChosen ? IDC_SOUND_BEEP : IDC_SOUND_WAV);
    for (const int control : kFileControls) {
        ::EnableWindow(Item(control), !beepChosen);
    }
}

void CSoundDlg::Browse() {
    if (const auto chosen = AskEventFileName(Handle(), EventFileDialog::Sound)) {
        ::SetDlgItemTextA(Handle(), IDC_WAV_FILE, chosen->c_str());
    }
}

void CSoundDlg::Accept() {
    // The file name is read even for a beep, because disabling the field leaves its text in place.
    SoundValues values{::IsDlgButtonChecked(Handle(), IDC_SOUND_BEEP) == BST_CHECKED,
                       ControlText(Item(IDC_WAV_FILE)),
                       ::IsDlgButtonChecked(Handle(), IDC_WAV_WAIT) == BST_CHECKED};
    if (const auto refusal = CheckSound(values, SystemFiles())) {
        ShowRefusal(Handle(), *refusal, RefusalBox::Program);
        return;
    }
    beep = values.beep;
    // Taken from values after the check rather than from the control again, because fileName is to
    // be the place where the file was found, which may differ from the text typed.
    fileName = std::move(values.fileName);
    wait = values.wait;
    End(IDOK);
}

} // namespace tessaly
