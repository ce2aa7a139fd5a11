/*
 * Ties form components to their event handlers and to the backend behind UI(), which shows the
 * dialogs, the cursor and the error box.
 */
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/Forms.h>

namespace vcl {

TScreen Screen;
TApplication Application;

void TForm::DoCreate() {
    if (OnCreate) {
        OnCreate(this);
    }
}

void TBitBtn::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

bool TOpenDialog::Execute() {
    OpenDialogRequest request{Filter, DefaultExt, InitialDir, Title};
    auto chosen = UI().ExecuteOpenDialog(request);
    if (!chosen) {
        // A cancelled dialog leaves FileName at its earlier value.
        return false;
    }
    FileName = *chosen;
    return true;
}

void TScreen::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    UI().SetCursor(cursor);
}

void TApplication::HandleException(std::exception_ptr error) {
    try {
        // Rethrowing recovers the type behind the pointer so the catch clauses can choose the
        // text; `error` must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        UI().ShowError(StandardErrorText(e.what()));
    } catch (...) {
        UI().ShowError(StandardErrorText("Unbekannter Fehler"));
    }
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

} // namespace vcl
