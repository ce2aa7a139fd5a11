#include "PanelWindow.h"

#include "Render.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtUserInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cassert>
#include <filesystem>
#include <string_view>
#include <type_traits>

namespace zolt {

namespace {

void ShowStandardError(const std::exception& e) {
    vcl::UI().ShowError(vcl::StandardErrorText(e.what()));
}

vcl::TMouseButton ToMouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return vcl::TMouseButton::mbRight;
    case Qt::MiddleButton:
        return vcl::TMouseButton::mbMiddle;
    default:
        return vcl::TMouseButton::mbLeft;
    }
}

vcl::TShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

} // namespace

PanelWidget::PanelWidget(Panel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setFixedSize(panel.Size.cx, panel.Size.cy);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const PanelElement& element : panel_.Elements()) {
        element.Control->Parent = this;
    }
    // The panel is the tool's only view, whatever slot a control names.
    panel_.HostWindow().ViewTable.OnRepaint = [this](int) { repaint(); };
}

PanelWidget::~PanelWidget() {
    for (const PanelElement& element : panel_.Elements()) {
        element.Control->Parent = nullptr;
    }
    panel_.HostWindow().ViewTable.OnRepaint = nullptr;
}

QSize PanelWidget::sizeHint() const {
    return {panel_.Size.cx, panel_.Size.cy};
}

void PanelWidget::RepaintControl(vcl::TGraphicControl& control) {
    const QRect clip = vcl::ControlClip(control, rect());
    if (!clip.isEmpty()) {
        repaint(clip);
    }
}

vcl::TPoint PanelWidget::ClientOrigin() const {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y()};
}

void PanelWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    try {
        const QRect resized = PaintElements(painter, panel_, rect(), event->rect(), nullptr);
        // A control that sized itself shows at its new size in the next paint.
        if (!resized.isEmpty()) {
            QTimer::singleShot(0, this, [this, resized] { update(resized); });
        }
    } catch (const std::exception& e) {
        // A modal box must not open inside a paint event; show it once painting is over.
        const std::string message = e.what();
        QTimer::singleShot(0, this,
                           [message] { vcl::UI().ShowError(vcl::StandardErrorText(message)); });
    }
}

template <class F> void PanelWidget::Gesture(F&& gesture) {
    try {
        gesture();
    } catch (const std::exception& e) {
        ShowStandardError(e);
    }
    if (AfterGesture) {
        AfterGesture();
    }
}

void PanelWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int index = panel_.ElementAt({pos.x(), pos.y()});
    pressed_ = event->button() == Qt::LeftButton ? index : -1;
    if (index < 0) {
        return;
    }
    // The panel's window is the host's main form: a level crossing opens its menus from
    // the form's position.
    const QPoint form = window()->pos();
    panel_.HostWindow().FormLeft = form.x();
    panel_.HostWindow().FormTop = form.y();
    vcl::TGraphicControl& control = *panel_.Elements()[static_cast<std::size_t>(index)].Control;
    Gesture([&] {
        control.MouseDown(ToMouseButton(event->button()), ToShiftState(event->modifiers()),
                          vcl::Wrap32(std::int64_t{pos.x()} - control.Left),
                          vcl::Wrap32(std::int64_t{pos.y()} - control.Top));
    });
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int index = panel_.ElementAt({pos.x(), pos.y()});
    const bool sameControl = index >= 0 && index == pressed_;
    pressed_ = -1;
    if (!sameControl) {
        return;
    }
    vcl::TGraphicControl& control = *panel_.Elements()[static_cast<std::size_t>(index)].Control;
    Gesture([&] { control.Click(); });
}

void PanelWidget::contextMenuEvent(QContextMenuEvent* event) {
    const int index = panel_.ElementAt({event->pos().x(), event->pos().y()});
    if (index < 0) {
        return;
    }
    vcl::TGraphicControl& control = *panel_.Elements()[static_cast<std::size_t>(index)].Control;
    if (!control.PopupMenu) {
        return;
    }
    const QPoint global = event->globalPos();
    Gesture([&] { control.PopupMenu->Popup(global.x(), global.y()); });
}

