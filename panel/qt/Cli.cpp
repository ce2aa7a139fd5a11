/*
 * Runs the panel command line on top of Qt. RunPanelCli fills a PanelPlatform with callbacks for
 * painting, PNG encoding, showing and editing, lets the caller extend it, and hands it to
 * RunPanelCommandLine, which decides what gets called. The callbacks share one application
 * pointer, so Qt starts only when a command needs it. A painted QImage becomes a plain Picture and
 * is turned back into a QImage for encoding.
 */
#include <zolt/panel/PanelCommandLine.h>
#include <zolt/panel/qt/Cli.h>
#include <zolt/panel/qt/EditorWindow.h>
#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/panel/qt/Render.h>
#include <zolt/platform/qt/QtStartup.h>

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <memory>

namespace zolt {

namespace {

using vcl::ExitStatus;
using vcl::HasDisplay;

// The Qt application a command needs, unless the process already has one.
std::unique_ptr<QCoreApplication> MakeApplication(bool widgets) {
    // Null means that the process already has an application, which stays with its owner; it does
    // not report a failure.
    if (QCoreApplication::instance()) {
        return nullptr;
    }
    vcl::QuietenQtStartup();
    // Painting without widgets can do without a display. The variable must be set before the
    // application is constructed, because Qt picks its platform plugin there.
    if (!widgets && !HasDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt keeps references to argc and argv for as long as the application lives, so they are
    // static and outlast this call.
    static int argc = 1;
    static char name[] = "zolt-panel";
    static char* argv[] = {name, nullptr};
    if (widgets) {
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

Picture PictureOf(const QImage& image) {
    Picture picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        // Read row by row as 32-bit pixels, with the alpha byte masked off. Pixels is packed
        // without row padding: at width 10, x 3 and y 2 land at index 23.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            picture.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) +
                           static_cast<std::size_t>(x)] = row[x] & 0xFFFFFF;
        }
    }
    return picture;
}

std::optional<std::string> EncodePng(const Picture& picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    // A zero width or height gives a null image, as does a failed allocation.
    if (image.isNull()) {
        return std::nullopt;
    }
    for (int y = 0; y < picture.Height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.Width; ++x) {
            row[x] = 0xFF000000 | picture.At(x, y);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

} // namespace

int RunPanelCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool outIsTerminal, vcl::FileServices& files,
                const std::function<void(PanelPlatform&)>& extend) {
    // Made by the first command that paints and kept to the end of the run.
    std::unique_ptr<QCoreApplication> app;
    PanelPlatform platform;
    platform.Files = &files;
    platform.Paint = [&](Panel& panel, OpsLog* ops) {
        if (!app) {
            app = MakeApplication(false);
        }
        return PictureOf(RenderPanel(panel, ops));
    };
    platform.EncodePng = &EncodePng;
    platform.Show = [&](Panel& panel, const std::string& scenePath, const ShowRequest& request,
                        std::ostream& errors) {
        // Tested before an application is made, since Qt aborts the process when it cannot connect
        // to a display.
        if (!QCoreApplication::instance() && !HasDisplay()) {
            errors << "zolt-panel: show braucht eine Anzeige (" << vcl::DisplayProblem() << ")\n";
            return ExitStatus::Failure;
        }
        app = MakeApplication(true);
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            errors << "zolt-panel: show braucht eine Anwendung mit Fenstern (QApplication)\n";
            return ExitStatus::Failure;
        }
        return ShowPanel(panel, scenePath, request) == 0 ? ExitStatus::Ok : ExitStatus::Failure;
    };
    platform.Edit = [&](const std::string& scenePath, std::ostream& errors) {
        if (!QCoreApplication::instance() && !HasDisplay()) {
            errors << "zolt-panel: edit braucht eine Anzeige (" << vcl::DisplayProblem() << ")\n";
            return ExitStatus::Failure;
        }
        app = MakeApplication(true);
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            errors << "zolt-panel: edit braucht eine Anwendung mit Fenstern (QApplication)\n";
            return ExitStatus::Failure;
        }
        return EditScene(scenePath, errors);
    };
    platform.OutputIsTerminal = outIsTerminal;
    // Runs after the callbacks are set, so an extension can also replace them.
    if (extend) {
        extend(platform);
    }
    return RunPanelCommandLine(args, platform, out, err);
}

} // namespace zolt
