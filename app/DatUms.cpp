#include "DatUms.h"

#include "ConversionRun.h"
#include "layout/zoltAllg.h"
#include "layout/zoltAllg0.h"
#include "platform/Exceptions.h"

namespace zolt {

namespace {

// The hourglass for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { vcl::Screen.SetCursor(vcl::TCursor::crHourGlass); }
    ~WaitCursor() { vcl::Screen.SetCursor(vcl::TCursor::crDefault); }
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
    dlgOpen->InitialDir = DialogStartFolder(*Files, ExecutableFolder, vcl::HomeFolder());
}

void TForm1::BitBtn1Click(vcl::TObject*) {
    ConversionOutcome outcome;
    {
        // Whatever ends the dialog or the run, the user gets the normal cursor back before
        // any message appears.
        WaitCursor wait;
        if (!dlgOpen->Execute()) {
            return;
        }
        // The next run in this window starts where the user just was.
        dlgOpen->InitialDir = FolderWithSeparator(dlgOpen->FileName);
        outcome = RunConversion(dlgOpen->FileName, *Files, zoltAllg0, zoltAllg);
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
        throw vcl::Exception(outcome.UserText());
    }
}

std::string OwnExecutableFolder() {
    return FolderWithSeparator(vcl::ExecutablePath());
}

std::string DialogStartFolder(vcl::FileServices& files, const std::string& executableFolder,
                              const std::string& home) {
    if (!executableFolder.empty() && files.CheckFolderWritable(executableFolder).Ok()) {
        return executableFolder;
    }
    if (home.empty()) {
        return executableFolder;
    }
    return home.find_last_of(vcl::kPathSeparators) == home.size() - 1 ? home : home + kSeparator;
}

std::string FolderWithSeparator(const std::string& file) {
    const auto separator = file.find_last_of(vcl::kPathSeparators);
    return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

} // namespace zolt
