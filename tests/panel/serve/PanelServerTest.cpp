#include <zolt/panel/Scene.h>
#include <zolt/panel/qt/Cli.h>
#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/panel/serve/PanelServer.h>
#include <zolt/panel/serve/Serve.h>

#include <QLineEdit>
#include <QTest>
#include <QWebSocket>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zolt {
namespace {

// A page as the server sees it: a WebSocket that keeps what it was sent.
class PageClient {
public:
    explicit PageClient(quint16 port) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            texts_.push_back(Json::parse(text.toStdString()));
            if (OnText) {
                OnText(texts_.back());
            }
        });
        QObject::connect(&socket_, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray&) { ++tiles_; });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }

    void Send(const std::string& text) { socket_.sendTextMessage(QString::fromStdString(text)); }
    // Answers a message as it arrives: a menu waits for its answer in the server's event loop,
    // which the test only leaves once it is answered.
    std::function<void(const Json& message)> OnText;

    // The last message of kind `t` once one arrived, else null.
    const Json* Last(const std::string& t) const {
        for (auto it = texts_.rbegin(); it != texts_.rend(); ++it) {
            if ((*it)["t"] == t) {
                return &*it;
            }
        }
        return nullptr;
    }
    bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 10000);
    }
    bool WaitForHost(const std::string& item, const Json& value) {
        return WaitFor([&] {
            const Json* host = Last("host");
            return host != nullptr && (*host)["host"][item] == value;
        });
    }

    QWebSocket& Socket() { return socket_; }
    int Tiles() const { return tiles_; }

private:
    QWebSocket socket_;
    std::vector<Json> texts_;
    int tiles_ = 0;
};

std::unique_ptr<Panel> RoutePanel() {
    return BuildPanel(LoadScene(std::string(ZOLT_EXAMPLES_DIR) + "/route.json"),
                      StandardElements());
}

// A server for a session on a free port of loopback. A test declares it after the session it
// serves, so that it ends first, as show --serve ends its server before the window.
struct Served {
    Served(PanelSession& session, const std::string& key)
        : Server(std::make_unique<PanelServer>(session, key)) {
        QString error;
        const std::optional<quint16> listening = Server->Listen(QHostAddress::LocalHost, 0, error);
        EXPECT_TRUE(listening) << error.toStdString();
        Port = listening.value_or(0);
    }

    std::unique_ptr<PanelServer> Server;
    quint16 Port = 0;
};

// show --serve: what the window's operator does reaches the pages, which only watch.
TEST(PanelServerTest, PagesWatchTheWindowOperate) {
    const auto panel = RoutePanel();
    PanelWindow window(*panel);
    PanelSession& session = window.Surface().Session();
    const Served served(session, "");
    PageClient page(served.Port);
    ASSERT_TRUE(page.WaitFor([&] { return page.Last("role") != nullptr && page.Tiles() == 1; }));
    EXPECT_EQ((*page.Last("hello"))["operable"], false);
    EXPECT_EQ((*page.Last("role"))["seatFree"], false);

    QTest::keyClicks(&window.CommandLineEdit(), "FHAE,10G1");
    EXPECT_TRUE(page.WaitForHost("CommandLine", "FHAE,10G1"));
    // A click on a signal in the window repaints it in the page.
    const vcl::TGraphicControl& signal = *panel->Elements()[1].Control;
    QTest::mouseClick(&window.Surface(), Qt::LeftButton, {},
                      QPoint(signal.Left + signal.Width / 2, signal.Top + signal.Height / 2));
    EXPECT_TRUE(page.WaitFor([&] { return page.Tiles() > 1; }));

    page.Send(R"({"t":"claim","key":""})");
    EXPECT_TRUE(page.WaitFor([&] { return page.Last("refused") != nullptr; }));
    const std::string before = session.HostWindow().CommandLine.Text;
    page.Send(R"({"t":"type","text":"ANDERS"})");
    QTest::qWait(200);
    EXPECT_EQ(std::string(session.HostWindow().CommandLine.Text), before);
}

