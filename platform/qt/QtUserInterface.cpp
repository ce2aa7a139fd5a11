#include <zolt/platform/Forms.h>
#include <zolt/platform/qt/QtConversions.h>
#include <zolt/platform/qt/QtUserInterface.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>

namespace vcl {

namespace {

// The application's display name, which is its name unless the program sets another.
QString Title() {
    return QGuiApplication::applicationDisplayName();
}

// Keeps a dialog with its frame inside the free area of its screen at any scale: Qt sizes
// its file dialog for a large screen, and at scale 2 on 1366 x 768 its buttons ended below
// the screen.
void FitToScreen(QWidget& dialog, const QWidget* parent) {
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // The frame the window manager gave the dialog, or else the main window.
    QSize frame = dialog.frameGeometry().size() - dialog.geometry().size();
    if (frame.isEmpty() && parent != nullptr && parent->isWindow()) {
        frame = parent->frameGeometry().size() - parent->geometry().size();
    }
    frame = frame.expandedTo(QSize(0, 0));
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    // The layout would set a least size of its own, larger than the screen.
    if (QLayout* layout = dialog.layout()) {
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    }
    dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(room));
    dialog.setMaximumSize(room);
    const QSize size = dialog.sizeHint().expandedTo(dialog.size()).boundedTo(room);
    dialog.resize(size);
    dialog.move(available.left() + (available.width() - size.width() - frame.width()) / 2,
                available.top() + (available.height() - size.height() - frame.height()) / 2);
}

} // namespace

QtUserInterface::~QtUserInterface() {
    if (waitCursorShown_) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void QtUserInterface::ShowMessage(const std::string& text) {
    QMessageBox::information(parent_, Title(), ToQString(text), QMessageBox::Ok);
}

void QtUserInterface::ShowWarning(const std::string& text) {
    QMessageBox::warning(parent_, Title(), ToQString(text), QMessageBox::Ok);
}

void QtUserInterface::ShowError(const std::string& text) {
    QMessageBox::critical(parent_, Title(), ToQString(text), QMessageBox::Ok);
}

std::optional<std::string> QtUserInterface::InputQuery(const std::string& caption,
                                                       const std::string& prompt,
                                                       const std::string& defaultText) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(ToQString(caption));
    dialog.setLabelText(ToQString(prompt));
    dialog.setTextValue(ToQString(defaultText));
    // The dialog's layout sets its least size from its parts, so the text field is widened.
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        field->setMinimumWidth(InputBoxWidth(caption, dialog));
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FromQString(dialog.textValue());
}

int InputBoxWidth(const std::string& caption, const QWidget& box) {
    // The title bar's font is the system's; the box's font with room for the window
    // buttons on either side is a fair stand-in for it.
    constexpr int kTitleBarButtons = 120;
    return box.fontMetrics().horizontalAdvance(ToQString(caption)) + kTitleBarButtons;
}

void FillQMenu(QMenu& menu, const TMenuItem& parent, TMenuItem*& chosen) {
    for (TMenuItem* item : parent.SubItems()) {
        if (!item->Visible) {
            continue;
        }
        if (item->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        const QString caption = ToQString(item->Caption);
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(caption);
            sub->setEnabled(item->Enabled);
            FillQMenu(*sub, *item, chosen);
            continue;
        }
        QAction* action = menu.addAction(caption);
        action->setEnabled(item->Enabled);
        QObject::connect(action, &QAction::triggered, &menu, [&chosen, item] { chosen = item; });
    }
}

QStringList NameFiltersFromFilter(const std::string& filter) {
    // The filter is "description|pattern|description|pattern..."; Qt wants "description
    // (pattern)" with blanks between several patterns where the filter has ";".
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return result;
}

std::optional<std::string> QtUserInterface::ExecuteOpenDialog(const OpenDialogRequest& request) {
    QFileDialog dialog(parent_, ToQString(request.Title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist; opening it then fails the way a missing file does.
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters = NameFiltersFromFilter(request.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!request.DefaultExt.empty()) {
        dialog.setDefaultSuffix(ToQString(request.DefaultExt));
    }
    if (!request.InitialDir.empty()) {
        dialog.setDirectory(ToQString(request.InitialDir));
    }
    // Once shown: the dialog sets its sizes as it opens.
    QTimer::singleShot(0, &dialog, [&dialog, this] { FitToScreen(dialog, parent_); });
    // A visible wait cursor would hide that the dialog expects input.
    bool restoreWait = waitCursorShown_;
    if (restoreWait) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    int result = dialog.exec();
    if (restoreWait) {
        QGuiApplication::restoreOverrideCursor();
    }
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return FromQString(dialog.selectedFiles().first());
}

void QtUserInterface::SetCursor(TCursor cursor) {
    bool wantWait = cursor == TCursor::crHourGlass;
    if (wantWait == waitCursorShown_) {
        return;
    }
    if (wantWait) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    waitCursorShown_ = wantWait;
}

void QtUserInterface::PresentPopup(TPopupMenu& menu, TPoint screen) {
    QMenu qmenu(parent_);
    TMenuItem* chosen = nullptr;
    FillQMenu(qmenu, menu.Items(), chosen);
    qmenu.exec(QPoint(screen.X, screen.Y));
    // An error in the item's handler must not unwind through Qt's event loop; like any
    // event handler's error it goes to the standard error box.
    if (chosen != nullptr) {
        Application.Guard([chosen] { chosen->Click(); });
    }
}

} // namespace vcl
