#include <zolt/panel/qt/Render.h>
#include <zolt/panel/serve/PanelServer.h>
#include <zolt/platform/Exceptions.h>

#include <QBuffer>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <type_traits>

// The page is a Qt resource of a static library: the linker keeps it only when it is named.
static void LoadPageResource() {
    Q_INIT_RESOURCE(page);
}

namespace zolt {

namespace {

// The page's files, compiled in; nothing else is served.
struct PageFile {
    const char* Route;
    const char* Resource;
    const char* Type;
};

constexpr PageFile kPageFiles[] = {
    {"/", ":/zolt-serve/index.html", "text/html; charset=utf-8"},
    {"/page.css", ":/zolt-serve/page.css", "text/css; charset=utf-8"},
    {"/page.js", ":/zolt-serve/page.js", "text/javascript; charset=utf-8"},
};

QHttpServerResponse PageResponse(const PageFile& file) {
    QFile resource(QString::fromLatin1(file.Resource));
    resource.open(QIODevice::ReadOnly);
    QHttpServerResponse response(QByteArray(file.Type), resource.readAll());
    // The page runs only its own script and style, talks only to this server and is shown in
    // no frame of another site.
    response.setHeader("Content-Security-Policy",
                       "default-src 'none'; script-src 'self'; style-src 'self'; "
                       "connect-src 'self'; img-src 'self'; frame-ancestors 'none'");
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("Referrer-Policy", "no-referrer");
    response.setHeader("Cache-Control", "no-store");
    return response;
}

// Answers GET for the page's files and opens a WebSocket at /ws; anything else is not found.
class PageHttpServer final : public QAbstractHttpServer {
protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        if (request.method() != QHttpServerRequest::Method::Get) {
            return false;
        }
        const QString path = request.url().path();
        // The upgrade is answered by the WebSocket server once this says it is ours.
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
            return path == QLatin1String("/ws");
        }
        for (const PageFile& file : kPageFiles) {
            if (path == QLatin1String(file.Route)) {
                PageResponse(file).write(makeResponder(request, socket));
                return true;
            }
        }
        return false;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }
};

std::int64_t Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Whether a page's WebSocket comes from a page of this server: a browser names the page's
// site as the origin, which must be the host the socket was opened at. Programs that are no
// browser send none.
bool FromOwnPage(const QWebSocket& socket) {
    const QString origin = socket.origin();
    if (origin.isEmpty()) {
        return true;
    }
    const QUrl from(origin);
    const QUrl to = socket.requestUrl();
    return from.scheme() == QLatin1String("http") && from.host() == to.host() &&
           from.port(80) == to.port(80);
}

// Whether a page served on this computer only was opened under one of its own names: a
// site whose name was pointed at 127.0.0.1 afterwards (DNS rebinding) gets no panel.
bool UnderOwnName(const QWebSocket& socket) {
    const QString host = socket.requestUrl().host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

} // namespace

struct PanelServer::Page {
    std::unique_ptr<QWebSocket, void (*)(QWebSocket*)> Socket{
        nullptr, [](QWebSocket* s) { s->deleteLater(); }};
    MessageRate Rate{kBurst, kPerSecond};
};

class PanelServer::PageDialogs final : public vcl::UserInterface {
public:
    explicit PageDialogs(PanelServer& server) : server_(server) {}

    void ShowMessage(const std::string& text) override {
        server_.SendAll(NoticeMessage("info", text));
    }
    void ShowWarning(const std::string& text) override {
        server_.SendAll(NoticeMessage("warning", text));
    }
    void ShowError(const std::string& text) override {
        server_.SendAll(NoticeMessage("error", text));
    }
    std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultText) override {
        const std::optional<PageMessage> reply = server_.WaitForOperator(
            InputMessage(caption, prompt, defaultText), PageRequest::Answer);
        return reply ? reply->Text : std::nullopt;
    }
    // A page never names a file to the server.
    std::optional<std::string> ExecuteOpenDialog(const vcl::OpenDialogRequest&) override {
        return std::nullopt;
    }
    void SetCursor(vcl::TCursor) override {}
    void PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) override {
        const std::optional<PageMessage> reply =
            server_.WaitForOperator(MenuMessage(MenuTree(menu.Items()), screen), PageRequest::Pick);
        if (!reply) {
            return;
        }
        // What was offered may have changed meanwhile; only an item that can be picked now is.
        if (vcl::TMenuItem* item = PickedItem(menu.Items(), reply->Path)) {
            server_.session_.Guard([item] { item->Click(); });
        }
    }

private:
    PanelServer& server_;
};

PanelServer::PanelServer(PanelSession& session, std::string operatorKey)
    : session_(session), seat_(operatorKey), operable_(!operatorKey.empty()),
      http_(std::make_unique<PageHttpServer>()), dialogs_(std::make_unique<PageDialogs>(*this)) {
    LoadPageResource();
    connect(http_.get(), &QAbstractHttpServer::newWebSocketConnection, this, &PanelServer::Accept);
    picture_ = RenderPanel(session_.ShownPanel(), nullptr);
    session_.AddObserver(*this);
}

