#pragma once

#include <zolt/platform/Controls.h>
#include <zolt/platform/UserInterface.h>

#include <QStringList>

#pragma GCC visibility push(default)

class QMenu;
class QWidget;

namespace vcl {

/// The platform's modal parts as Qt dialogs: message boxes titled with the application
/// name, the text-input box, the open-file dialog, the wait cursor and popup menus.
/// Needs a QApplication; dialogs are parented to the widget given (may be null).
class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(QWidget* dialogParent = nullptr) : parent_(dialogParent) {}
    ~QtUserInterface() override;

    void SetDialogParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultText) override;
    std::optional<std::string> ExecuteOpenDialog(const OpenDialogRequest& request) override;
    void SetCursor(TCursor cursor) override;
    /// Shows the menu modally at the screen point and clicks the chosen item afterwards, so
    /// an item's handler runs with the menu already closed; an error escaping the handler is
    /// shown by the standard error handler (vcl::Application).
    void PresentPopup(TPopupMenu& menu, TPoint screen) override;

private:
    QWidget* parent_;
    bool waitCursorShown_ = false;
};

/// Adds the visible sub-items of `parent` to `menu`: "-" as a separator, items with
/// sub-items as sub-menus, the rest as actions honouring Caption and Enabled. Triggering
/// an action stores its item in `chosen`; the caller clicks it after the menu has closed.
void FillQMenu(QMenu& menu, const TMenuItem& parent, TMenuItem*& chosen);

/// The least width of the input box that shows `caption` in its title bar uncut.
int InputBoxWidth(const std::string& caption, const QWidget& box);

/// The platform filter "description|pattern|..." as Qt name filters "description (pattern)".
QStringList NameFiltersFromFilter(const std::string& filter);

} // namespace vcl

#pragma GCC visibility pop
