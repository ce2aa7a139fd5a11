#include "app/DatUms.h"
#include "platform/CommandLine.h"
#include "platform/qt/QtForms.h"
#include "platform/qt/QtStartup.h"
#include "platform/qt/QtUserInterface.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kProgram = "zolt-umsetzer";

const char* const kHelp =
    "Aufruf: zolt-umsetzer\n"
    "\n"
    "Öffnet das Fenster \"Zolt-Umsetzer\" mit der Schaltfläche \"Daten umsetzen\". Ein Klick\n"
    "fragt nach einer Anlagendatei (*.dat) der Version 07.08.11, prüft sie, behält die alte\n"
    "Datei unter demselben Namen mit der Endung .old und schreibt die umgesetzte Datei der\n"
    "Version 10.09.11 unter den ursprünglichen Namen. Ohne grafische Anzeige startet\n"
    "\"xvfb-run zolt-umsetzer\" das Fenster auf einem virtuellen Bildschirm; für den\n"
    "Stapelbetrieb gibt es zolt-layout.\n"
    "\n"
    "  --help      diese Hilfe\n"
    "  --version   die Version zeigen\n"
    "\n"
    "Rückgabewert: 0, wenn das Fenster geschlossen wurde; 2 bei falschem Aufruf oder ohne\n"
    "Anzeige.\n";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << kHelp;
            return vcl::ExitCode(vcl::ExitStatus::Ok);
        }
        if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
            std::cout << vcl::VersionText(kProgram);
            return vcl::ExitCode(vcl::ExitStatus::Ok);
        }
        std::cerr << vcl::UsageErrorText(kProgram, "nimmt keine Argumente (\"" + args[0] + "\")");
        return vcl::ExitCode(vcl::ExitStatus::Failure);
    }
    if (!vcl::HasDisplay()) {
        std::cerr << vcl::NoDisplayText(kProgram);
        return vcl::ExitCode(vcl::ExitStatus::Failure);
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("zolt-umsetzer"));
    // Message boxes carry the name the window shows.
    application.setApplicationDisplayName(QStringLiteral("Zolt-Umsetzer"));
    // The icon in the title bar, and the desktop entry that gives it to the task bar.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zolt-umsetzer.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zolt-umsetzer"));
    vcl::LoadGermanQtTexts(application);
    vcl::QtUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    vcl::QtFormWindow window(form);
    ui.SetDialogParent(&window);
    form.DoCreate();
    window.show();
    return application.exec();
}