PanelServer::~PanelServer() {
    session_.RemoveObserver(*this);
    if (waiting_) {
        waiting_->Loop->quit();
    }
}

std::optional<quint16> PanelServer::Listen(const QHostAddress& address, quint16 port,
                                           QString& error) {
    const quint16 listening = http_->listen(address, port);
    loopbackOnly_ = address.isLoopback();
    if (listening == 0) {
        error = QStringLiteral("Kann nicht auf %1 Port %2 hören").arg(address.toString()).arg(port);
        return std::nullopt;
    }
    return listening;
}

vcl::UserInterface& PanelServer::Dialogs() {
    return *dialogs_;
}

void PanelServer::Accept() {
    while (http_->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = http_->nextPendingWebSocketConnection();
        if (!socket) {
            continue;
        }
        if (pages_.size() >= static_cast<std::size_t>(kMaxPages) || !FromOwnPage(*socket) ||
            (loopbackOnly_ && !UnderOwnName(*socket))) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket.release()->deleteLater();
            continue;
        }
        const std::uint64_t id = nextPage_++;
        auto page = std::make_unique<Page>();
        page->Socket.reset(socket.release());
        QWebSocket* s = page->Socket.get();
        // Larger messages are refused by the socket before they are held in full.
        s->setMaxAllowedIncomingMessageSize(kMaxPageMessageBytes);
        s->setMaxAllowedIncomingFrameSize(kMaxPageMessageBytes);
        // Each message is handled once the socket's own signal is over, so that a menu that
        // waits for the operator runs from the event loop, never from inside the socket.
        connect(
            s, &QWebSocket::textMessageReceived, this,
            [this, id](const QString& text) { Received(id, text); }, Qt::QueuedConnection);
        connect(s, &QWebSocket::binaryMessageReceived, this, [this, id] { Close(id); });
        connect(
            s, &QWebSocket::disconnected, this, [this, id] { Close(id); }, Qt::QueuedConnection);
        pages_.emplace(id, std::move(page));

        const Panel& panel = session_.ShownPanel();
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const PanelCheckBox& box : session_.CheckBoxes()) {
            boxes.emplace_back("Show" + box.Caption, box.Caption);
        }
        Send(id, HelloMessage(panel.Size, boxes, operable_));
        s->sendBinaryMessage(Tile(picture_.rect()));
        const std::deque<std::string>& log = session_.Log();
        Send(id, HostMessage(HostState(session_.HostWindow()),
                             std::vector<std::string>(log.begin(), log.end()), true));
        Send(id, RoleMessage(false, seat_.Free() && operable_));
    }
}

void PanelServer::Received(std::uint64_t id, const QString& text) {
    const auto found = pages_.find(id);
    if (found == pages_.end()) {
        return;
    }
    Page& page = *found->second;
    if (!page.Rate.Allow(Now())) {
        if (page.Rate.Dropped() > kMaxDropped) {
            Close(id);
        }
        return;
    }
    const QByteArray bytes = text.toUtf8();
    const PageMessageRead read = ReadPageMessage(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (read.Message) {
        Dispatch(id, *read.Message);
    }
}

void PanelServer::Dispatch(std::uint64_t id, const PageMessage& message) {
    if (message.Request == PageRequest::Claim) {
        const OperatorSeat::Claim claim = seat_.Take(id, message.Text.value_or(""));
        if (claim == OperatorSeat::Claim::Granted || claim == OperatorSeat::Claim::Held) {
            SendRoles();
        } else {
            Send(id, RefusedMessage(claim));
        }
        return;
    }
    if (NeedsOperator(message.Request) && !seat_.IsOperator(id)) {
        Send(id, RefusedMessage(OperatorSeat::Claim::Closed));
        return;
    }
    // While a menu or input box waits, only its answer counts.
    if (waiting_) {
        if (message.Request == waiting_->Answer && waiting_->Operator == id) {
            waiting_->Reply = message;
            waiting_->Loop->quit();
        }
        return;
    }
    switch (message.Request) {
    case PageRequest::Claim:
        break;
    case PageRequest::Release:
        seat_.Release(id);
        SendRoles();
        break;
    case PageRequest::MouseDown:
        session_.MouseDown(message.Button, {}, message.Point);
        break;
    case PageRequest::MouseUp:
        session_.MouseUp(vcl::TMouseButton::mbLeft, message.Point);
        break;
    case PageRequest::ContextMenu:
        session_.ContextMenu(message.Point, message.Point);
        break;
    case PageRequest::Pick:
    case PageRequest::Answer:
        // No menu or box is open: an answer late or out of turn.
        break;
    case PageRequest::Type:
        session_.Typed(message.Text.value_or(""));
        break;
    case PageRequest::Process:
        session_.Process();
        break;
    case PageRequest::Cancel:
        session_.Cancel();
        break;
    case PageRequest::Check:
        for (const PanelCheckBox& box : session_.CheckBoxes()) {
            if ("Show" + box.Caption == message.Text) {
                box.Item->Checked = message.Checked;
            }
        }
        break;
    }
}

std::optional<PageMessage> PanelServer::WaitForOperator(const Json& ask, PageRequest answer) {
    const std::optional<std::uint64_t> operating = OperatorPage();
    if (!operating || waiting_) {
        return std::nullopt;
    }
    QEventLoop loop;
    waiting_ = Waiting{answer, *operating, &loop, std::nullopt};
    Send(*operating, ask);
    loop.exec();
    std::optional<PageMessage> reply = std::move(waiting_->Reply);
    waiting_.reset();
    return reply;
}

void PanelServer::Close(std::uint64_t id) {
    const auto found = pages_.find(id);
    if (found == pages_.end()) {
        return;
    }
    const bool wasOperator = seat_.IsOperator(id);
    seat_.Left(id);
    found->second->Socket->disconnect(this);
    found->second->Socket->abort();
    pages_.erase(found);
    // A menu or box the page left open closes as if nothing was picked.
    if (waiting_ && waiting_->Operator == id) {
        waiting_->Loop->quit();
    }
    if (wasOperator) {
        SendRoles();
    }
}

void PanelServer::Send(std::uint64_t id, const Json& message) {
    const auto found = pages_.find(id);
    if (found == pages_.end()) {
        return;
    }
    QWebSocket& socket = *found->second->Socket;
    if (socket.bytesToWrite() > kMaxUnsent) {
        // Called from wherever the message arose: the page goes once that is over.
        QTimer::singleShot(0, this, [this, id] { Close(id); });
        return;
    }
    socket.sendTextMessage(QString::fromStdString(message.dump()));
}

void PanelServer::SendAll(const Json& message) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, page] : pages_) {
        ids.push_back(id);
    }
    for (const std::uint64_t id : ids) {
        Send(id, message);
    }
}

