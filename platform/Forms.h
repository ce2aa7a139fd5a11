#pragma once

#include <zolt/platform/Controls.h>
#include <zolt/platform/Types.h>
#include <zolt/platform/UserInterface.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#pragma GCC visibility push(default)

namespace vcl {

struct TFormFont {
    std::string Name = "MS Sans Serif";
    /// Negative: character height in pixels, as the form designer stores it (-11 is 8 points).
    std::int32_t Height = -11;
    TColor Color = clWindowText;
};

/// A top-level window. The form only describes itself; a backend (platform/qt) realises it
/// from the components it owns and calls DoCreate once the window exists.
class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner) : TComponent(owner) {}

    std::string Caption;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    TColor Color = clBtnFace;
    TFormFont Font;
    TNotifyEvent OnCreate;

    /// Runs OnCreate (sender: the form).
    void DoCreate();
};

class TLabel : public TComponent {
public:
    explicit TLabel(TComponent* owner) : TComponent(owner) {}

    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Caption;
};

/// Push button that may carry a bitmap; ours never does.
class TBitBtn : public TComponent {
public:
    explicit TBitBtn(TComponent* owner) : TComponent(owner) {}

    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Caption;
    std::int32_t TabOrder = 0;
    TNotifyEvent OnClick;

    /// What a user's click does: runs OnClick (sender: the button).
    void Click();
};

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    std::string Filter;
    std::string DefaultExt;
    std::string InitialDir;
    std::string Title;
    /// The chosen full path after Execute returned true.
    std::string FileName;

    /// Shows the dialog through UI(); false when the user cancelled.
    bool Execute();
};

/// The screen's cursor; every change goes through UI().
class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

private:
    TCursor cursor_ = TCursor::crDefault;
};

extern TScreen Screen;

/// The application object's part that event glue needs: the standard error handler.
class TApplication {
public:
    /// Shows the error that escaped an event handler in the standard error box. Call it from
    /// a catch block; anything that is not a std::exception shows a generic text.
    void HandleException(std::exception_ptr error);

    /// Runs an event handler and sends whatever escapes it to HandleException.
    void Guard(const std::function<void()>& handler);
};

extern TApplication Application;

} // namespace vcl

#pragma GCC visibility pop
