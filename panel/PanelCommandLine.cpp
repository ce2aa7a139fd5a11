/*
 * Runs one command of a command-line program that draws, scripts, shows, serves or edits a panel
 * described by a scene file. RunPanelCommandLine passes the arguments to RunCommand, which finds
 * the command in a table built for the platform, fills a PanelOptions from the option table and
 * lets the command check its options together. Then the scene is loaded, the panel built and the
 * command's run function called, except for edit, which gets the path alone. UsageError carries
 * problems up to that point, so a bad command line is reported before the scene is read. Results
 * go through WriteTo or WriteOutput, which report failures on err and return a status.
 */
#include <zolt/panel/PanelCommandLine.h>
#include <zolt/panel/PanelSession.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>
#include <zolt/panel/ServeProtocol.h>
#include <zolt/platform/Files.h>
#include <zolt/platform/SafeFileWriter.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace zolt {

namespace {

using vcl::Argument;
using vcl::ExitCode;
using vcl::ExitStatus;

const char* const kProgram = "zolt-panel";

// A command line that cannot be run; the message says why.
class UsageError : public std::runtime_error {
public:
    // RunCommand catches this around ParseOptions alone. Thrown from a command's run function it
    // would land in the std::exception handler there and be reported as a problem of the scene.
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// A picture format render writes: the extension of the output name chooses it.
struct PictureFormat {
    // In lower case and with its dot: ChooseFormat compares it with the end of the lowercased
    // output name, and FormatName drops the first character.
    const char* Extension;
    // Whether the platform writes it.
    bool (*Offered)(const PanelPlatform& platform);
    // The picture as a file of the format, nullopt when it cannot be encoded.
    std::optional<std::string> (*Encode)(const PanelPlatform& platform, const Picture& picture);
};

// In order of preference: standard output gets the first the platform writes.
const PictureFormat kFormats[] = {
    {".png", [](const PanelPlatform& platform) { return static_cast<bool>(platform.EncodePng); },
     [](const PanelPlatform& platform, const Picture& picture) {
         // EncodePng may be unset. Offered is asked before a format is stored in PanelOptions, so
         // the call is reached where there is an encoder.
         return platform.EncodePng(picture);
     }},
    {".bmp", [](const PanelPlatform&) { return true; },
     [](const PanelPlatform&, const Picture& picture) {
         // This format is offered on every platform, which guarantees StandardOutputFormat a
         // match.
         return std::optional<std::string>(EncodeBmp(picture));
     }},
};

// "PNG" for ".png".
std::string FormatName(const PictureFormat& format) {
    std::string name = std::string(format.Extension).substr(1);
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// The format standard output gets: the first the platform writes.
const PictureFormat& StandardOutputFormat(const PanelPlatform& platform) {
    // The result is dereferenced without a test for the end. That holds as long as kFormats keeps
    // an entry offered everywhere, which .bmp is.
    return *std::find_if(std::begin(kFormats), std::end(kFormats),
                         [&](const PictureFormat& format) { return format.Offered(platform); });
}

// An argument in a message, in double quotes, escaped where it needs it.
std::string Quoted(const std::string& text) {
    // An unchanged text needed no escaping and gets plain quotes. A changed one is used as
    // PrintablePath returned it, with no quotes added.
    const std::string shown = vcl::PrintablePath(text);
    return shown == text ? "\"" + text + "\"" : shown;
}

// ".png oder .bmp": the extensions the platform writes.
std::string Extensions(const PanelPlatform& platform) {
    std::vector<std::string> offered;
    for (const PictureFormat& format : kFormats) {
        if (format.Offered(platform)) {
            offered.push_back(format.Extension);
        }
    }
    std::string names;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        // The first name stands bare, the last is joined by " oder " and those between by a comma:
        // a, b and c give "a, b oder c". Testing i == 0 first keeps a single name free of " oder
        // ", as it is first and last at once.
        names += (i == 0 ? "" : i + 1 == offered.size() ? " oder " : ", ") + offered[i];
    }
    return names;
}

// What a command line asks for, as its options set it.
struct PanelOptions {
    // Empty means not given: ParseOptions tests it both to refuse a second scene and to report a
    // missing one, so an empty argument counts as no scene.
    std::string ScenePath;
    std::optional<std::string> Output;
    // Points into the static kFormats, so nobody owns or frees it. CheckRender sets it through
    // ChooseFormat; for the other commands it stays null.
    const PictureFormat* Format = nullptr;
    int Scale = 1;
    std::optional<std::string> OpsPath;
    std::optional<std::string> RecordPath;
    // serve, and show with --serve.
    std::optional<ServeRequest> Serve;
    std::optional<std::string> KeyFile;
};

// The shortest operator key a key file may hold.
constexpr std::size_t kMinOperatorKey = 16;

// "ADDR:PORT", "[v6]:PORT" or empty (the default).
ServeRequest ParseListen(const std::string& text) {
    // Only address and port are settled here. For serve, CheckServe adds the operator key
    // afterwards.
    ServeRequest request{kDefaultServeAddress, kDefaultServePort, {}};
    if (text.empty()) {
        return request;
    }
    // The last colon separates the port, so "[::1]:8642" splits into "[::1]" and "8642", and the
    // brackets are then taken off.
    const std::size_t colon = text.rfind(':');
    std::string address = colon == std::string::npos ? "" : text.substr(0, colon);
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
    } else if (address.find(':') != std::string::npos) {
        // Without brackets an address with colons is ambiguous: in "::1:8642" the last group could
        // belong to the address or be the port. Emptying the address makes the check below refuse
        // the text.
        address.clear();
    }
    const std::string port = colon == std::string::npos ? "" : text.substr(colon + 1);
    unsigned value = 0;
    // Reading into unsigned rather than 16 bits lets the range check see 65536 instead of a
    // wrapped 0. The end is compared too, since from_chars stops quietly at the first other
    // character: "80x" would read as 80. Port 0 passes.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (address.empty() || port.empty() || error != std::errc() ||
        end != port.data() + port.size() || value > 65535) {
        throw UsageError("ADDR:PORT erwartet (etwa 127.0.0.1:8642 oder [::1]:8642), nicht " +
                         Quoted(text));
    }
    request.Address = address;
    request.Port = static_cast<std::uint16_t>(value);
    return request;
}

