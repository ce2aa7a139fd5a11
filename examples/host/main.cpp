// A host application of the track-diagram element controls, as a signal box program built on
// the library would be: a panel with controls of every family, the command line they write
// their commands into, "Verarbeiten" and "Abbrechen", and the status line.
//
//   zolt-host-example [LAYOUT]             opens the window on the layout file (of either
//                                          version; by default examples/Bahnhof.dat)
//   zolt-host-example --selftest [LAYOUT]  opens it, picks a menu command, enters a route,
//                                          processes both and exits 0 when the window
//                                          showed each step
#include <zolt/elements/BahnUG.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Hauptgleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/elements/Sonst.h>
#include <zolt/elements/Strecke.h>
#include <zolt/elements/Weichen.h>
#include <zolt/layout/LoadLayout.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

void Place(vcl::TGraphicControl& control, int left, int top, int width, int height) {
    control.Left = left;
    control.Top = top;
    control.Width = width;
    control.Height = height;
}

// The controls the window reaches later; the panel widget owns them.
struct Controls {
    zolt::TGleis* Track = nullptr;
    zolt::TSignal* Start = nullptr;
    zolt::TSignal* Destination = nullptr;
};

// The controls of the panel, one or two of each family, and the tables of the layout,
// which their status lines read.
Controls BuildPanel(zolt::PanelWidget& panel, const std::string& layout) {
    panel.SetPanelSize(560, 260);
    panel.HostWindow().SetTables(zolt::LoadLayout(layout));
    Controls controls;

    auto& track = panel.Add<zolt::TGleis>();
    Place(track, 10, 10, 80, 56);
    track.TrackLength = 76;
    track.BendX = 30;
    track.ElementName = "4";
    controls.Track = &track;

    auto& points = panel.Add<zolt::TWeiche>();
    Place(points, 100, 10, 80, 64);
    points.PointsOffset = 20;
    points.StraightLength = 50;
    points.BranchLength = 50;
    points.BranchRows = 1;
    points.TableIndex = 1;
    points.ElementName = "5";

    auto& block = panel.Add<zolt::THauptgleis>();
    Place(block, 10, 100, 140, 12);
    block.TableIndex = 1;
    block.ElementName = "1";
    block.TrainNumber = "4711";

    auto& line = panel.Add<zolt::TStrecke>();
    Place(line, 170, 97, 18, 18);
    line.ElementName = "S1";

    // Two signals: a click on one and then on the other enters a route between them.
    for (const int left : {210, 380}) {
        auto& signal = panel.Add<zolt::TSignal>();
        signal.Left = left;
        signal.Top = 10;
        signal.AreaPrefix = "20";
        signal.ElementName = left == 210 ? "N1" : "N2";
        (left == 210 ? controls.Start : controls.Destination) = &signal;
    }

    auto& crossing = panel.Add<zolt::TBahnUG>();
    Place(crossing, 210, 150, 76, 66);
    crossing.CrossingX = 28;
    crossing.TrackRight = 76;
    crossing.ElementName = "1A";

    auto& plate = panel.Add<zolt::TSonst>();
    plate.Left = 10;
    plate.Top = 160;
    plate.NamePrefix = "Bf ";
    plate.ElementName = "Nord";
    return controls;
}

// The window: the panel in a scroll area, below it the command line, the two buttons, the
// prompt and the status line, all kept in step by the panel widget's signals.
class HostWindow : public QWidget {
public:
    explicit HostWindow(const std::string& layoutFile) {
        setWindowTitle("Stellwerk – Beispiel");
        controls_ = BuildPanel(*panel_, layoutFile);
        auto* scroll = new QScrollArea;
        scroll->setWidget(panel_);
        scroll->setWidgetResizable(false);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(commandLine_, 1);
        buttons->addWidget(process_);
        buttons->addWidget(cancel_);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(scroll, 1);
        layout->addLayout(buttons);
        layout->addWidget(prompt_);
        layout->addWidget(status_);
        resize(620, 400);
        process_->setEnabled(false);
        cancel_->setEnabled(false);

        // The controls write into the host; the window shows what they wrote.
        connect(panel_, &zolt::PanelWidget::commandLineChanged, this, [this](const QString& text) {
            // Not while the user types: the line already shows it, with the cursor in place.
            if (commandLine_->text() != text) {
                commandLine_->setText(text);
            }
        });
        connect(panel_, &zolt::PanelWidget::hostItemChanged, this, [this](const QString& item) {
            const zolt::PanelHost& host = panel_->HostWindow();
            if (item == "ProcessButton") {
                process_->setEnabled(host.ProcessButton.Enabled);
            } else if (item == "CancelButton") {
                cancel_->setEnabled(host.CancelButton.Enabled);
            } else if (item == "PromptText") {
                prompt_->setText(QString::fromStdString(host.PromptText.Text));
            } else if (item == "StatusText") {
                status_->setText(QString::fromStdString(host.StatusText.Text));
            }
        });
        connect(panel_, &zolt::PanelWidget::routeEntryStageChanged, this, [this](int stage) {
            setWindowTitle(stage == 1   ? "Stellwerk – Beispiel: Fahrstraße, Ziel wählen"
                           : stage == 2 ? "Stellwerk – Beispiel: Fahrstraße eingegeben"
                                        : "Stellwerk – Beispiel");
        });
        // An operating application would send the command to the signal box here.
        connect(panel_, &zolt::PanelWidget::commandProcessed, this,
                [this](const QString& command) { status_->setText("Verarbeitet: " + command); });
        connect(panel_, &zolt::PanelWidget::commandCancelled, this,
                [this] { status_->setText("Abgebrochen"); });

        // What the user does in the window goes to the panel's command line.
        connect(commandLine_, &QLineEdit::textEdited, this,
                [this](const QString& text) { panel_->Session().Typed(text.toStdString()); });
        connect(commandLine_, &QLineEdit::returnPressed, process_, &QPushButton::click);
        connect(process_, &QPushButton::clicked, this, [this] { panel_->Session().Process(); });
        connect(cancel_, &QPushButton::clicked, this, [this] { panel_->Session().Cancel(); });
    }

