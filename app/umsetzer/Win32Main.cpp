// The converter window on Windows: TForm1 as a Win32 window.

#include <zolt/app/DatUms.h>
#include <zolt/platform/win32/Win32Forms.h>

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The message boxes are titled as the window and as the Linux build titles them.
    vcl::Win32UserInterface ui("Zolt-Umsetzer");
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    form.RememberedFolderFile = zolt::RememberedFolderFileName();
    vcl::Win32FormWindow window(form);
    ui.SetOwner(window.Handle());
    form.DoCreate();
    return window.Run();
}