// Runs the full parse and drops the result, so it agrees with what ParseListen accepts when the
// option is set right after. Empty text is the default to ParseListen but no address here.
bool IsListenAddress(const std::string& text) {
    try {
        ParseListen(text);
        return !text.empty();
    } catch (const UsageError&) {
        return false;
    }
}

// The whole text has to be the number: "2x" stops before the end, while "", "+2" and a number too
// large for int come back as errors. A negative number parses and then fails the range check.
int ParseScale(const std::string& text) {
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || scale < 1 || scale > kMaxZoom) {
        throw UsageError("--scale braucht eine ganze Zahl von 1 bis " + std::to_string(kMaxZoom) +
                         ", nicht \"" + text + "\"");
    }
    return scale;
}

// One option: the parse, the help and the error texts all come from the table of these.
struct PanelOption {
    const char* Name;
    // What follows the option, as the help names it.
    const char* Value;
    // The commands that take it, separated by blanks.
    std::string_view Commands;
    // ParseOptions looks for missing ones once all arguments are read, and ArgumentsOf shows the
    // others in brackets.
    bool Required;
    const char* Help;
    void (*Set)(PanelOptions& options, const std::string& value);
};

// The order here is the order in the help. A Value that starts with '[' tells ParseOptions that
// the value may be left out, and Set then receives an empty text. Set may throw UsageError, as
// ParseScale and ParseListen do. A new option needs an entry here and, where it stores something
// new, a field in PanelOptions.
const PanelOption kOptions[] = {
    {"-o", "BILD", "render", true,
     "das Bild, das geschrieben wird; seine Endung nennt das Format, \"-\" schreibt auf die "
     "Standardausgabe",
     [](PanelOptions& options, const std::string& value) { options.Output = value; }},
    {"--scale", "N", "render", false,
     "zeichnet jedes Pixel als Block von N x N Pixeln, N von 1 bis 4 (Vorgabe 1)",
     [](PanelOptions& options, const std::string& value) { options.Scale = ParseScale(value); }},
    {"--ops", "OPS.jsonl", "render script", false,
     "schreibt auch jeden Zeichenbefehl (Linie, Rechteck, Text ...), ein JSON-Objekt je Zeile, "
     "in den Koordinaten des Elements; \"-\" schreibt auf die Standardausgabe",
     [](PanelOptions& options, const std::string& value) { options.OpsPath = value; }},
    {"--listen", "ADDR:PORT", "serve", false,
     "die IP-Adresse und der Port des Servers (Vorgabe 127.0.0.1:8642, Port 0: ein freier); "
     "jede andere Adresse als die des eigenen Rechners macht die Tafel im Netz erreichbar",
     [](PanelOptions& options, const std::string& value) { options.Serve = ParseListen(value); }},
    {"--operator-key-file", "DATEI", "serve", false,
     "nimmt den Bedienschlüssel aus der ersten Zeile der Datei (mindestens 16 Zeichen), statt "
     "einen zu erzeugen",
     [](PanelOptions& options, const std::string& value) { options.KeyFile = value; }},
    {"--serve", "[ADDR:PORT]", "show", false,
     "zeigt die Tafel auch in Browsern wie zolt-panel serve (Vorgabe 127.0.0.1:8642); das "
     "Fenster bedient, die Seiten sehen zu",
     [](PanelOptions& options, const std::string& value) { options.Serve = ParseListen(value); }},
    {"--record", "SITZUNG.json", "show", false,
     "schreibt beim Schließen des Fensters die Szene mit allem, was bedient wurde, als "
     "\"actions\"; zolt-panel script spielt sie nach",
     [](PanelOptions& options, const std::string& value) { options.RecordPath = value; }},
};

// Compares whole words, so a command name that is part of another would not match. For "render
// script" the first pass looks at "render" and removes 7 characters, the word and its blank; the
// second looks at "script".
bool Takes(std::string_view command, const PanelOption& option) {
    std::string_view commands = option.Commands;
    while (!commands.empty()) {
        // find returns npos for the last word, and min turns that into the length left. The min
        // further down does the same for the step over the blank, as remove_prefix must not be
        // asked for more than the view holds.
        const std::size_t end = std::min(commands.find(' '), commands.size());
        if (commands.substr(0, end) == command) {
            return true;
        }
        commands.remove_prefix(std::min(end + 1, commands.size()));
    }
    return false;
}

