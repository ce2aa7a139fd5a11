// The converter window on Windows: TForm1 as a Win32 window.

#include "app/DatUms.h"
#include "platform/win32/Win32Forms.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The application title: the program's file name without its extension.
    vcl::Win32UserInterface ui("zolt-umsetzer");
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    vcl::Win32FormWindow window(form);
    ui.SetOwner(window.Handle());
    form.DoCreate();
    return window.Run();
}
