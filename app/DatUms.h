#pragma once

#include <zolt/platform/Files.h>
#include <zolt/platform/Forms.h>

#include <string>

namespace zolt {

// The converter's main window: one button that runs one conversion per click.
class TForm1 : public vcl::TForm {
public:
    explicit TForm1(vcl::TComponent* AOwner);

    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TBitBtn* BitBtn1;
    vcl::TOpenDialog* dlgOpen;

    // The files a run works on; the system's unless a test puts another in.
    vcl::FileServices* Files = &vcl::SystemFiles();
    // Folder of the running executable, with a trailing separator; empty when unknown.
    std::string ExecutableFolder;
    // The file that remembers the folder of the last pick across starts; empty (as in tests):
    // nothing is remembered. The programs set RememberedFolderFileName().
    std::string RememberedFolderFile;

    void FormCreate(vcl::TObject* Sender);
    void BitBtn1Click(vcl::TObject* Sender);
    // One run on `path` as a click runs it once the dialog returned `path`: the same cursor
    // and messages (the program given a file to open).
    void ConvertFile(const std::string& path);
};

// The folder of the running executable with a trailing separator, or "" when it cannot be
// found.
std::string OwnExecutableFolder();

// Where the user's settings keep the folder of the last pick: "zolt-umsetzer.ordner" in the
// settings folder, or "" when there is none.
std::string RememberedFolderFileName();

// The candidates for the folder where the open dialog starts.
struct StartFolders {
    // The folder of the last pick, as remembered across starts.
    std::string Remembered;
    // The program's own folder.
    std::string Program;
    // The folder the program was started in.
    std::string Working;
    std::string Home;
};

// Where the open dialog starts, with a trailing separator: the folder of the last pick while
// it exists; else the program's own folder if it holds layout files (the tool copied beside
// its layouts); else the working folder if it holds layout files; else the home folder.
std::string DialogStartFolder(vcl::FileServices& files, const StartFolders& folders);

// The folder of `file` with a trailing separator, where the next dialog starts.
std::string FolderWithSeparator(const std::string& file);

} // namespace zolt
