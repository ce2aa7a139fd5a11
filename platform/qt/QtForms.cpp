#include <zolt/platform/qt/QtConversions.h>
#include <zolt/platform/qt/QtForms.h>

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vcl {

namespace {

// Links a Qt widget back to the component it shows.
const char* const kComponentProperty = "vclComponent";

} // namespace

QFont MapFont(const TFormFont& font) {
    QFont result(MapFontFamily(font.Name));
    std::int32_t pixels = font.Height < 0 ? -font.Height : font.Height;
    int points = static_cast<int>(std::lround(pixels * 72.0 / 96.0));
    result.setPointSize(std::max(points, 1));
    return result;
}

QtFormWindow::QtFormWindow(TForm& form, QWidget* parent) : QWidget(parent) {
    setWindowTitle(ToQString(form.Caption));
    setFont(MapFont(form.Font));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(form.Color));
    palette.setColor(QPalette::Button, ToQColor(form.Color));
    palette.setColor(QPalette::WindowText, ToQColor(form.Font.Color));
    palette.setColor(QPalette::ButtonText, ToQColor(form.Font.Color));
    setPalette(palette);
    setAutoFillBackground(true);
    // The designed client size is where the window starts; the platform's default border
    // lets the user resize it.
    designed_ = QSize(form.ClientWidth, form.ClientHeight);
    resize(designed_);
    if (const QScreen* on = screen()) {
        move(PlaceOnScreen(designed_, on->availableGeometry()));
    }

    std::vector<TBitBtn*> buttons;
    for (TComponent* component : form.Components()) {
        if (auto* label = dynamic_cast<TLabel*>(component)) {
            auto* widget = new QLabel(ToQString(label->Caption), this);
            // Labels size themselves to their text; the substitute font may be wider than
            // the one the form was designed with, and a label must never cut its text.
            int width = std::max(label->Width, widget->sizeHint().width());
            widget->setGeometry(label->Left, label->Top, width, label->Height);
            children_.emplace_back(widget, widget->geometry());
            widget->setProperty(kComponentProperty, QVariant::fromValue(static_cast<void*>(label)));
        } else if (auto* button = dynamic_cast<TBitBtn*>(component)) {
            buttons.push_back(button);
        }
    }
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const TBitBtn* a, const TBitBtn* b) { return a->TabOrder < b->TabOrder; });
    QWidget* previous = nullptr;
    for (TBitBtn* button : buttons) {
        auto* widget = new QPushButton(ToQString(button->Caption), this);
        widget->setGeometry(button->Left, button->Top, button->Width, button->Height);
        children_.emplace_back(widget, widget->geometry());
        widget->setProperty(kComponentProperty, QVariant::fromValue(static_cast<void*>(button)));
        connect(widget, &QPushButton::clicked, this,
                [button] { Application.Guard([button] { button->Click(); }); });
        if (previous != nullptr) {
            setTabOrder(previous, widget);
        } else {
            widget->setFocus();
        }
        previous = widget;
    }
    // The window may grow, and shrink no further than its controls need: a button cut in
    // half is no button.
    QRect controls;
    for (const auto& [widget, geometry] : children_) {
        controls = controls.united(geometry);
    }
    setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}

QPoint QtFormWindow::PlaceOnScreen(QSize size, const QRect& available) {
    // A window larger than the screen shows its top left corner, where its controls begin.
    const int x = available.left() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - size.height()) / 2);
    return {x, y};
}

void QtFormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QPoint offset(std::max(0, (width() - designed_.width()) / 2),
                        std::max(0, (height() - designed_.height()) / 2));
    for (const auto& [widget, geometry] : children_) {
        widget->move(geometry.topLeft() + offset);
    }
}

QPushButton* QtFormWindow::ButtonFor(const TBitBtn& button) const {
    for (auto* widget : findChildren<QPushButton*>()) {
        if (widget->property(kComponentProperty).value<void*>() == &button) {
            return widget;
        }
    }
    return nullptr;
}

QLabel* QtFormWindow::LabelFor(const TLabel& label) const {
    for (auto* widget : findChildren<QLabel*>()) {
        if (widget->property(kComponentProperty).value<void*>() == &label) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace vcl