// "SZENE -o BILD [--scale N]": the arguments of the command as its help shows them.
std::string ArgumentsOf(std::string_view command) {
    std::string arguments = "SZENE";
    for (const PanelOption& option : kOptions) {
        if (Takes(command, option)) {
            const std::string call = std::string(option.Name) + " " + option.Value;
            // A value that is optional itself keeps its own brackets within these: show gets
            // "[--serve [ADDR:PORT]]", meaning that the option may be left out, and its address
            // too.
            arguments += option.Required ? " " + call : " [" + call + "]";
        }
    }
    return arguments;
}

// What a command runs with.
struct PanelCall {
    // Everything here is borrowed: options, scene and panel live in RunCommand, the rest comes
    // from its caller. A run function must not keep any of it beyond its return.
    const PanelOptions& Options;
    const Scene& SceneFile;
    Panel& Built;
    const PanelPlatform& Platform;
    std::ostream& Out;
    std::ostream& Err;
};

// One row of function pointers per command. Offered must be set, as Commands calls it without a
// test; Check, Details and Run may be null and are tested before use.
struct PanelHandler {
    // Whether the platform has what the command needs; where not, it is not offered.
    bool (*Offered)(const PanelPlatform& platform);
    // Checks the options together, before the scene is read; throws UsageError.
    void (*Check)(PanelOptions& options, const PanelPlatform& platform);
    // Help text after the options, as it stands; empty when there is none.
    std::string (*Details)();
    // Null for a command that reads the scene itself: RunCommand then hands the path to
    // platform.Edit and builds no panel.
    ExitStatus (*Run)(const PanelCall& call);
};

using PanelCommand = vcl::Command<PanelHandler>;

// Flushes `out` and tells whether everything written to it arrived; when not, says so on
// `err` (a full disk, a closed stdout).
bool OutputArrived(std::ostream& out, std::ostream& err) {
    // Cleared so that a value read after the flush belongs to the flush. If an earlier write
    // already broke the stream, flush does nothing and errno stays 0; EIO then stands in for the
    // cause.
    errno = 0;
    out.flush();
    if (out.good()) {
        return true;
    }
    err << kProgram << ": Schreiben der Ausgabe: " << vcl::ErrnoText(errno != 0 ? errno : EIO)
        << "\n";
    return false;
}

// The name holds the whole output or what it held before; a failure is reported, never
// left to a truncated file. Written but not confirmed on disk is said and is status 3, the
// output staying written.
ExitStatus WriteOutput(const std::string& path, std::string_view bytes,
                       const PanelPlatform& platform, std::ostream& err) {
    const vcl::SwapOutcome written =
        vcl::WriteOutputFile(platform.Files != nullptr ? *platform.Files : vcl::SystemFiles(), path,
                             std::as_bytes(std::span(bytes.data(), bytes.size())));
    // Every result other than Done gets a message, also the one where the output was written but
    // not confirmed. Which status it becomes is left to StatusOf.
    if (written.Result != vcl::SwapResult::Done) {
        err << kProgram << ": " << vcl::WriteOutcomeText(written, path) << "\n";
    }
    return vcl::StatusOf(written);
}

// Whether an output name means standard output: "-", or the name the system gives it.
bool IsStandardOutput(const std::string& name) {
    // Compares the text alone. Other names that lead to the same place are found by SameOutput
    // through the file's identity.
    return name == "-" || name == "/dev/stdout";
}

// The bytes on standard output or into the named file.
ExitStatus WriteTo(const std::string& name, std::string_view bytes, std::ostream& out,
                   const PanelPlatform& platform, std::ostream& err) {
    if (IsStandardOutput(name)) {
        // The result of write is not looked at here: a failure stays in the stream's state, where
        // OutputArrived finds it after the flush.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return OutputArrived(out, err) ? ExitStatus::Ok : ExitStatus::Failure;
    }
    return WriteOutput(name, bytes, platform, err);
}

ExitStatus WriteOps(const OpsLog& ops, const std::string& name, std::ostream& out,
                    const PanelPlatform& platform, std::ostream& err) {
    std::ostringstream text;
    ops.Write(text);
    // The log is complete in memory before the output is touched. The view points into text, which
    // lives until WriteTo has returned.
    return WriteTo(name, text.view(), out, platform, err);
}

// Where an output lands: the path with every link followed (for a new file its folder's) and
// the file's identity where it exists. Empty where the system cannot tell (standard output to
// a pipe).
struct OutputTarget {
    std::string Path;
    std::optional<vcl::FileIdentity> Identity;
};

// Fills in as much as the system can tell and throws nothing: path and identity for an existing
// target, the path alone for a new file, neither when even the folder cannot be resolved.
OutputTarget TargetOf(const std::string& name) {
    vcl::FileServices& files = vcl::SystemFiles();
    const std::string path = IsStandardOutput(name) ? "/dev/stdout" : name;
    OutputTarget target;
    if (files.ResolveLinks(path, target.Path).Ok()) {
        vcl::FileInfo info;
        // Inspect can succeed on a name where nothing exists. Identity then stays unset, so that
        // two files still to be made are compared by path and not by a meaningless identity.
        if (files.Inspect(target.Path, info).Ok() && info.Kind != vcl::FileKind::Missing) {
            target.Identity = info.Identity;
        }
    } else if (std::string folder;
               !IsStandardOutput(name) && files.ResolveLinks(vcl::FolderOf(path), folder).Ok()) {
        // A new file has no identity, so its resolved folder has to tell: if link leads to
        // /data/a, then link/x and /data/a/x both become /data/a/x and are found to be the same.
        target.Path = folder + "/" + vcl::NameOf(path);
    }
    return target;
}