    zolt::PanelWidget& Panel() { return *panel_; }
    const Controls& PanelControls() const { return controls_; }
    QLineEdit& CommandLine() { return *commandLine_; }
    QPushButton& ProcessButton() { return *process_; }
    QLabel& StatusLine() { return *status_; }

private:
    // The widget owns the panel, its host and its controls; the window owns the widget.
    zolt::PanelWidget* panel_ = new zolt::PanelWidget;
    Controls controls_;
    QLineEdit* commandLine_ = new QLineEdit;
    QPushButton* process_ = new QPushButton("Verarbeiten");
    QPushButton* cancel_ = new QPushButton("Abbrechen");
    QLabel* prompt_ = new QLabel;
    QLabel* status_ = new QLabel;
};

bool Expect(bool ok, const char* what) {
    std::cout << (ok ? "ok:     " : "FAILED: ") << what << "\n";
    return ok;
}

// What a user does first with the window, checked on what it shows.
int SelfTest(HostWindow& window) {
    bool ok = true;
    ok &= Expect(!window.Panel().HostWindow().Tables().GleisTab.empty(),
                 "the layout's tracks are loaded");
    const QImage picture = window.Panel().grab().toImage();
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            lit += picture.pixel(x, y) != qRgb(0, 0, 0);
        }
    }
    ok &= Expect(lit > 0, "the controls painted the panel");

    // A command from a track's menu, as the user picks it there.
    window.PanelControls().Track->FAEItem->Click();
    ok &= Expect(window.CommandLine().text().startsWith("FAE"),
                 "the menu command stands in the command line");
    ok &= Expect(window.ProcessButton().isEnabled(), "\"Verarbeiten\" is enabled");
    window.ProcessButton().click();
    ok &= Expect(window.CommandLine().text().isEmpty(), "\"Verarbeiten\" cleared the line");
    ok &= Expect(window.StatusLine().text().startsWith("Verarbeitet: FAE"),
                 "the status line names the processed command");

    // A route: the start signal, then the destination.
    window.PanelControls().Start->Click();
    ok &= Expect(window.windowTitle().endsWith("Ziel wählen"),
                 "the window asks for the route's destination");
    window.PanelControls().Destination->Click();
    ok &= Expect(window.CommandLine().text().contains("N1") &&
                     window.CommandLine().text().contains("N2"),
                 "two signal clicks entered a route");
    window.ProcessButton().click();
    ok &= Expect(window.Panel().HostWindow().Globals.RouteEntryStage == 0,
                 "\"Verarbeiten\" ended the route entry");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool selfTest = argc > 1 && std::strcmp(argv[1], "--selftest") == 0;
    const int layoutArgument = selfTest ? 2 : 1;
    const std::string layout = argc > layoutArgument ? argv[layoutArgument] : ZOLT_EXAMPLE_LAYOUT;
    std::unique_ptr<HostWindow> window;
    try {
        window = std::make_unique<HostWindow>(layout);
    } catch (const zolt::LayoutError& e) {
        // The reason, in German, as the converter gives it.
        std::cerr << layout << ": " << e.what() << "\n";
        return 1;
    }
    window->show();
    if (selfTest) {
        QApplication::processEvents();
        return SelfTest(*window);
    }
    return QApplication::exec();
}