PanelWindow::PanelWindow(Panel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel), surface_(new PanelWidget(panel, this)),
      commandLine_(new QLineEdit(this)), process_(new QPushButton("Verarbeiten", this)),
      cancel_(new QPushButton("Abbrechen", this)), prompt_(new QLabel(this)),
      status_(new QLabel(this)), log_(new QPlainTextEdit(this)) {
    setWindowTitle("zolt-panel");
    surface_->AfterGesture = [this] { SyncFromHost(); };

    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(commandLine_, 1);
    commandRow->addWidget(process_);
    commandRow->addWidget(cancel_);

    log_->setReadOnly(true);
    log_->setPlaceholderText("Verarbeitete Befehle");
    log_->setMaximumBlockCount(1000);
    log_->setFixedHeight(80);

    auto* group = new QGroupBox("Bedienflächen anzeigen", this);
    auto* boxes = new QHBoxLayout(group);
    ForEachHostItem(panel_.HostWindow(), [&](std::string_view name, auto& item) {
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, HostCheckBox>) {
            // "ShowGleis" is the box "Gleis".
            constexpr std::string_view kPrefix = "Show";
            assert(name.starts_with(kPrefix) && "the check boxes are the Show... items");
            auto* box =
                new QCheckBox(vcl::ToQString(std::string(name.substr(kPrefix.size()))), group);
            box->setChecked(item.Checked);
            HostCheckBox* target = &item;
            QObject::connect(box, &QCheckBox::toggled, this, [this, target](bool checked) {
                target->Checked = checked;
                surface_->update();
            });
            boxes->addWidget(box);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(surface_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(commandRow);
    layout->addWidget(prompt_);
    layout->addWidget(status_);
    layout->addWidget(log_);
    layout->addWidget(group);

    QObject::connect(commandLine_, &QLineEdit::textEdited, this, [this](const QString& text) {
        panel_.HostWindow().CommandLine.Text = vcl::FromQString(text);
    });
    QObject::connect(process_, &QPushButton::clicked, this, [this] { Process(); });
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
    SyncFromHost();
}

void PanelWindow::SyncFromHost() {
    const PanelHost& host = panel_.HostWindow();
    const QString command = vcl::ToQString(host.CommandLine.Text);
    if (commandLine_->text() != command) {
        commandLine_->setText(command);
    }
    process_->setEnabled(host.ProcessButton.Enabled);
    cancel_->setEnabled(host.CancelButton.Enabled);
    prompt_->setText(vcl::ToQString(host.PromptText.Text));
    status_->setText(vcl::ToQString(host.StatusText.Text));
}

void PanelWindow::Process() {
    PanelHost& host = panel_.HostWindow();
    if (!host.CommandLine.Text.empty()) {
        log_->appendPlainText(vcl::ToQString(host.CommandLine.Text));
    }
    Cancel();
}

void PanelWindow::Cancel() {
    PanelHost& host = panel_.HostWindow();
    host.CommandLine.Text.clear();
    host.PromptText.Text.clear();
    host.Globals.RouteEntryStage = 0;
    host.Globals.ShuntRouteEntry = 0;
    panel_.ClearSelections();
    host.ProcessButton.Enabled = false;
    host.CancelButton.Enabled = false;
    SyncFromHost();
    surface_->update();
}

QString PanelWindowTitle(const std::string& scenePath) {
    return vcl::ToQString(
               vcl::PrintablePath(std::filesystem::path(scenePath).filename().string())) +
           QStringLiteral(" – zolt-panel");
}

int ShowPanel(Panel& panel, const std::string& scenePath) {
    PanelWindow window(panel);
    window.setWindowTitle(PanelWindowTitle(scenePath));
    vcl::QtUserInterface ui(&window);
    vcl::ScopedUserInterface scoped(ui);
    window.show();
    return QApplication::exec();
}

} // namespace zolt