// Whether two output names land in one file: both standard output, one path, or two names
// (links, a redirected standard output) of one file.
bool SameOutput(const std::string& a, const std::string& b) {
    if (IsStandardOutput(a) && IsStandardOutput(b)) {
        return true;
    }
    const OutputTarget first = TargetOf(a);
    const OutputTarget second = TargetOf(b);
    // Presence is tested first because two empty optionals compare equal, as do two empty paths.
    // Without these tests two outputs the system knows nothing about would count as one file.
    return (first.Identity && first.Identity == second.Identity) ||
           (!first.Path.empty() && first.Path == second.Path);
}

// One output of a command, as a message names it.
struct NamedOutput {
    std::string What;
    std::string Name;
};

// Two outputs in one file would leave only the one written last: refused before anything is
// read or written.
void CheckOutputsApart(const std::vector<NamedOutput>& outputs) {
    // Starting j behind i compares each pair once and no output with itself. The first pair that
    // collides throws.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (SameOutput(outputs[i].Name, outputs[j].Name)) {
                throw UsageError(
                    outputs[i].What + " und " + outputs[j].What +
                    (IsStandardOutput(outputs[i].Name) && IsStandardOutput(outputs[j].Name)
                         ? " gehen beide auf die Standardausgabe"
                         : " nennen dieselbe Datei"));
            }
        }
    }
}

// "--ops ops.jsonl" as a message names the option.
std::string OptionCall(const char* option, const std::string& value) {
    return std::string(option) + " " + Quoted(value);
}

// Works on its own copy, so the output name keeps its spelling for the write. As with toupper, the
// character has to go in as unsigned char.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The format of the output: the one its extension names, for standard output the first the
// platform writes.
void ChooseFormat(PanelOptions& options, const PanelPlatform& platform) {
    // Output is set at this point: -o is required for render, and ParseOptions throws for a
    // missing one before it runs the check.
    const std::string& output = *options.Output;
    if (IsStandardOutput(output)) {
        // Set before the terminal test, as the message there names the format and its extension.
        options.Format = &StandardOutputFormat(platform);
        if (platform.OutputIsTerminal) {
            // A picture's bytes would only garble the terminal.
            throw UsageError("die Standardausgabe ist ein Terminal; das Bild (" +
                             FormatName(*options.Format) + ") gehört in eine Datei (-o BILD" +
                             options.Format->Extension + ") oder in eine Umleitung (-o - > BILD" +
                             options.Format->Extension + ", -o - | ...)");
        }
        return;
    }
    for (const PictureFormat& format : kFormats) {
        if (Lowercase(output).ends_with(format.Extension)) {
            // A known extension the platform cannot write is refused here with its own message.
            // Falling through would claim that the extension names no picture format.
            if (!format.Offered(platform)) {
                throw UsageError(Quoted(output) + ": " + FormatName(format) +
                                 " schreibt dieses zolt-panel nicht, nur " + Extensions(platform));
            }
            options.Format = &format;
            return;
        }
    }
    throw UsageError(Quoted(output) + ": die Endung nennt kein Bildformat (" +
                     Extensions(platform) + ")");
}

void CheckRender(PanelOptions& options, const PanelPlatform& platform) {
    // Comes first, so a wrong extension is reported even where the two outputs collide as well.
    ChooseFormat(options, platform);
    if (options.OpsPath) {
        CheckOutputsApart({{OptionCall("-o", *options.Output), *options.Output},
                           {OptionCall("--ops", *options.OpsPath), *options.OpsPath}});
    }
}

void CheckScript(PanelOptions& options, const PanelPlatform&) {
    if (options.OpsPath) {
        // The state goes to standard output on every run of script, so it takes part as "-". That
        // refuses --ops -, and also a file that standard output is redirected to.
        CheckOutputsApart({{"der ausgegebene Zustand", "-"},
                           {OptionCall("--ops", *options.OpsPath), *options.OpsPath}});
    }
}

