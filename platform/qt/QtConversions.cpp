/*
 * Converts texts and colours between the platform's types and Qt's, and swaps stock font names for
 * an installed family.
 */
#include <zolt/platform/qt/QtConversions.h>

#include <QLatin1String>

namespace vcl {

QString ToQString(const std::string& utf8) {
    // The length is passed explicitly, so a zero byte inside the text does not end it.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

QColor ToQColor(TColor color) {
    return QColor(color.R, color.G, color.B);
}

QRgb ToRgb(TColor color) {
    return qRgb(color.R, color.G, color.B);
}

QString MapFontFamily(const std::string& name) {
    static const QLatin1String kStockFaces[] = {
        QLatin1String("MS Sans Serif"), QLatin1String("MS Shell Dlg"),
        QLatin1String("MS Shell Dlg 2"), QLatin1String("Arial")};
    const QString family = ToQString(name);
    for (const QLatin1String& face : kStockFaces) {
        // The whole name must match: "ARIAL" is replaced, while "Arial Black" passes through.
        if (family.compare(face, Qt::CaseInsensitive) == 0) {
            return QStringLiteral("Liberation Sans");
        }
    }
    return family;
}

} // namespace vcl
