#include "app/DatUms.h"
#include "platform/qt/QtForms.h"
#include "platform/qt/QtUserInterface.h"

#include <QApplication>
#include <cstring>
#include <iostream>

namespace {

const char* const kHelp =
    "zolt-umsetzer converts a layout file of version 07.08.11 to version 10.09.11. It opens a\n"
    "window with the button \"Daten umsetzen\"; a click asks for a *.dat file, checks it,\n"
    "keeps the old file under the same name with the extension .old and writes the converted\n"
    "file under the original name. It takes no arguments; for scripted use see zolt-layout.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
            std::cout << kHelp;
            return 0;
        }
        std::cerr << "Usage: zolt-umsetzer (no arguments; --help for help)\n";
        return 2;
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("zolt-umsetzer"));
    vcl::QtUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    vcl::QtFormWindow window(form);
    ui.SetDialogParent(&window);
    form.DoCreate();
    window.show();
    return application.exec();
}