// A page that leaves while its menu is open changes nothing, and the server serves on.
TEST(PanelServerTest, AnOperatorLeavingWithAMenuOpenChangesNothing) {
    const auto panel = RoutePanel();
    PanelSession session(*panel);
    const Served served(session, "schluessel-0123456789");
    const quint16 port = served.Port;
    session.SetUserInterface(&served.Server->Dialogs());
    {
        PageClient page(port);
        ASSERT_TRUE(page.WaitFor([&] { return page.Last("role") != nullptr; }));
        page.Send(R"({"t":"claim","key":"schluessel-0123456789"})");
        ASSERT_TRUE(page.WaitFor([&] {
            return page.Last("role") != nullptr && (*page.Last("role"))["operating"] == true;
        }));
        page.OnText = [&](const Json& message) {
            if (message["t"] == "menu") {
                page.Socket().abort();
            }
        };
        page.Send(R"({"t":"menu","x":100,"y":50})");
        ASSERT_TRUE(page.WaitFor([&] { return page.Last("menu") != nullptr; }));
        EXPECT_EQ((*page.Last("menu"))["items"][0]["caption"], "10G1");
        QTest::qWait(200);
    }
    EXPECT_EQ(std::string(session.HostWindow().CommandLine.Text), "");
    PageClient next(port);
    ASSERT_TRUE(next.WaitFor([&] { return next.Last("role") != nullptr; }));
    EXPECT_EQ((*next.Last("role"))["seatFree"], true);
    EXPECT_EQ(served.Server->PageCount(), 1U);
}

// A pick does what the menu item does on the desktop; a message beyond the bound closes
// only the page that sent it.
TEST(PanelServerTest, APickWritesTheCommandAndAHugeMessageClosesOnlyItsPage) {
    const auto panel = RoutePanel();
    PanelSession session(*panel);
    const Served served(session, "schluessel-0123456789");
    const quint16 port = served.Port;
    session.SetUserInterface(&served.Server->Dialogs());
    PageClient viewer(port);
    PageClient page(port);
    ASSERT_TRUE(page.WaitFor([&] { return page.Last("role") != nullptr; }));
    page.Send(R"({"t":"claim","key":"schluessel-0123456789"})");
    // "FHAE" is the fourth item, after the identity, a separator and "FAE".
    page.OnText = [&](const Json& message) {
        if (message["t"] == "menu" && message["items"][3]["caption"] == "FHAE") {
            page.Send(R"({"t":"pick","path":[3]})");
        }
    };
    page.Send(R"({"t":"menu","x":100,"y":50})");
    EXPECT_TRUE(viewer.WaitForHost("CommandLine", "FHAE,10G1"));

    page.Send(std::string(kMaxPageMessageBytes + 1, ' '));
    EXPECT_TRUE(
        page.WaitFor([&] { return page.Socket().state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(viewer.WaitFor([&] { return served.Server->PageCount() == 1; }));
    EXPECT_EQ(viewer.Socket().state(), QAbstractSocket::ConnectedState);
}

// The command line's options for serving, checked before anything is served.
class ServeOptionsTest : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args) {
        err_.str({});
        std::ostringstream out;
        return RunPanelCli(args, out, err_, false, vcl::SystemFiles(), &AddServing);
    }
    std::ostringstream err_;
};

TEST_F(ServeOptionsTest, RefusesWhatCannotBeServed) {
    const std::string scene = std::string(ZOLT_EXAMPLES_DIR) + "/route.json";
    const std::filesystem::path shortKey =
        std::filesystem::temp_directory_path() / "zolt_serve_short.key";
    std::ofstream(shortKey) << "kurz\n";
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"serve", scene, "--listen", "127.0.0.1"}, "ADDR:PORT erwartet"},
        {{"serve", scene, "--listen", "127.0.0.1:70000"}, "ADDR:PORT erwartet"},
        {{"serve", scene, "--listen", "::1:80"}, "ADDR:PORT erwartet"},
        {{"serve", scene, "--operator-key-file", shortKey.string()}, "16 bis 1024 Zeichen"},
        {{"serve", scene, "--operator-key-file", "/nicht/da.key"}, "Schlüsseldatei"},
        {{"serve", scene, "--listen", "rechner:80"}, "keine IP-Adresse"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Run(c.Args), 0) << c.Args.back();
        EXPECT_NE(err_.str().find(c.Message), std::string::npos)
            << c.Args.back() << ": " << err_.str();
    }
    std::filesystem::remove(shortKey);
}

TEST_F(ServeOptionsTest, ShowTakesServeWithOrWithoutAnAddress) {
    const std::string scene = std::string(ZOLT_EXAMPLES_DIR) + "/route.json";
    std::ostringstream out;
    // Without serving the program has no --serve.
    EXPECT_NE(RunPanelCli({"show", scene, "--serve"}, out, err_), 0);
    EXPECT_NE(err_.str().find("--serve gibt es in diesem zolt-panel nicht"), std::string::npos)
        << err_.str();
    EXPECT_NE(Run({"show", "--serve", "[::1]", scene}), 0);
    EXPECT_NE(err_.str().find("mehr als eine SZENE"), std::string::npos) << err_.str();
}

} // namespace
} // namespace zolt
