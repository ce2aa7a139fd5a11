#include "Cli.h"

#include "PanelWindow.h"
#include "Render.h"
#include "panel/Ops.h"
#include "panel/Panel.h"
#include "panel/Script.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/SafeFileWriter.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtStartup.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <sstream>

namespace zolt {

namespace {

using vcl::ExitCode;
using vcl::ExitStatus;

const char* const kProgram = "zolt-panel";

std::string RenderHelp() {
    return "Usage: zolt-panel render SCENE -o OUT.png [--ops OPS.jsonl]\n"
           "Paints every element of the scene once, in scene order, at its place on a black panel\n"
           "of the scene's size (default 640x480) and writes the PNG.\n"
           "  -o OUT.png       the picture to write, \"-\" for standard output; it is written\n"
           "                   whole or not at all, and never into a named pipe or a device\n"
           "  --ops OPS.jsonl  also write every drawn primitive, one JSON object per line, in\n"
           "                   the control's client coordinates\n"
           "\n";
}

std::string ScriptHelp() {
    return "Usage: zolt-panel script SCENE [--ops OPS.jsonl]\n"
           "Paints every element once, performs the scene's \"actions\" in order and prints the\n"
           "final host items, elements (fields and menus) and the events of the run as JSON.\n" +
           ScriptActionsHelp() +
           "  --ops OPS.jsonl  write every primitive of every paint of the run, one per line\n"
           "\n";
}

std::string ShowHelp() {
    return "Usage: zolt-panel show SCENE\n"
           "Opens the scene as a live panel: right click opens an element's menu, left click\n"
           "clicks it (on a signal: the start, then the destination of a route); below the panel\n"
           "the command line, \"Verarbeiten\" and \"Abbrechen\" (both end a command or a route\n"
           "entry), the prompt and status texts and the \"Bedienflächen anzeigen\" check boxes.\n"
           "The window's title names the scene file.\n"
           "\n";
}

struct Options {
    std::string Command;
    std::string ScenePath;
    std::optional<std::string> Output;
    std::optional<std::string> OpsPath;
    bool Help = false;
    bool Version = false;
};

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

using CommandRun = ExitStatus (*)(const Options& options, const Scene& scene, Panel& panel,
                                  std::ostream& out, std::ostream& err);

// One command of zolt-panel: the dispatch, the list in the help and the error texts all come
// from the table of these (Commands()).
struct PanelCommand {
    const char* Name;
    const char* Arguments;
    const char* Summary;
    std::string (*Help)();
    CommandRun Run;
};

const std::array<PanelCommand, 3>& Commands();

// "render, script or show".
std::string CommandNames() {
    std::string names;
    const auto& all = Commands();
    for (std::size_t i = 0; i < all.size(); ++i) {
        names += i == 0 ? "" : i + 1 == all.size() ? " or " : ", ";
        names += all[i].Name;
    }
    return names;
}

const PanelCommand* FindCommand(const std::string& name) {
    for (const PanelCommand& command : Commands()) {
        if (name == command.Name) {
            return &command;
        }
    }
    return nullptr;
}

std::string ToolHelp() {
    std::size_t width = 0;
    for (const PanelCommand& command : Commands()) {
        width = std::max(width, std::strlen(command.Name) + 1 + std::strlen(command.Arguments));
    }
    std::string list;
    for (const PanelCommand& command : Commands()) {
        std::string call = std::string(command.Name) + " " + command.Arguments;
        call.resize(width, ' ');
        list += "  " + call + "  " + command.Summary + "\n";
    }
    return "Usage: zolt-panel COMMAND [OPTIONS] [--] SCENE\n"
           "Paints, scripts or shows a panel of track-diagram element controls described by a\n"
           "scene file (JSON).\n"
           "\n"
           "Commands:\n" +
           list +
           "\n"
           "zolt-panel COMMAND --help describes a command, zolt-panel --version names the "
           "version.\n"
           "\"--\" ends the options: a scene file after it may begin with \"-\".\n"
           "\n";
}

Options ParseOptions(const std::vector<std::string>& arguments) {
    const std::vector<vcl::Argument> args = vcl::ParseArguments(arguments);
    Options options;
    if (args.empty()) {
        throw UsageError("a command is missing (" + CommandNames() + ")");
    }
    options.Command = args[0].Text;
    if (args[0].Option && (options.Command == "--help" || options.Command == "-h")) {
        options.Command.clear();
        options.Help = true;
        return options;
    }
    if (args[0].Option && (options.Command == "--version" || options.Command == "-V")) {
        options.Version = true;
        return options;
    }
    if (FindCommand(options.Command) == nullptr) {
        throw UsageError("unknown command \"" + options.Command + "\" (" + CommandNames() + ")");
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i].Text;
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " needs a file name");
            }
            return args[++i].Text;
        };
        if (!args[i].Option) {
            if (!options.ScenePath.empty()) {
                throw UsageError("more than one scene file given (\"" + arg + "\")");
            }
            options.ScenePath = arg;
        } else if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "-o" && options.Command == "render") {
            options.Output = value();
        } else if (arg == "--ops" && options.Command != "show") {
            options.OpsPath = value();
        } else {
            throw UsageError("unknown option \"" + arg + "\" for " + options.Command);
        }
    }
    if (options.Help) {
        return options;
    }
    if (options.ScenePath.empty()) {
        throw UsageError("the scene file is missing");
    }
    if (options.Command == "render" && !options.Output) {
        throw UsageError("render needs -o OUT.png");
    }
    return options;
}

