#include <zolt/panel/serve/PanelServer.h>
#include <zolt/panel/serve/Serve.h>
#include <zolt/platform/qt/QtStartup.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTimer>
#include <memory>

namespace zolt {

namespace {

// The address to listen at, or nullopt with the reason said on `err`; one beyond this
// computer is said as a warning.
std::optional<QHostAddress> ListenAddress(const ServeRequest& request, std::ostream& err) {
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(request.Address))) {
        err << "zolt-panel: \"" << request.Address << "\" ist keine IP-Adresse\n";
        return std::nullopt;
    }
    if (!address.isLoopback()) {
        err << "zolt-panel: Warnung: Die Tafel ist auf " << request.Address
            << " aus dem Netz erreichbar: Jeder, der diese Adresse erreicht, sieht sie, und wer "
               "den Schlüssel kennt, bedient sie. Die Verbindung ist unverschlüsselt.\n";
    }
    return address;
}

std::string UrlHost(const QHostAddress& address) {
    const std::string text = address.toString().toStdString();
    return address.protocol() == QAbstractSocket::IPv6Protocol ? "[" + text + "]" : text;
}

// Starts the server on `session`: the address and, where pages operate, the key on `out`.
std::unique_ptr<PanelServer> StartServer(PanelSession& session, const ServeRequest& request,
                                         std::ostream& out, std::ostream& err) {
    const std::optional<QHostAddress> address = ListenAddress(request, err);
    if (!address) {
        return nullptr;
    }
    auto server = std::make_unique<PanelServer>(session, request.OperatorKey);
    QString problem;
    const std::optional<quint16> port = server->Listen(*address, request.Port, problem);
    if (!port) {
        err << "zolt-panel: " << problem.toStdString() << "\n";
        return nullptr;
    }
    const std::string url = "http://" + UrlHost(*address) + ":" + std::to_string(*port) + "/";
    out << "Die Tafel: " << url << "\n";
    if (!request.OperatorKey.empty()) {
        out << "Bedienschlüssel: " << request.OperatorKey << "\n"
            << "Zum Bedienen: " << url << "#schluessel=" << request.OperatorKey << "\n";
    } else {
        out << "Das Fenster bedient, die Seiten sehen zu.\n";
    }
    out.flush();
    return server;
}

vcl::ExitStatus ServePanel(Panel& panel, const ServeRequest& request, std::ostream& out,
                           std::ostream& err) {
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        vcl::QuietenQtStartup();
        // The server paints as render does: on the screen's fonts where there is one.
        if (!vcl::HasDisplay()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "zolt-panel";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    PanelSession session(panel);
    const std::unique_ptr<PanelServer> server = StartServer(session, request, out, err);
    if (!server) {
        return vcl::ExitStatus::Failure;
    }
    session.SetUserInterface(&server->Dialogs());
    return QCoreApplication::exec() == 0 ? vcl::ExitStatus::Ok : vcl::ExitStatus::Failure;
}

std::shared_ptr<void> ServeAlongside(PanelSession& session, const ServeRequest& request,
                                     std::ostream& out, std::ostream& err) {
    ServeRequest viewing = request;
    viewing.OperatorKey.clear();
    std::shared_ptr<PanelServer> server = StartServer(session, viewing, out, err);
    if (!server) {
        // The window must not open as if it were served: the run ends as soon as it starts.
        QTimer::singleShot(0, [] { QCoreApplication::exit(2); });
    }
    return server;
}

} // namespace

void AddServing(PanelPlatform& platform) {
    platform.Serve = &ServePanel;
    platform.ServeAlongside = &ServeAlongside;
}

} // namespace zolt
