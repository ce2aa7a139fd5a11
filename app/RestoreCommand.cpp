/*
 * Restores the backups of the named files one after the other and combines the results into one
 * status. Each file gets its own RunRestore, so a refusal or failure does not keep the later files
 * from being tried, and the worst outcome decides the exit status.
 */
#include <zolt/app/CliSupport.h>
#include <zolt/app/RestoreRun.h>

namespace zolt {

namespace {

using vcl::ExitStatus;

ExitStatus StatusOf(RestoreResult result) {
    switch (result) {
    case RestoreResult::Restored:
        return ExitStatus::Ok;
    case RestoreResult::RestoredUnconfirmed:
        return ExitStatus::Unconfirmed;
    case RestoreResult::Refused:
    case RestoreResult::Busy:
        return ExitStatus::Refused;
    case RestoreResult::Failed:
        return ExitStatus::Failure;
    case RestoreResult::NameMissing:
        return ExitStatus::NameMissing;
    }
    // Reached only by a value outside the enumeration, as every enumerator returns above.
    return ExitStatus::Failure;
}

} // namespace

CommandResult Restore(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                      const CliEnvironment& env) {
    const std::vector<std::string> files = FileArguments(args);
    if (files.empty()) {
        throw UsageError("restore braucht mindestens eine DATEI");
    }
    CommandResult result;
    for (const std::string& file : files) {
        const RestoreOutcome outcome = RunRestore(file, *env.Files);
        const bool changed = outcome.Result == RestoreResult::Restored ||
                             outcome.Result == RestoreResult::RestoredUnconfirmed;
        std::ostream& to = changed ? out : err;
        PrintLines(to, Named(file), outcome.Message);
        if (changed) {
            // Recorded so that RunLayoutCli can repeat it on err if out turns out not to have
            // taken the text.
            result.Changed += Named(file) + outcome.Message + "\n";
        }
        result.Status = vcl::Worse(result.Status, StatusOf(outcome.Result));
    }
    return result;
}

} // namespace zolt
