// A host application of the track-diagram element controls: it lays out a track, a set of
// points, a main track and a signal on a panel, paints them into a picture through the Qt
// canvas, shows them in the panel window and hands a menu command to the host, as a signal
// box program built on the library would.
#include "elements/Gleis.h"
#include "elements/Hauptgleis.h"
#include "elements/Signal.h"
#include "elements/Weichen.h"
#include "panel/Panel.h"
#include "panel/qt/PanelWindow.h"
#include "panel/qt/Render.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <iostream>
#include <utility>

namespace {

// A control of the class, created on the panel and seen as its own type.
template <class Element> Element& Add(zolt::Panel& panel) {
    return static_cast<Element&>(*panel.AddElement(Element::Description()).Control);
}

void Place(vcl::TGraphicControl& control, int left, int top, int width, int height) {
    control.Left = left;
    control.Top = top;
    control.Width = width;
    control.Height = height;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    zolt::Panel panel;
    panel.Size = {320, 200};

    auto& track = Add<zolt::TGleis>(panel);
    Place(track, 10, 10, 80, 56);
    track.TrackLength = 76;
    track.BendX = 30;
    track.StateBits = 2; // green: a route is set over it
    track.ElementName = "4";

    auto& points = Add<zolt::TWeiche>(panel);
    Place(points, 100, 10, 80, 64);
    points.StraightLength = 50;
    points.BranchLength = 50;
    points.StateBits = 1; // red: occupied

    auto& block = Add<zolt::THauptgleis>(panel);
    Place(block, 10, 100, 140, 12);
    block.TableIndex = 1;
    block.TrainNumber = "4711";

    // Fields by name, as a host that reads its layout from a file of its own sets them.
    const zolt::PanelElement& signal = panel.AddElement(zolt::TSignal::Description());
    for (const auto& [name, value] : {std::pair<const char*, zolt::FieldValue>{"Left", 200},
                                      {"Top", 90},
                                      {"AreaPrefix", "20"},
                                      {"ElementName", "N1"},
                                      {"Aspect", 1}}) {
        signal.Class->FindField(name)->Set(*signal.Control, value);
    }

    const QImage picture = zolt::RenderPanel(panel, nullptr);
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            lit += picture.pixel(x, y) != qRgb(0, 0, 0);
        }
    }
    if (lit == 0) {
        std::cerr << "zolt-host-example: the controls painted nothing\n";
        return 1;
    }

    // A menu command goes to the host's command line, where the host processes it.
    track.FAEItem->Click();
    const std::string& command = panel.HostWindow().CommandLine.Text;
    std::cout << lit << " pixels painted; command line: " << command << "\n";
    if (command.empty()) {
        std::cerr << "zolt-host-example: the track wrote no command\n";
        return 1;
    }

    zolt::PanelWindow window(panel);
    window.show();
    QTimer::singleShot(200, &application, &QCoreApplication::quit);
    return application.exec();
}
