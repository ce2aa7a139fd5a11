#pragma once

#include <string>

#pragma GCC visibility push(default)

class QCoreApplication;

namespace vcl {

// True when Qt can reach a screen: DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM
// names a platform (offscreen, say). Without one, QApplication aborts with a message about
// reinstalling, which helps nobody.
bool HasDisplay();

// What a window program says when it has no screen, in German: that it needs one, and how
// to start it on a virtual screen with xvfb-run.
std::string NoDisplayText(const std::string& program);

// Loads Qt's own German texts (the open dialog, the buttons of message and input boxes)
// from Qt's translations folder, where the system provides them; returns whether it did.
bool LoadGermanQtTexts(QCoreApplication& application);

} // namespace vcl

#pragma GCC visibility pop