void PanelServer::SendAllBinary(const QByteArray& message) {
    for (const auto& [id, page] : pages_) {
        if (page->Socket->bytesToWrite() > kMaxUnsent) {
            QTimer::singleShot(0, this, [this, id = id] { Close(id); });
            continue;
        }
        page->Socket->sendBinaryMessage(message);
    }
}

void PanelServer::SendRoles() {
    const bool free = seat_.Free() && operable_;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, page] : pages_) {
        ids.push_back(id);
    }
    for (const std::uint64_t id : ids) {
        Send(id, RoleMessage(seat_.IsOperator(id), free));
    }
}

std::optional<std::uint64_t> PanelServer::OperatorPage() const {
    for (const auto& [id, page] : pages_) {
        if (seat_.IsOperator(id)) {
            return id;
        }
    }
    return std::nullopt;
}

QByteArray PanelServer::Tile(const QRect& area) const {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture_.copy(area).save(&buffer, "PNG");
    const std::string message =
        TileMessage({area.left(), area.top()},
                    std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    return QByteArray(message.data(), static_cast<qsizetype>(message.size()));
}

void PanelServer::QueueFlush() {
    if (!flushQueued_) {
        flushQueued_ = true;
        // Everything one gesture changes goes out together, once it is over.
        QTimer::singleShot(0, this, [this] { Flush(); });
    }
}

void PanelServer::Flush() {
    flushQueued_ = false;
    const QRect area = dirty_ & picture_.rect();
    dirty_ = {};
    if (!area.isEmpty()) {
        {
            QPainter painter(&picture_);
            painter.fillRect(area, Qt::black);
            try {
                const QRect resized =
                    PaintElements(painter, session_.ShownPanel(), picture_.rect(), area, nullptr);
                // A control that sized itself is painted again at its new size.
                if (!resized.isEmpty()) {
                    dirty_ |= resized;
                    QueueFlush();
                }
            } catch (const std::exception& e) {
                const std::string message = e.what();
                QTimer::singleShot(0, this, [this, message] {
                    session_.Interface().ShowError(vcl::StandardErrorText(message));
                });
            }
        }
        SendAllBinary(Tile(area));
    }
    if (hostChanged_ || !newLog_.empty()) {
        SendAll(HostMessage(HostState(session_.HostWindow()), newLog_, false));
        hostChanged_ = false;
        newLog_.clear();
    }
}

void PanelServer::HostItemChanged(std::string_view) {
    hostChanged_ = true;
    QueueFlush();
}

void PanelServer::CommandWritten(const std::string& command) {
    newLog_.push_back(command);
    if (newLog_.size() > PanelSession::kLogLines) {
        newLog_.erase(newLog_.begin());
    }
    QueueFlush();
}

void PanelServer::RepaintRequested(const vcl::TRect& area) {
    dirty_ |= QRect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1));
    QueueFlush();
}

} // namespace zolt
