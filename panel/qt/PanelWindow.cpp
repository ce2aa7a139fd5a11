/*
 * Builds the window around a PanelWidget and keeps a set of plain Qt controls in step with the
 * panel's host. Edits and clicks go to the PanelSession or straight to a host item; the session
 * reports the change back to the window as its observer, and ShowHostItems copies the host's
 * values into the controls, so the host stays the one source of what is shown. Fitting works in
 * two stages: FitToScreen records the frame it reckoned with, and later move and resize events fit
 * again if the frame has become a different one. ShowPanel joins window, dialogs and event loop.
 */
#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/platform/Files.h>
#include <zolt/platform/UserInterface.h>
#include <zolt/platform/qt/QtConversions.h>
#include <zolt/platform/qt/QtUserInterface.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace zolt {

namespace {

// A scroll area that asks for room for the whole panel; the window bounds it to the screen.
class PanelScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // QScrollArea's own hint is capped by the font size, which would open a large panel cropped.
    // With a frame 1 wide, a 640 x 480 panel asks for 642 x 482. The surface must be set before
    // this is called.
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame, frame);
    }
};

} // namespace

PanelWindow::PanelWindow(Panel& panel, QWidget* parent)
    : QWidget(parent), area_(new PanelScrollArea(this)), surface_(new PanelWidget(panel)),
      commandLine_(new QLineEdit(this)), process_(new QPushButton("Verarbeiten", this)),
      cancel_(new QPushButton("Abbrechen", this)), zoom_(new QSpinBox(this)),
      prompt_(new QLabel(this)), status_(new QLabel(this)), log_(new QPlainTextEdit(this)) {
    setWindowTitle("zolt-panel");
    // The scroll area takes ownership of the surface, which was created without a parent.
    area_->setWidget(surface_);
    area_->setBackgroundRole(QPalette::Dark);
    // The zoom keys work wherever the focus is.
    for (QAction* action :
         {&surface_->ZoomInAction(), &surface_->ZoomOutAction(), &surface_->ActualSizeAction()}) {
        action->setShortcutContext(Qt::WindowShortcut);
    }
    PanelSession& session = surface_->Session();
    session.AddObserver(*this);

    zoom_->setRange(kMinZoom, kMaxZoom);
    zoom_->setSuffix("×");
    // Set before the connections below, so that showing the present zoom does not count as a
    // change.
    zoom_->setValue(surface_->Zoom());
    zoom_->setToolTip("Strg+Mausrad, Strg++ und Strg+-");
    // The two connections form a loop that ends by itself: setValue() with the value already shown
    // emits nothing.
    connect(zoom_, &QSpinBox::valueChanged, surface_, &PanelWidget::SetZoom);
    connect(surface_, &PanelWidget::zoomChanged, zoom_, &QSpinBox::setValue);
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
    // Beyond this many lines the log drops its oldest ones.
    log_->setMaximumBlockCount(static_cast<int>(PanelSession::kLogLines));
    log_->setFixedHeight(80);

    auto* group = new QGroupBox("Bedienflächen anzeigen", this);
    auto* boxes = new QHBoxLayout(group);
    for (const PanelCheckBox& each : session.CheckBoxes()) {
        auto* box = new QCheckBox(vcl::ToQString(each.Caption), group);
        // Checked before toggled is connected, so that building the box does not write to the
        // host.
        box->setChecked(each.Item->Checked);
        // The lambda copies the item's pointer, as `each` is gone once the loop moves on.
        HostCheckBox* target = each.Item;
        connect(box, &QCheckBox::toggled, this,
                [target](bool checked) { target->Checked = checked; });
        boxes->addWidget(box);
        boxes_.emplace_back(target, box);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area_, 1);
    layout->addLayout(commandRow);
    layout->addWidget(prompt_);
    layout->addWidget(status_);
    layout->addWidget(log_);
    layout->addWidget(group);

    // textEdited reports only the user's typing, not setText(), so ShowHostItems can write the
    // line without its text coming back through Typed().
    connect(commandLine_, &QLineEdit::textEdited, this,
            [this](const QString& text) { surface_->Session().Typed(vcl::FromQString(text)); });
    // Return goes through the button, whose click() does nothing while it is disabled, so the
    // host's ProcessButton.Enabled governs the key too.
    connect(commandLine_, &QLineEdit::returnPressed, process_, &QPushButton::click);
    connect(process_, &QPushButton::clicked, this, [this] { Process(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    // The panel has the keyboard first; Tab leads on to the command line and the buttons.
    setTabOrder(surface_, commandLine_);
    surface_->setFocus();
    // The observer hears only changes, so the first state has to be fetched here.
    ShowHostItems();
}

// The surface is a child widget and is deleted only after this body, by QWidget's destructor, so
// its session can still be reached. Left registered, the window would be called after its own part
// is gone.
PanelWindow::~PanelWindow() {
    surface_->Session().RemoveObserver(*this);
}

void PanelWindow::HostItemChanged(std::string_view) {
    ShowHostItems();
}

void PanelWindow::CommandWritten(const std::string& command) {
    log_->appendPlainText(vcl::ToQString(command));
}

void PanelWindow::ShowHostItems() {
    const PanelHost& host = surface_->HostWindow();
    const QString command = vcl::ToQString(host.CommandLine.Text);
    // setText() moves the cursor to the end. While the user types in the middle of the line the
    // host already holds the same text, and skipping the write leaves the cursor where it is.
    if (commandLine_->text() != command) {
        commandLine_->setText(command);
    }
    process_->setEnabled(host.ProcessButton.Enabled);
    cancel_->setEnabled(host.CancelButton.Enabled);
    prompt_->setText(vcl::ToQString(host.PromptText.Text));
    status_->setText(vcl::ToQString(host.StatusText.Text));
    for (const auto& [item, box] : boxes_) {
        // An unchanged state emits no toggled, so this does not echo back to the host.
        box->setChecked(item->Checked);
    }
}

void PanelWindow::Process() {
    surface_->Session().Process();
}

void PanelWindow::Cancel() {
    surface_->Session().Cancel();
}

// Margins are the distance between the two rectangles: with the frame's top at 100 and the
// content's at 130, the top margin is 30. Without a frame both are equal and all margins are 0.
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
    // Stored before resize() and move(), whose events call FitAgainOnceFramed; with the old frame
    // still stored they would start another fit from within this one.
    fittedFrame_ = frame;
    // The minimum is applied last and wins over the screen. A hint of 1200 x 900 on 1000 x 800
    // available with a 30 pixel title bar gives 1000 x 770.
    const QSize size =
        sizeHint().boundedTo(available.size().shrunkBy(frame)).expandedTo(minimumSizeHint());
    resize(size);
    const QSize framed = size.grownBy(frame);
    // move() places the frame, not the content, hence the framed size. A window larger than the
    // screen starts at the available area's top left corner instead of beyond it.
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

// A user's own move or resize leaves the margins as they are and so causes no new fit.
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

// "scenes/yard.json" becomes "yard.json – zolt-panel".
QString PanelWindowTitle(const std::string& scenePath) {
    return vcl::ToQString(
               vcl::PrintablePath(std::filesystem::path(scenePath).filename().string())) +
           QStringLiteral(" – zolt-panel");
}

// `Opened` runs before the window is visible and before the dialogs are installed. The locals end
// in reverse order: the user interface is uninstalled, then destroyed, and the window it was given
// goes last.
int ShowPanel(Panel& panel, const std::string& scenePath, const ShowRequest& request) {
    PanelWindow window(panel);
    PanelSession& session = window.Surface().Session();
    if (request.Opened) {
        request.Opened(session);
    }
    window.setWindowTitle(PanelWindowTitle(scenePath));
    vcl::QtUserInterface ui(&window);
    vcl::ScopedUserInterface scoped(ui);
    window.ShowFitted();
    // Closing only hides this window, as it lives on the stack, so the session can still be handed
    // to `Closing` after the loop.
    const int code = QApplication::exec();
    if (request.Closing) {
        request.Closing(session);
    }
    return code;
}

} // namespace zolt
