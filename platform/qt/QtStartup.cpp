#include <zolt/platform/qt/QtStartup.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif

namespace vcl {

namespace {

#ifdef Q_OS_LINUX
// Whether the X display that DISPLAY names accepts a connection, asked through the X library
// Qt's own X platform uses, loaded only to ask: so the answer is the one Qt would meet. True
// when the library is not there to ask (Qt then has no X platform to abort in either).
bool XDisplayAnswers() {
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr) {
        return true;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(nullptr, nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    ::dlclose(xcb);
    return answers;
}
#endif

std::string FindDisplayProblem() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return {};
    }
    const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!x && !wayland) {
        return "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt";
    }
#ifdef Q_OS_LINUX
    // Under Wayland Qt may take the Wayland platform; only the X platform aborts unasked.
    if (x && !wayland && !XDisplayAnswers()) {
        return "die Anzeige \"" + qEnvironmentVariable("DISPLAY").toStdString() +
               "\" aus DISPLAY ist nicht erreichbar (ohne X-Weiterleitung oder ohne das Recht "
               "dazu)";
    }
#endif
    return {};
}

QtMessageHandler previousHandler = nullptr;

void FilterStartupNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

std::string DisplayProblem() {
    static const std::string problem = FindDisplayProblem();
    return problem;
}

bool HasDisplay() {
    return DisplayProblem().empty();
}

std::string NoDisplayText(const std::string& program) {
    return program + ": Das Fenster braucht eine grafische Anzeige, aber " + DisplayProblem() +
           ".\n"
           "Auf einem Rechner ohne Anzeige startet \"xvfb-run " +
           program +
           "\" das Fenster auf einem virtuellen Bildschirm (Paket xvfb); Dateien umsetzen "
           "ohne Fenster kann zolt-layout.\n";
}

void QuietenQtStartup() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        previousHandler = qInstallMessageHandler(&FilterStartupNotes);
    }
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