// The operator key: from the key file, or 16 random bytes as hexadecimal digits.
std::string OperatorKey(const std::optional<std::string>& keyFile, const PanelPlatform& platform) {
    if (!keyFile) {
        std::random_device device;
        std::array<std::uint8_t, 16> random{};
        for (std::uint8_t& byte : random) {
            // Each call gives an unsigned int, of which the low 8 bits are kept, so the key takes
            // 16 calls and holds 128 bits.
            byte = static_cast<std::uint8_t>(device());
        }
        return OperatorKeyFrom(random);
    }
    std::string text;
    constexpr std::uint64_t kMaxKeyFile = 4096;
    if (const vcl::FileStatus read =
            vcl::ReadRegularFile(platform.Files != nullptr ? *platform.Files : vcl::SystemFiles(),
                                 *keyFile, text, kMaxKeyFile);
        !read.Ok()) {
        // The size in the message is written out, so it has to change along with kMaxKeyFile. The
        // read gets that limit and a file above it comes back as EFBIG.
        throw UsageError(Quoted(*keyFile) + ": Kann die Schlüsseldatei nicht lesen: " +
                         (read.Errno == EFBIG ? "größer als 4 KiB" : vcl::ErrnoText(read.Errno)));
    }
    // Without a line break find_first_of returns npos and the whole text is the key. Cutting at
    // '\r' as well keeps it out of the key when lines end in CR LF.
    std::string key = text.substr(0, text.find_first_of("\r\n"));
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    // Blanks at the end are dropped, as they cannot be seen in the file. Those at the start or
    // within the key stay and are refused below.
    while (!key.empty() && blank(static_cast<unsigned char>(key.back()))) {
        key.pop_back();
    }
    // Below 0x21 lie the control characters and the blank (0x20), and 0x7F is DEL. Bytes from 0x80
    // up pass, so letters in UTF-8 are allowed; the size counts bytes.
    if (key.size() < kMinOperatorKey || key.size() > kMaxPageText ||
        std::any_of(key.begin(), key.end(),
                    [](unsigned char c) { return c < 0x21 || c == 0x7F; })) {
        throw UsageError(Quoted(*keyFile) + ": die erste Zeile muss ein Schlüssel aus " +
                         std::to_string(kMinOperatorKey) +
                         " bis 1024 Zeichen ohne Leer- und Steuerzeichen sein");
    }
    return key;
}

// Afterwards Serve is set with or without --listen, which ServeCommand relies on when it
// dereferences it. Getting the key here makes an unusable key file a usage error, reported before
// the scene is loaded.
void CheckServe(PanelOptions& options, const PanelPlatform& platform) {
    if (!options.Serve) {
        options.Serve = ParseListen("");
    }
    options.Serve->OperatorKey = OperatorKey(options.KeyFile, platform);
}

void CheckShow(PanelOptions& options, const PanelPlatform& platform) {
    // A platform can have a window but no server beside it. Refusing the option here comes before
    // any window opens and lets Show call ServeAlongside without a test.
    if (options.Serve && !platform.ServeAlongside) {
        throw UsageError("--serve gibt es in diesem zolt-panel nicht");
    }
}

ExitStatus ServeCommand(const PanelCall& call) {
    return call.Platform.Serve(call.Built, *call.Options.Serve, call.Out, call.Err);
}

ExitStatus Render(const PanelCall& call) {
    const PanelOptions& options = call.Options;
    const vcl::TSize size = call.Built.Size;
    // Dividing the limit avoids a product that could overflow, and in whole numbers it decides the
    // same. If the limit were 1000 and the scale 3, the quotient would be 333: a side of 333 gives
    // 999 and passes, 334 would give 1002 and is refused.
    if (std::max(size.cx, size.cy) > kMaxPanelSide / options.Scale) {
        // The message does need the product, so the sides are widened to 64 bits before they are
        // multiplied.
        call.Err << kProgram << ": --scale " << options.Scale << " ergäbe ein Bild von "
                 << std::int64_t{size.cx} * options.Scale << " x "
                 << std::int64_t{size.cy} * options.Scale << " Pixeln; eine Seite hat höchstens "
                 << kMaxPanelSide << "\n";
        return ExitStatus::Failure;
    }
    OpsLog ops;
    // Painted at the panel's own size and enlarged afterwards, so the drawing commands in the log
    // do not depend on --scale. Without --ops the painter gets null instead of a log.
    const Picture picture =
        Scaled(call.Platform.Paint(call.Built, options.OpsPath ? &ops : nullptr), options.Scale);
    // The picture is encoded in memory before the output is opened, so a failure here leaves an
    // existing file as it was.
    const std::optional<std::string> bytes = options.Format->Encode(call.Platform, picture);
    if (!bytes) {
        call.Err << kProgram << ": Kann das Bild von " << picture.Width << " x " << picture.Height
                 << " Pixeln nicht als " << FormatName(*options.Format) << " kodieren\n";
        return ExitStatus::Failure;
    }
    ExitStatus status = WriteTo(*options.Output, *bytes, call.Out, call.Platform, call.Err);
    // The drawing commands follow only when the picture counts as done. Otherwise its status is
    // returned at once and no ops output is made.
    if (!vcl::WorkDone(status)) {
        return status;
    }
    if (options.OpsPath) {
        // Keeps the worse of the two, so that a good ops output does not hide a problem with the
        // picture, nor the other way round.
        status =
            vcl::Worse(status, WriteOps(ops, *options.OpsPath, call.Out, call.Platform, call.Err));
    }
    return status;
}

ExitStatus Script(const PanelCall& call) {
    OpsLog ops;
    // The script runs to its end before anything is printed. If it throws, standard output gets no
    // partial state and RunCommand reports the exception.
    const Json state = RunScript(call.SceneFile, call.Built, call.Options.OpsPath ? &ops : nullptr);
    call.Out << state.dump(2) << "\n";
    // The state comes first and the ops after it; if the state did not arrive, the ops are not
    // written.
    if (!OutputArrived(call.Out, call.Err)) {
        return ExitStatus::Failure;
    }
    if (call.Options.OpsPath) {
        return WriteOps(ops, *call.Options.OpsPath, call.Out, call.Platform, call.Err);
    }
    return ExitStatus::Ok;
}

