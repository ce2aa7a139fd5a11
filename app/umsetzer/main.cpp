/*
 * Runs the converter form in a Qt window. The arguments are settled before Qt starts, so help,
 * version and usage errors need no display. After that the order matters: application, user
 * interface, form, then the window built on the form, with DoCreate called before the window is
 * shown. A file from the command line is converted from the event loop, whose result is the exit
 * status.
 */
#include <zolt/app/DatUms.h>
#include <zolt/platform/CommandLine.h>
#include <zolt/platform/qt/QtForms.h>
#include <zolt/platform/qt/QtStartup.h>
#include <zolt/platform/qt/QtUserInterface.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kProgram = "zolt-umsetzer";

const char* const kHelp =
    "Aufruf: zolt-umsetzer [DATEI]\n"
    "\n"
    "Öffnet das Fenster \"Zolt-Umsetzer\" mit der Schaltfläche \"Daten umsetzen\". Ein Klick\n"
    "fragt nach einer Anlagendatei (*.dat) der Version 07.08.11, prüft sie, behält die alte\n"
    "Datei unter demselben Namen mit der Endung .old und schreibt die umgesetzte Datei der\n"
    "Version 10.09.11 unter den ursprünglichen Namen. Mit DATEI (\"Öffnen mit\") setzt das\n"
    "Fenster gleich diese Datei um, ohne zu fragen. Ohne grafische Anzeige startet\n"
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
    const std::vector<vcl::Argument> args =
        vcl::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    std::optional<std::string> file;
    // At most one argument gets through this loop, and it has to be a file. With no arguments the
    // loop is skipped and the window waits for a click.
    for (const vcl::Argument& arg : args) {
        // Help counts only as the sole argument: for "--help a.dat" the size is 2, so the option
        // falls through to the usage error below.
        if (arg.Option && (arg.Text == "--help" || arg.Text == "-h") && args.size() == 1) {
            std::cout << kHelp;
            return vcl::ExitCode(vcl::ExitStatus::Ok);
        }
        if (arg.Option && (arg.Text == "--version" || arg.Text == "-V") && args.size() == 1) {
            std::cout << vcl::VersionText(kProgram);
            return vcl::ExitCode(vcl::ExitStatus::Ok);
        }
        // Catches unknown options and a second file alike: for "a.dat b.dat" the first pass stores
        // a.dat and the second ends here, naming b.dat.
        if (arg.Option || file) {
            std::cerr << vcl::UsageErrorText(kProgram,
                                             "nimmt nur eine DATEI (\"" + arg.Text + "\")");
            return vcl::ExitCode(vcl::ExitStatus::Failure);
        }
        file = arg.Text;
    }
    vcl::QuietenQtStartup();
    // Has to come before QApplication, whose constructor aborts the process when it can't open a
    // display; here the user gets a text and an exit status instead.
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
    form.RememberedFolderFile = zolt::RememberedFolderFileName();
    vcl::QtFormWindow window(form);
    ui.SetDialogParent(&window);
    form.DoCreate();
    window.show();
    // The zero timer fires only once exec() runs. Its lambdas hold references to file and form,
    // which is sound because both live until main returns.
    if (file) {
        // Once the window is up, as though the dialog had returned the file.
        QTimer::singleShot(0, &window,
                           [&] { vcl::Application.Guard([&] { form.ConvertFile(*file); }); });
    }
    return application.exec();
}
