// A host application's main as Qt programs write it: the application object first, then
// the windows, which live until main returns and end before the application object. One
// window owns its panel, the other holds the panel as a member and shows it in a child
// widget. Under AddressSanitizer a read of freed memory on the way out fails the test.
#include <zolt/elements/ElementArrays.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace {

class MainWindow : public QWidget {
public:
    MainWindow() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(own_);
        layout->addWidget(shown_);
        for (zolt::PanelWidget* widget : {own_, shown_}) {
            widget->SetPanelSize(200, 80);
            zolt::TSignal& signal = widget->Add<zolt::TSignal>();
            zolt::ElementArrays.Signale.push_back(&signal);
            zolt::ElementArrays.Gleise.push_back(&widget->Add<zolt::TGleis>());
        }
    }

    void Use() {
        show();
        QApplication::processEvents();
        own_->Session().Typed("FAE,10G1");
        shown_->ShownPanel().Elements()[0].Control->Click();
        grab();
    }

private:
    std::unique_ptr<zolt::Panel> panel_ = std::make_unique<zolt::Panel>();
    zolt::PanelWidget* own_ = new zolt::PanelWidget;
    zolt::PanelWidget* shown_ = new zolt::PanelWidget(*panel_);
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    MainWindow window;
    zolt::PanelWidget alone;
    alone.Add<zolt::TSignal>();
    alone.show();
    window.Use();
    return zolt::ElementArrays.Signale.size() == 2 ? 0 : 1;
}