// Builds up to two layers of handlers around the window, recording inside and the browser server
// outside, then writes the recording once the window is closed. The handlers refer to locals of
// this function, so the platform must not call them after its Show has returned.
ExitStatus Show(const PanelCall& call) {
    const std::optional<std::string>& record = call.Options.RecordPath;
    Json actions = Json::array();
    ShowRequest request;
    if (record) {
        request.Opened = [](PanelSession& session) { session.StartRecording(); };
        // The session can be reached only inside the handlers, so the recorded actions are taken
        // out now for the file written after the window has closed.
        request.Closing = [&](PanelSession& session) { actions = session.Recorded(); };
    }
    // The pages view what the window operates, for as long as it is open.
    std::shared_ptr<void> server;
    if (call.Options.Serve) {
        // The init capture copies the present handler before the assignment replaces it; reading
        // request.Opened inside the lambda would make it call itself. Without --record the copy is
        // empty, hence the test. Recording starts before the server gets the session.
        request.Opened = [&, opened = request.Opened](PanelSession& session) {
            if (opened) {
                opened(session);
            }
            server = call.Platform.ServeAlongside(session, *call.Options.Serve, call.Out, call.Err);
        };
        request.Closing = [&, closing = request.Closing](PanelSession& session) {
            // The reverse of the opening order: the server is let go while the session it was
            // given is still there, and the recording is taken after that.
            server.reset();
            if (closing) {
                closing(session);
            }
        };
    }
    const ExitStatus shown =
        call.Platform.Show(call.Built, call.Options.ScenePath, request, call.Err);
    // Without a status of Ok nothing is recorded, so an earlier file of that name stays as it is.
    if (!record || shown != ExitStatus::Ok) {
        return shown;
    }
    // The scene as it was read, with what the operator did as its actions.
    Json session = call.SceneFile.Document;
    // Replaces any actions the scene file brought along, so that a replay runs what was done in
    // this window. The document was copied first, as the scene is const here.
    session["actions"] = std::move(actions);
    return WriteOutput(*record, session.dump(2) + "\n", call.Platform, call.Err);
}

// The commands the platform offers: their dispatch, help and error texts all come from here.
std::vector<PanelCommand> Commands(const PanelPlatform& platform) {
    // The full table is built first and then filtered, so a command the platform lacks is missing
    // from help, dispatch and error texts alike. The name in an entry must match the word in the
    // Commands field of kOptions, because options are looked up by it. The help of render depends
    // on the platform too, as it lists the formats offered.
    const std::vector<PanelCommand> all{
        {{"render", ArgumentsOf("render"), "jedes Element einmal in ein Bild zeichnen",
          "Zeichnet jedes Element der Szene einmal an seinem Platz, in der Reihenfolge der Szene "
          "(spätere liegen oben), auf eine schwarze Tafel in der Größe der Szene (Vorgabe 640 x "
          "480) und schreibt das Bild. Ändert ein Element beim Zeichnen seine Größe (nach seinem "
          "Text), wird noch einmal gezeichnet, sodass das Bild jedes in seiner Größe zeigt.\n\n"
          "Das Format nennt die Endung von BILD: " +
              Extensions(platform) +
              ", groß oder klein geschrieben; eine andere Endung wird abgelehnt, und nichts wird "
              "geschrieben. Auf die Standardausgabe (-o -) geht " +
              FormatName(StandardOutputFormat(platform)) +
              ", nicht aber auf ein Terminal. BILD wird ganz oder gar nicht geschrieben, nie in "
              "eine benannte Pipe oder ein Gerät; einer Verknüpfung wird gefolgt. Nennen -o und "
              "--ops dieselbe Datei, wird nichts geschrieben."},
         {[](const PanelPlatform& p) { return static_cast<bool>(p.Paint); }, &CheckRender, nullptr,
          &Render}},
        {{"script", ArgumentsOf("script"), "die Aktionen ausführen, den Zustand ausgeben",
          "Zeichnet jedes Element einmal, führt die Aktionen der Szene (\"actions\") der Reihe "
          "nach aus und gibt den Zustand am Ende als JSON aus: die Einträge des Hauptfensters "
          "(\"host\"), die Elemente mit ihren Feldern und Menüs (\"elements\") und die Ereignisse "
          "des Laufs (\"events\": Meldungen, Eingaben, geöffnete Menüs, neu gezeichnete "
          "Elemente). Gezeichnet wird nur in Aufzeichnungen, mit festen Maßen für Texte (jedes "
          "Zeichen 6 Pixel breit, jede Zeile 13 hoch), sodass die Ausgabe auf jedem System "
          "dieselbe ist; --ops schreibt die Zeichenbefehle jedes Zeichnens des Laufs."},
         {[](const PanelPlatform&) { return true; }, &CheckScript, &ScriptActionsHelp, &Script}},
        {{"show", ArgumentsOf("show"), "die Tafel in einem Fenster zeigen",
          "Öffnet die Szene als lebendige Tafel: Ein Rechtsklick öffnet das Menü eines Elements, "
          "ein Linksklick klickt es an (bei einem Signal: erst den Start, dann das Ziel einer "
          "Fahrstraße). Unter der Tafel stehen die Befehlszeile, \"Verarbeiten\" und \"Abbrechen\" "
          "(beide beenden einen Befehl oder eine Fahrstraßeneingabe), die Aufforderung, der "
          "Statustext und die Kästchen \"Bedienflächen anzeigen\". Der Fenstertitel nennt die "
          "Szenendatei."},
         {[](const PanelPlatform& p) { return static_cast<bool>(p.Show); }, &CheckShow, nullptr,
          &Show}},
        {{"serve", ArgumentsOf("serve"), "die Tafel im Browser zeigen und bedienen",
          "Zeigt die Szene als lebendige Tafel in Webbrowsern: Der Server gibt die Adresse und "
          "einen Bedienschlüssel aus. Jede Seite sieht die Tafel, Pixel für Pixel wie render sie "
          "zeichnet, mit Befehlszeile, Aufforderung, Statustext, Protokoll und den Kästchen "
          "\"Bedienflächen anzeigen\". Bedienen (Menüs, Klicks, Fahrstraßen, Befehlszeile, "
          "\"Verarbeiten\", \"Abbrechen\", Kästchen) kann eine Seite zur Zeit, mit dem "
          "Schlüssel; sie kann das Bedienen abgeben. Der Server liest und schreibt keine Dateien "
          "für Seiten. Ohne --listen hört er nur auf 127.0.0.1; Strg+C beendet ihn."},
         {[](const PanelPlatform& p) { return static_cast<bool>(p.Serve); }, &CheckServe, nullptr,
          &ServeCommand}},
        {{"edit", ArgumentsOf("edit"), "die Tafel im Editor bearbeiten",
          "Öffnet die Szene im Editor, eine neue, leere, wenn es SZENE noch nicht gibt: links "
          "die vierzehn Elementklassen zum Platzieren, in der Mitte die Tafel mit Raster und "
          "Auswahl, rechts die Eigenschaften der Auswahl und die Liste von \"Prüfen\". Jede "
          "Änderung lässt sich rückgängig machen (Strg+Z) und wiederholen (Strg+Y). Gespeichert "
          "wird mit \"format\": 1 in fester Reihenfolge; die vorige Fassung bleibt als SZENE~, "
          "und ungespeicherte Änderungen sichert der Editor ab und zu als SZENE.autosave, die "
          "der nächste Start nach einem Absturz anbietet."},
         // The editor reads the scene itself: it may not exist yet, and the editor keeps the
         // document, not a built panel.
         {[](const PanelPlatform& p) { return static_cast<bool>(p.Edit); }, nullptr, nullptr,
          nullptr}},
    };
    std::vector<PanelCommand> offered;
    std::copy_if(all.begin(), all.end(), std::back_inserter(offered),
                 [&](const PanelCommand& command) { return command.Run.Offered(platform); });
    return offered;
}