using vcl::HasDisplay;

// The Qt application a subcommand needs, unless the process already has one.
std::unique_ptr<QCoreApplication> MakeApplication(bool widgets) {
    if (QCoreApplication::instance()) {
        return nullptr;
    }
    if (!widgets && !HasDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "zolt-panel";
    static char* argv[] = {name, nullptr};
    if (widgets) {
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The name holds the whole output or what it held before; a failure is reported, never
// left to a truncated file.
bool WriteOutput(const std::string& path, std::string_view bytes, std::ostream& err) {
    const vcl::FileStatus written = vcl::WriteOutputFile(
        vcl::SystemFiles(), path, std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!written.Ok()) {
        err << "zolt-panel: cannot write " << vcl::PrintablePath(path) << " (" << written.Message
            << ")\n";
        return false;
    }
    return true;
}

bool WriteOps(const OpsLog& ops, const std::string& path, std::ostream& err) {
    std::ostringstream text;
    ops.Write(text);
    return WriteOutput(path, text.view(), err);
}

// Whatever went to stdout must have arrived: a full disk or a closed stdout is a failure.
bool OutputArrived(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "zolt-panel: cannot write the output (standard output)\n";
        return false;
    }
    return true;
}

ExitStatus Render(const Options& options, const Scene&, Panel& panel, std::ostream& out,
                  std::ostream& err) {
    const auto app = MakeApplication(false);
    OpsLog ops;
    const QImage image = RenderPanel(panel, options.OpsPath ? &ops : nullptr);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        err << "zolt-panel: cannot encode the picture of " << image.width() << "x" << image.height()
            << " pixels as PNG\n";
        return ExitStatus::Failure;
    }
    const std::string_view bytes(png.constData(), static_cast<std::size_t>(png.size()));
    if (*options.Output == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!OutputArrived(out, err)) {
            return ExitStatus::Failure;
        }
    } else if (!WriteOutput(*options.Output, bytes, err)) {
        return ExitStatus::Failure;
    }
    if (options.OpsPath && !WriteOps(ops, *options.OpsPath, err)) {
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

ExitStatus Script(const Options& options, const Scene& scene, Panel& panel, std::ostream& out,
                  std::ostream& err) {
    OpsLog ops;
    const Json state = RunScript(scene, panel, options.OpsPath ? &ops : nullptr);
    out << state.dump(2) << "\n";
    if (!OutputArrived(out, err)) {
        return ExitStatus::Failure;
    }
    if (options.OpsPath && !WriteOps(ops, *options.OpsPath, err)) {
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

ExitStatus Show(const Options& options, const Scene&, Panel& panel, std::ostream&,
                std::ostream& err) {
    if (!QCoreApplication::instance() && !HasDisplay()) {
        err << "zolt-panel: show needs a display (DISPLAY or WAYLAND_DISPLAY is not set)\n";
        return ExitStatus::Failure;
    }
    const auto app = MakeApplication(true);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "zolt-panel: show needs a widget application\n";
        return ExitStatus::Failure;
    }
    return ShowPanel(panel, options.ScenePath) == 0 ? ExitStatus::Ok : ExitStatus::Failure;
}

const std::array<PanelCommand, 3>& Commands() {
    static const std::array<PanelCommand, 3> commands{{
        {"render", "SCENE -o OUT.png [--ops OPS.jsonl]", "paint every element once into a PNG",
         &RenderHelp, &Render},
        {"script", "SCENE [--ops OPS.jsonl]", "run the scene's actions, print the state",
         &ScriptHelp, &Script},
        {"show", "SCENE", "open the panel in a window", &ShowHelp, &Show},
    }};
    return commands;
}

} // namespace

int RunPanelCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& e) {
        err << vcl::UsageErrorText(kProgram, e.what());
        return ExitCode(ExitStatus::Failure);
    }
    if (options.Version) {
        out << vcl::VersionText(kProgram);
        return ExitCode(OutputArrived(out, err) ? ExitStatus::Ok : ExitStatus::Failure);
    }
    if (options.Help) {
        const PanelCommand* command = FindCommand(options.Command);
        out << (command != nullptr ? command->Help() : ToolHelp()) << vcl::kExitStatusHelp;
        return ExitCode(OutputArrived(out, err) ? ExitStatus::Ok : ExitStatus::Failure);
    }
    try {
        const Scene scene = LoadScene(options.ScenePath);
        const auto panel = BuildPanel(scene, StandardElements());
        return ExitCode(FindCommand(options.Command)->Run(options, scene, *panel, out, err));
    } catch (const SceneFileUnreadable& e) {
        err << e.what() << "\n";
        return ExitCode(ExitStatus::Failure);
    } catch (const SceneRunStopped& e) {
        err << e.what() << "\n";
        return ExitCode(ExitStatus::Failure);
    } catch (const SceneError& e) {
        err << e.what() << "\n";
        return ExitCode(ExitStatus::Refused);
    } catch (const std::exception& e) {
        // What a scene brings about beyond what it was checked for (a control's paint that
        // fails, memory): the scene is named, nothing is written.
        err << vcl::PrintablePath(options.ScenePath) << ": " << e.what() << "\n";
        return ExitCode(ExitStatus::Failure);
    }
}

} // namespace zolt
