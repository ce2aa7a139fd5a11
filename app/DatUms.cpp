/*
 * Drives the converter's window: lets the user pick a file, hands it to RunConversion and shows
 * the outcome as an information box, a warning or an exception. The form's create event picks the
 * dialog's start folder, and each conversion moves that folder to where the file lies and, if a
 * memory file is named, writes it there for the next start. Free functions at the end do the path
 * work and need no window.
 */
#include <zolt/app/ConversionRun.h>
#include <zolt/app/DatUms.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/layout/zoltAllg0.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/SafeFileWriter.h>

#include <algorithm>
#include <span>
#include <vector>

namespace zolt {

namespace {

// The hourglass for as long as it lives.
class WaitCursor {
public:
    // The destructor sets the default cursor rather than the one found here, so a nested instance
    // would end the hourglass of the outer one.
    WaitCursor() { vcl::Screen.SetCursor(vcl::TCursor::crHourGlass); }
    ~WaitCursor() { vcl::Screen.SetCursor(vcl::TCursor::crDefault); }
    // A copy would reset the cursor when it is destroyed, while the original is still meant to
    // show the hourglass.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

} // namespace

TForm1::TForm1(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    Caption = "Zolt-Umsetzer";
    Left = 379;
    Top = 601;
    ClientWidth = 268;
    ClientHeight = 97;
    Color = vcl::clBtnFace;
    Font.Name = "MS Sans Serif";
    Font.Height = -11;
    Font.Color = vcl::clWindowText;
    // FormCreate reads Files and RememberedFolderFile, so a caller that sets them must do so
    // before this event fires.
    OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };

    BitBtn1 = new vcl::TBitBtn(this);
    BitBtn1->Left = 48;
    BitBtn1->Top = 16;
    BitBtn1->Width = 185;
    BitBtn1->Height = 25;
    BitBtn1->Caption = "Daten umsetzen";
    BitBtn1->TabOrder = 0;
    BitBtn1->OnClick = [this](vcl::TObject* sender) { BitBtn1Click(sender); };

    Label1 = new vcl::TLabel(this);
    Label1->Left = 61;
    Label1->Top = 54;
    Label1->Width = 155;
    Label1->Height = 13;
    Label1->Caption = "Von Version 1.2 vom 07.08.2011";

    Label2 = new vcl::TLabel(this);
    Label2->Left = 36;
    Label2->Top = 72;
    Label2->Width = 205;
    Label2->Height = 13;
    Label2->Caption = "Auf Version 1.2 vom 10.09.2011 und später";

    dlgOpen = new vcl::TOpenDialog(this);
    dlgOpen->Filter = "*.dat|*.dat";
    dlgOpen->DefaultExt = "dat";

    ExecutableFolder = OwnExecutableFolder();
}

void TForm1::FormCreate(vcl::TObject*) {
    std::string remembered;
    if (!RememberedFolderFile.empty() &&
        vcl::ReadRegularFile(*Files, RememberedFolderFile, remembered, 4096).Ok()) {
        // ConvertFile stores the folder followed by a line feed, so "/a/b/\n" becomes "/a/b/".
        // Without a line feed, find returns npos and the whole text stays.
        remembered = remembered.substr(0, remembered.find('\n'));
    }
    dlgOpen->InitialDir = DialogStartFolder(
        *Files, {remembered, ExecutableFolder, vcl::WorkingFolder(), vcl::HomeFolder()});
}

void TForm1::BitBtn1Click(vcl::TObject*) {
    std::string path;
    {
        // Whatever ends the dialog, the user gets the normal cursor back.
        WaitCursor wait;
        // A cancelled dialog leaves the start folder and the memory file as they were.
        if (!dlgOpen->Execute()) {
            return;
        }
        path = dlgOpen->FileName;
    }
    ConvertFile(path);
}

// The folder is remembered before the run, so a refused or failed conversion moves the next start
// folder too. A path without a separator yields an empty folder, and the memory file is then left
// alone.
void TForm1::ConvertFile(const std::string& path) {
    // The next pick, in this window and after the next start, begins where the user just was.
    dlgOpen->InitialDir = FolderWithSeparator(path);
    if (!RememberedFolderFile.empty() && !dlgOpen->InitialDir.empty()) {
        const std::string line = dlgOpen->InitialDir + "\n";
        // Not remembering is no reason to bother the user.
        vcl::WriteWholeFile(*Files, RememberedFolderFile,
                            std::as_bytes(std::span(line.data(), line.size())),
                            vcl::SafeFileWriter::Existing::Replace);
    }
    // Declared outside the block so that it outlives the cursor guard and can be shown afterwards.
    ConversionOutcome outcome;
    {
        // Whatever ends the run, the user gets the normal cursor back before any message
        // appears.
        WaitCursor wait;
        outcome = RunConversion(path, *Files, zoltAllg0, zoltAllg);
    }
    // The first line is the fixed text of the outcome; the lines below say why and what
    // became of the file. Errors go to the standard error box, as errors of any handler do.
    switch (BoxFor(outcome.Result)) {
    case OutcomeBox::Information:
        vcl::UI().ShowMessage(outcome.UserText());
        return;
    case OutcomeBox::Warning:
        vcl::UI().ShowWarning(outcome.UserText());
        return;
    case OutcomeBox::Error:
        // Neither this method nor BitBtn1Click catches the exception, so a direct caller must
        // expect it.
        throw vcl::Exception(outcome.UserText());
    }
}

std::string OwnExecutableFolder() {
    return FolderWithSeparator(vcl::ExecutablePath());
}

std::string RememberedFolderFileName() {
    const std::string settings = vcl::SettingsFolder();
    // Without a settings folder the result stays empty, which FormCreate and ConvertFile take as
    // remembering nothing.
    return settings.empty() ? std::string() : settings + kSeparator + "zolt-umsetzer.ordner";
}

std::string DialogStartFolder(vcl::FileServices& files, const StartFolders& folders) {
    const auto withSeparator = [](const std::string& folder) {
        return folder.find_last_of(vcl::kPathSeparators) == folder.size() - 1 ? folder
                                                                              : folder + kSeparator;
    };
    const auto holdsLayouts = [&](const std::string& folder) {
        std::vector<std::string> names;
        // A folder that cannot be listed counts as holding no layouts, so the search moves on to
        // the next candidate.
        if (folder.empty() || !files.ListFolder(folder, names).Ok()) {
            return false;
        }
        return std::any_of(names.begin(), names.end(), IsLayoutFileName);
    };
    vcl::FileInfo remembered;
    if (!folders.Remembered.empty() && files.Inspect(folders.Remembered, remembered).Ok() &&
        remembered.Kind == vcl::FileKind::Folder) {
        return withSeparator(folders.Remembered);
    }
    for (const std::string* folder : {&folders.Program, &folders.Working}) {
        if (holdsLayouts(*folder)) {
            return withSeparator(*folder);
        }
    }
    // Program is returned as it is, since OwnExecutableFolder already ends it with a separator; it
    // may be empty.
    return folders.Home.empty() ? folders.Program : withSeparator(folders.Home);
}

std::string FolderWithSeparator(const std::string& file) {
    const auto separator = file.find_last_of(vcl::kPathSeparators);
    // The + 1 keeps the separator: in "/a/b.dat" the last one is at index 2, so three characters,
    // "/a/", remain.
    return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

} // namespace zolt
