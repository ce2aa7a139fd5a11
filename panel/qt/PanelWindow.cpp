#include "PanelWindow.h"

#include "platform/Files.h"
#include "platform/UserInterface.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cassert>
#include <filesystem>
#include <string_view>
#include <type_traits>

namespace zolt {

namespace {

// A scroll area that asks for room for the whole panel; the window bounds it to the screen.
class PanelScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame, frame);
    }
};

} // namespace

PanelWindow::PanelWindow(Panel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel), entry_(panel), area_(new PanelScrollArea(this)),
      surface_(new PanelWidget(panel)), commandLine_(new QLineEdit(this)),
      process_(new QPushButton("Verarbeiten", this)), cancel_(new QPushButton("Abbrechen", this)),
      zoom_(new QSpinBox(this)), prompt_(new QLabel(this)), status_(new QLabel(this)),
      log_(new QPlainTextEdit(this)) {
    setWindowTitle("zolt-panel");
    area_->setWidget(surface_);
    area_->setBackgroundRole(QPalette::Dark);
    // The command line keeps the focus, so Enter processes what the clicks wrote; the zoom
    // keys work wherever the focus is.
    surface_->setFocusPolicy(Qt::NoFocus);
    for (QAction* action :
         {&surface_->ZoomInAction(), &surface_->ZoomOutAction(), &surface_->ActualSizeAction()}) {
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(surface_, &PanelWidget::HostItemsChanged, this, [this] { SyncFromHost(); });

    zoom_->setRange(PanelWidget::kMinZoom, PanelWidget::kMaxZoom);
    zoom_->setSuffix("×");
    zoom_->setValue(surface_->Zoom());
    zoom_->setToolTip("Strg+Mausrad, Strg++ und Strg+-");
    connect(zoom_, &QSpinBox::valueChanged, surface_, &PanelWidget::SetZoom);
    connect(surface_, &PanelWidget::ZoomChanged, zoom_, &QSpinBox::setValue);
    auto* zoomLabel = new QLabel("Vergrößerung", this);
    zoomLabel->setBuddy(zoom_);

    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(commandLine_, 1);
    commandRow->addWidget(process_);
    commandRow->addWidget(cancel_);
    commandRow->addSpacing(12);
    commandRow->addWidget(zoomLabel);
    commandRow->addWidget(zoom_);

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
            connect(box, &QCheckBox::toggled, this, [this, target](bool checked) {
                target->Checked = checked;
                surface_->update();
            });
            boxes->addWidget(box);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area_, 1);
    layout->addLayout(commandRow);
    layout->addWidget(prompt_);
    layout->addWidget(status_);
    layout->addWidget(log_);
    layout->addWidget(group);

    connect(commandLine_, &QLineEdit::textEdited, this, [this](const QString& text) {
        entry_.Typed(vcl::FromQString(text));
        SyncFromHost();
    });
    connect(commandLine_, &QLineEdit::returnPressed, process_, &QPushButton::click);
    connect(process_, &QPushButton::clicked, this, [this] { Process(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
    commandLine_->setFocus();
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
    const std::string command = entry_.Process();
    if (!command.empty()) {
        log_->appendPlainText(vcl::ToQString(command));
    }
    SyncFromHost();
}

void PanelWindow::Cancel() {
    entry_.Cancel();
    SyncFromHost();
}

QMargins PanelWindow::Frame() const {
    const QRect inner = geometry();
    const QRect outer = frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void PanelWindow::FitToScreen() {
    const QScreen* on = screen();
    if (on == nullptr) {
        return;
    }
    const QRect available = on->availableGeometry();
    // The window system's frame is known once the window is shown; before, it counts as none.
    const QMargins frame = Frame();
    fittedFrame_ = frame;
    const QSize size =
        sizeHint().boundedTo(available.size().shrunkBy(frame)).expandedTo(minimumSizeHint());
    resize(size);
    const QSize framed = size.grownBy(frame);
    move(available.left() + std::max(0, (available.width() - framed.width()) / 2),
         available.top() + std::max(0, (available.height() - framed.height()) / 2));
}

void PanelWindow::ShowFitted() {
    FitToScreen();
    show();
    // Where the window system frames the window at once, the frame is fitted in as well; a
    // window manager that frames it later brings a move (FitAgainOnceFramed).
    FitToScreen();
}

void PanelWindow::FitAgainOnceFramed() {
    // A window manager frames the window some time after it is shown, and the window moves
    // into its frame; with the frame known the window fits again, frame included. A maximised
    // window is the window manager's to size.
    if (fittedFrame_ && Frame() != *fittedFrame_ &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        FitToScreen();
    }
}

void PanelWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FitAgainOnceFramed();
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitAgainOnceFramed();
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
    window.ShowFitted();
    return QApplication::exec();
}

} // namespace zolt
