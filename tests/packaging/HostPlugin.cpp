// What a host's plugin does with the package: loads a layout, places a control that reads
// it, and shows both in a widget.
#include <zolt/Version.h>
#include <zolt/elements/Gleis.h>
#include <zolt/layout/LoadLayout.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QWidget>
#include <string>

static_assert(ZOLT_VERSION >= ZOLT_VERSION_CHECK(1, 0));

extern "C" QWidget* ZoltHostPluginWidget(const char* layout) {
    auto* widget = new zolt::PanelWidget;
    widget->HostWindow().SetTables(zolt::LoadLayout(layout));
    widget->Add<zolt::TGleis>().ElementName = "1";
    return widget;
}
