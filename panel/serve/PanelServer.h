#pragma once

#include <zolt/panel/PanelSession.h>
#include <zolt/panel/ServeProtocol.h>
#include <zolt/platform/UserInterface.h>

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;
class QWebSocket;

namespace zolt {

// Serves a panel session to web pages: the page itself over HTTP, then one WebSocket per page
// that carries the panel's pixels, the host items and the log to it, and what its operator
// does to the session. The pixels are those the canvas paints: the whole panel as render
// paints it when a page arrives, then each area the session asks to repaint, painted here
// and sent as PNG to every page.
//
// Every page views. The page holding the operator seat (OperatorSeat: the key, one at a time)
// operates through the session exactly as a window does; its menus and input boxes open in
// that page (Dialogs()), the session waiting for the answer as it waits for a desktop menu.
// Nothing a page sends opens, reads or writes a file.
class PanelServer : public QObject, private PanelObserver {
public:
    // Pages served at once at most; one more is turned away.
    static constexpr int kMaxPages = 256;
    // A page with this much still unsent is too slow to follow and is closed.
    static constexpr qint64 kMaxUnsent = qint64{16} << 20;
    // Messages a page may send at once and per second; a page that sends far more is closed.
    static constexpr int kBurst = 50;
    static constexpr int kPerSecond = 25;
    static constexpr int kMaxDropped = 500;

    // Serves `session`, which must outlive the server; `operatorKey` empty: no page operates.
    PanelServer(PanelSession& session, std::string operatorKey);
    ~PanelServer() override;
    PanelServer(const PanelServer&) = delete;
    PanelServer& operator=(const PanelServer&) = delete;

    // Listens at `address`; returns the port (`port` or, for 0, the one chosen) or nullopt
    // with the reason in `error`.
    std::optional<quint16> Listen(const QHostAddress& address, quint16 port, QString& error);
    // Menus, input boxes and message boxes in the operator's page: the user interface the
    // session's dialogs open in when the pages operate.
    vcl::UserInterface& Dialogs();
    std::size_t PageCount() const { return pages_.size(); }

private:
    struct Page;
    class PageDialogs;
    friend class PageDialogs;
    // A menu or input box waiting in the operator's page.
    struct Waiting {
        PageRequest Answer;
        std::uint64_t Operator;
        QEventLoop* Loop;
        std::optional<PageMessage> Reply;
    };

    void Accept();
    void Received(std::uint64_t id, const QString& text);
    void Dispatch(std::uint64_t id, const PageMessage& message);
    void Close(std::uint64_t id);
    void Send(std::uint64_t id, const Json& message);
    void SendAll(const Json& message);
    void SendAllBinary(const QByteArray& message);
    void SendRoles();
    std::optional<std::uint64_t> OperatorPage() const;
    QByteArray Tile(const QRect& area) const;
    void QueueFlush();
    void Flush();
    // Runs the event loop until the operator answers a menu or input box, or leaves.
    std::optional<PageMessage> WaitForOperator(const Json& ask, PageRequest answer);

    void HostItemChanged(std::string_view item) override;
    void CommandWritten(const std::string& command) override;
    void RepaintRequested(const vcl::TRect& area) override;

    PanelSession& session_;
    OperatorSeat seat_;
    bool operable_;
    // Listening on this computer only: pages must name it as such.
    bool loopbackOnly_ = true;
    std::unique_ptr<QAbstractHttpServer> http_;
    std::map<std::uint64_t, std::unique_ptr<Page>> pages_;
    std::uint64_t nextPage_ = 1;
    // The panel at 1x as the pages show it.
    QImage picture_;
    QRect dirty_;
    bool hostChanged_ = false;
    std::vector<std::string> newLog_;
    bool flushQueued_ = false;
    std::optional<Waiting> waiting_;
    std::unique_ptr<PageDialogs> dialogs_;
};

} // namespace zolt
