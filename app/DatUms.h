#pragma once

#include "platform/Files.h"
#include "platform/Forms.h"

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

    void FormCreate(vcl::TObject* Sender);
    void BitBtn1Click(vcl::TObject* Sender);
};

// The folder of the running executable with a trailing separator, or "" when it cannot be
// found.
std::string OwnExecutableFolder();

// Where the open dialog starts: the tool's own folder where the user may write there, as a
// portable tool keeps its layouts beside it; otherwise (an installed program in a system
// folder) the home folder. With a trailing separator.
std::string DialogStartFolder(vcl::FileServices& files, const std::string& executableFolder,
                              const std::string& home);

// The folder of `file` with a trailing separator, where the next dialog starts.
std::string FolderWithSeparator(const std::string& file);

} // namespace zolt
