#pragma once

#include <zolt/platform/Forms.h>

#include <QFont>
#include <QWidget>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

class QLabel;
class QPushButton;

namespace vcl {

/// The font a form asks for, as Qt can show it: the family as MapFontFamily gives it, and a
/// negative height (character pixels at 96 dpi) becomes points.
QFont MapFont(const TFormFont& font);

/// A form on the screen: a window of the form's caption, position and initial client size,
/// holding a QLabel per TLabel and a QPushButton per TBitBtn at their exact geometry, in tab
/// order. A button click runs the button's Click through the standard error handler. The
/// form must outlive the window.
class QtFormWindow : public QWidget {
public:
    explicit QtFormWindow(TForm& form, QWidget* parent = nullptr);

    QPushButton* ButtonFor(const TBitBtn& button) const;
    QLabel* LabelFor(const TLabel& label) const;

    /// Where the window opens: centred on the available area of its screen and always
    /// within it, whatever the scale; the form's own position is a spot on the screen it was
    /// designed on, which another screen may not have.
    static QPoint PlaceOnScreen(QSize size, const QRect& available);

protected:
    /// The controls keep their designed places relative to each other, centred in the window.
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize designed_;
    std::vector<std::pair<QWidget*, QRect>> children_;
};

} // namespace vcl

#pragma GCC visibility pop
