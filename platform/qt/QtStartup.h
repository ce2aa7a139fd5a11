#pragma once

#include <string>

#pragma GCC visibility push(default)

class QCoreApplication;

namespace vcl {

/// Why Qt cannot reach a screen, in German: neither DISPLAY nor WAYLAND_DISPLAY is set, or the
/// X display that DISPLAY names does not answer (ssh without X forwarding, sudo without the
/// user's authority). Empty when it can, or when QT_QPA_PLATFORM names a platform (offscreen,
/// say). Without a screen QApplication aborts with an English message about reinstalling,
/// which helps nobody. Asked once per process.
std::string DisplayProblem();

/// True when DisplayProblem is empty.
bool HasDisplay();

/// What a window program says when it has no screen, in German: why, and how to start it on a
/// virtual screen with xvfb-run.
std::string NoDisplayText(const std::string& program);

/// Keeps Qt's start-up notes that are no concern of the user off stderr: the English warning
/// that XDG_RUNTIME_DIR is not set (root, services), for which Qt takes a folder of its own
/// anyway. Every other message goes on as Qt would print it. Called before the application.
void QuietenQtStartup();

/// Loads Qt's own German texts (the open dialog, the buttons of message and input boxes)
/// from Qt's translations folder, where the system provides them; returns whether it did.
bool LoadGermanQtTexts(QCoreApplication& application);

} // namespace vcl

#pragma GCC visibility pop
