#pragma once

#include <zolt/platform/Types.h>

#include <QColor>
#include <QString>
#include <string>

#pragma GCC visibility push(default)

namespace vcl {

/// Texts are UTF-8 on the platform's side and QStrings on Qt's.
QString ToQString(const std::string& utf8);
std::string FromQString(const QString& text);

QColor ToQColor(TColor color);
QRgb ToRgb(TColor color);

/// The installed family a font name is drawn with. The platform's stock faces ("MS Sans
/// Serif", "MS Shell Dlg", "MS Shell Dlg 2" and "Arial", in any letter case) become the
/// metric-compatible "Liberation Sans"; other names pass through.
QString MapFontFamily(const std::string& name);

} // namespace vcl

#pragma GCC visibility pop
