#include "QtStartup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vcl {

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::string NoDisplayText(const std::string& program) {
    return program +
           ": Das Fenster braucht eine grafische Anzeige, aber weder DISPLAY noch "
           "WAYLAND_DISPLAY ist gesetzt.\n"
           "Auf einem Rechner ohne Anzeige startet \"xvfb-run " +
           program +
           "\" das Fenster auf einem virtuellen Bildschirm (Paket xvfb); Dateien umsetzen "
           "ohne Fenster kann zolt-layout.\n";
}

bool LoadGermanQtTexts(QCoreApplication& application) {
    // Owned by the application, so that the texts stay for its whole life.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace vcl