bool IsHelp(const Argument& arg) {
    // The flag is tested along with the text: an argument "-h" taken as a plain name, as after
    // "--", does not ask for help.
    return arg.Option && (arg.Text == "--help" || arg.Text == "-h");
}

std::string MainHelp(const std::vector<PanelCommand>& commands) {
    constexpr std::size_t kColumn = 35;
    return vcl::Wrapped("zolt-panel stellt die Gleisbild-Elemente des Stellwerks (Gleise, "
                        "Hauptgleise, Strecken, Weichen, Bahnübergänge, Signale und sonstige "
                        "Elemente) auf eine Tafel, wie sie eine Szenendatei (JSON) beschreibt.",
                        0) +
           "\nAufruf:\n" + vcl::CommandList(kProgram, commands) +
           vcl::ListEntry("  zolt-panel BEFEHL --help", "Hilfe zu einem Befehl", kColumn) +
           vcl::ListEntry("  zolt-panel --version", "die Version zeigen", kColumn) +
           "\n\"--\" beendet die Optionen: danach darf ein Dateiname mit \"-\" beginnen.\n\n";
}

std::string CommandHelp(const PanelCommand& command) {
    constexpr std::size_t kColumn = 22;
    std::string options;
    // Picks the same options as the parse accepts, since both ask Takes. A command without
    // options, such as edit, gets no heading for them.
    for (const PanelOption& option : kOptions) {
        if (Takes(command.Name, option)) {
            options += vcl::ListEntry(std::string("  ") + option.Name + " " + option.Value,
                                      option.Help, kColumn);
        }
    }
    return vcl::CommandHelp(kProgram, command) +
           (options.empty() ? "" : "Optionen:\n" + options + "\n") +
           (command.Run.Details ? command.Run.Details() + "\n" : "");
}

