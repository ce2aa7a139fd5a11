#include <zolt/app/CliSupport.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace zolt {

namespace {

using vcl::ExitStatus;

const char* StageText(RunStage stage) {
    switch (stage) {
    case RunStage::Reading:
        return "lesen";
    case RunStage::Checking:
        return "prüfen";
    case RunStage::Backup:
        return "Sicherung anlegen";
    case RunStage::Converting:
        return "umsetzen";
    case RunStage::Writing:
        return "schreiben";
    case RunStage::Done:
        return "fertig";
    }
    return "";
}

// A progress line on a terminal from this many files on.
constexpr std::size_t kProgressFiles = 10;

// The layout files that the arguments name: a file as it is, a folder as the *.dat files in it
// (with `recursive` also those in its subfolders), in the order of their names. Links inside a
// folder are not followed, so that a walk never leaves the tree or goes round in circles.
class LayoutWalk {
public:
    LayoutWalk(vcl::FileServices& files, bool recursive, std::ostream& err)
        : files_(files), recursive_(recursive), err_(err) {}

    void Add(const std::string& argument) {
        std::string resolved = argument;
        vcl::FileInfo info;
        if (files_.Inspect(argument, info).Ok() && info.Kind == vcl::FileKind::SymbolicLink &&
            files_.ResolveLinks(argument, resolved).Ok()) {
            files_.Inspect(resolved, info);
        }
        if (info.Kind != vcl::FileKind::Folder) {
            Files.push_back({argument, false});
            return;
        }
        AnyFolder = true;
        const std::size_t before = Files.size();
        Walk(argument);
        // Nothing to convert where the user asked for a conversion is a failure of the command.
        if (Files.size() == before && Status == ExitStatus::Ok) {
            err_ << Named(argument) << "ein Ordner ohne Anlagendateien (*.dat)"
                 << (recursive_ ? "" : "; --recursive sucht auch in den Unterordnern") << "\n";
            Status = ExitStatus::Failure;
        }
    }

    struct Found {
        std::string Path;
        // Found in a folder rather than named: an already converted file there is done.
        bool InFolder = false;
    };
    std::vector<Found> Files;
    ExitStatus Status = ExitStatus::Ok;
    bool AnyFolder = false;

private:
    void Walk(const std::string& folder) {
        std::vector<std::string> names;
        if (const vcl::FileStatus listed = files_.ListFolder(folder, names); !listed.Ok()) {
            err_ << Named(folder) << listed.Message << "\n";
            Status = vcl::Worse(Status, ExitStatus::Failure);
            return;
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
            vcl::FileInfo info;
            if (!files_.Inspect(path, info).Ok()) {
                continue;
            }
            if (info.Kind == vcl::FileKind::Regular && IsLayoutFileName(name)) {
                Files.push_back({path, true});
            } else if (info.Kind == vcl::FileKind::Folder && recursive_) {
                Walk(path);
            }
        }
    }

    vcl::FileServices& files_;
    bool recursive_;
    std::ostream& err_;
};

} // namespace

CommandResult Convert(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                      const CliEnvironment& env) {
    bool recursive = false;
    std::vector<std::string> arguments;
    for (const vcl::Argument& arg : args) {
        if (arg.Option && (arg.Text == "--recursive" || arg.Text == "-r")) {
            recursive = true;
        } else if (arg.Option) {
            throw UsageError("unbekannte Option " + arg.Text);
        } else {
            arguments.push_back(arg.Text);
        }
    }
    if (arguments.empty()) {
        throw UsageError("convert braucht mindestens eine DATEI oder einen ORDNER");
    }
    LayoutWalk walk(*env.Files, recursive, err);
    for (const std::string& argument : arguments) {
        walk.Add(argument);
    }

    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    ExitStatus exitCode = walk.Status;
    Summary summary;
    const bool showProgress = env.ErrIsTerminal && walk.Files.size() >= kProgressFiles;
    const auto clearProgress = [&] {
        if (showProgress) {
            err << "\r\033[K" << std::flush;
        }
    };
    for (std::size_t i = 0; i < walk.Files.size(); ++i) {
        const std::string& file = walk.Files[i].Path;
        if (showProgress) {
            err << "\r\033[K[" << i + 1 << "/" << walk.Files.size() << "] "
                << vcl::PrintablePath(file) << std::flush;
        }
        bool large = false;
        ProgressCallback progress;
        if (env.ErrIsTerminal) {
            progress = [&](RunStage stage, std::uint64_t bytes) {
                if (stage == RunStage::Checking) {
                    large = bytes > env.ProgressThreshold;
                }
                if (large) {
                    clearProgress();
                    err << Named(file) << StageText(stage) << " (" << bytes / 1000000 << " MB)\n"
                        << std::flush;
                }
            };
        }
        const ConversionOutcome outcome = RunConversion(file, *env.Files, *old, *neu, progress);
        clearProgress();
        summary.Add(file, outcome.Result);
        // In a folder run a converted file is one the job has nothing left to do for: said in
        // one line, and no refusal.
        if (walk.Files[i].InFolder && outcome.Result == RunResult::AlreadyConverted) {
            out << Named(file) << kAlreadyConvertedText << "\n";
            continue;
        }
        // The lines the window shows, the first after the file's name, the others indented.
        std::ostream& to = outcome.Result == RunResult::Converted ? out : err;
        PrintLines(to, Named(file), outcome.UserText());
        exitCode = vcl::Worse(exitCode, ExitStatusOf(outcome.Result));
    }
    if (walk.Files.size() > 1 || (walk.AnyFolder && !walk.Files.empty())) {
        out << summary.Text();
    }
    return {exitCode, summary.AnyConverted() ? summary.Text() : std::string()};
}

} // namespace zolt
