#pragma once

#include "platform/Forms.h"

#include <QFont>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vcl {

// The font a form asks for, as Qt can show it: the family as MapFontFamily gives it, and a
// negative height (character pixels at 96 dpi) becomes points.
QFont MapFont(const TFormFont& font);

// A form on the screen: a window of the form's caption, position and initial client size,
// holding a QLabel per TLabel and a QPushButton per TBitBtn at their exact geometry, in tab
// order. A button click runs the button's Click through the standard error handler. The
// form must outlive the window.
class QtFormWindow : public QWidget {
public:
    explicit QtFormWindow(TForm& form, QWidget* parent = nullptr);

    QPushButton* ButtonFor(const TBitBtn& button) const;
    QLabel* LabelFor(const TLabel& label) const;
};

} // namespace vcl