// Reads the arguments from left to right, then looks for what is missing, then runs the command's
// own check. The first problem throws, so a result that is returned has a scene, the required
// options and a passed check.
PanelOptions ParseOptions(const PanelCommand& command, const std::vector<Argument>& args,
                          const PanelPlatform& platform) {
    PanelOptions options;
    // Pointers into kOptions identify the options already seen. They serve to refuse a repeated
    // option and, after the loop, to find a required one that is absent.
    std::vector<const PanelOption*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i].Text;
        if (!args[i].Option) {
            if (!options.ScenePath.empty()) {
                throw UsageError("mehr als eine SZENE angegeben (" + Quoted(arg) + ")");
            }
            options.ScenePath = arg;
            continue;
        }
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [&](const PanelOption& o) { return arg == o.Name; });
        // An option of another command is treated like an unknown one: --scale is refused after
        // script, though the table has it.
        if (option == std::end(kOptions) || !Takes(command.Name, *option)) {
            throw UsageError("unbekannte Option " + Quoted(arg));
        }
        if (std::find(given.begin(), given.end(), &*option) != given.end()) {
            throw UsageError(arg + " ist mehrfach angegeben");
        }
        // A value in brackets may be left out: the next argument is the option's only when
        // it is one.
        if (option->Value[0] == '[') {
            given.push_back(&*option);
            const bool valued =
                i + 1 < args.size() && !args[i + 1].Option && IsListenAddress(args[i + 1].Text);
            option->Set(options, valued ? args[++i].Text : "");
            continue;
        }
        if (i + 1 >= args.size()) {
            throw UsageError("nach " + arg + " fehlt " + option->Value);
        }
        given.push_back(&*option);
        // The next argument is taken as the value whether or not it is marked as an option, so "-o
        // -" stores "-".
        option->Set(options, args[++i].Text);
    }
    if (options.ScenePath.empty()) {
        throw UsageError("die SZENE fehlt");
    }
    // Waits until the loop is done, as options may stand before or after the scene.
    for (const PanelOption& option : kOptions) {
        if (option.Required && Takes(command.Name, option) &&
            std::find(given.begin(), given.end(), &option) == given.end()) {
            throw UsageError(std::string(option.Name) + " " + option.Value + " fehlt");
        }
    }
    if (command.Run.Check) {
        // Runs last so that it can build on complete options. It may change them too: render gets
        // its Format here, serve its address and key.
        command.Run.Check(options, platform);
    }
    return options;
}

ExitStatus RunCommand(const std::vector<Argument>& args, const PanelPlatform& platform,
                      std::ostream& out, std::ostream& err) {
    const std::vector<PanelCommand> commands = Commands(platform);
    // Gives back the status along with the message, so a caller can return the call itself. The
    // program name is a parameter because errors in options name the command as well.
    const auto usageError = [&](const std::string& program, const std::string& message) {
        err << vcl::UsageErrorText(program, message);
        return ExitStatus::Failure;
    };
    if (args.empty()) {
        return usageError(kProgram, "ein BEFEHL fehlt (" + vcl::CommandNames(commands) + ")");
    }
    const std::string& name = args[0].Text;
    if (IsHelp(args[0]) || name == "help") {
        // "help render" is run again as "render --help", so both print the same. "help help" ends
        // as well: it becomes "help --help", then "--help --help", whose first argument is no
        // longer "help", and the main help is printed.
        if (name == "help" && args.size() > 1) {
            return RunCommand({args[1], {"--help", true}}, platform, out, err);
        }
        out << MainHelp(commands) << vcl::kExitStatusHelp;
        return OutputArrived(out, err) ? ExitStatus::Ok : ExitStatus::Failure;
    }
    if (args[0].Option && (name == "--version" || name == "-V")) {
        out << vcl::VersionText(kProgram);
        return OutputArrived(out, err) ? ExitStatus::Ok : ExitStatus::Failure;
    }
    // Points into the local commands vector, which therefore has to stay unchanged while the
    // command is in use.
    const PanelCommand* command = vcl::FindCommand(commands, name);
    if (command == nullptr) {
        return usageError(kProgram, "unbekannter Befehl " + Quoted(name) + " (" +
                                        vcl::CommandNames(commands) + ")");
    }
    const std::vector<Argument> rest(args.begin() + 1, args.end());
    // Looked for among all arguments before they are parsed, so "render --help" works without a
    // scene or -o, and help wins over any error in the other options.
    if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
        out << CommandHelp(*command) << vcl::kExitStatusHelp;
        return OutputArrived(out, err) ? ExitStatus::Ok : ExitStatus::Failure;
    }
    PanelOptions options;
    try {
        options = ParseOptions(*command, rest, platform);
    } catch (const UsageError& e) {
        return usageError(std::string(kProgram) + " " + command->Name, e.what());
    }
    if (command->Run.Run == nullptr) {
        return platform.Edit(options.ScenePath, err);
    }
    try {
        const Scene scene = LoadScene(options.ScenePath);
        const auto panel = BuildPanel(scene, StandardElements());
        return command->Run.Run({options, scene, *panel, platform, out, err});
    } catch (const SceneFileUnreadable& e) {
        err << e.what() << "\n";
        return ExitStatus::Failure;
    } catch (const SceneRunStopped& e) {
        err << e.what() << "\n";
        return ExitStatus::Failure;
    } catch (const SceneError& e) {
        err << e.what() << "\n";
        // The one handler that returns Refused, which tells a rejected scene apart from an
        // unreadable one or a run that stopped, both Failure. The std::exception handler has to
        // stay last, since it would take every exception derived from that class.
        return ExitStatus::Refused;
    } catch (const std::exception& e) {
        // What a scene brings about beyond what it was checked for (a control's paint that
        // fails, memory): the scene is named, nothing is written.
        err << vcl::PrintablePath(options.ScenePath) << ": " << e.what() << "\n";
        return ExitStatus::Failure;
    }
}

} // namespace

// ParseArguments marks each argument as an option or a plain one, and the code above goes by that
// mark instead of testing for a leading "-". The status is turned into the process's number here,
// so everything below can work with ExitStatus.
int RunPanelCommandLine(const std::vector<std::string>& args, const PanelPlatform& platform,
                        std::ostream& out, std::ostream& err) {
    return ExitCode(RunCommand(vcl::ParseArguments(args), platform, out, err));
}

} // namespace zolt
