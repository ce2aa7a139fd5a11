/*
 * Builds the ConversionOutcome for each way a run can end, and the notes that go with it. Outcome
 * and Refusal are the base of the others; Refusal also sets Unchanged, which FullText later turns
 * into the sentence that the file was not altered. Texts that need this sentence in their message
 * add UnchangedSentence themselves, so an outcome uses one way or the other, or it would be said
 * twice. BoxFor picks the severity, and UserText uses it to word errors for the user.
 */
#include <zolt/app/ConversionMessages.h>
#include <zolt/layout/Tables.h>
#include <zolt/platform/Exceptions.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace zolt {

namespace {

std::string Shown(const std::string& path) {
    return vcl::PrintablePath(path);
}

} // namespace

// The leading blank lets the sentence be appended straight after a full stop.
std::string UnchangedSentence() {
    return std::string(" ") + kUnchangedText;
}

ConversionOutcome Outcome(RunResult result, std::string message, std::string detail) {
    ConversionOutcome outcome;
    outcome.Result = result;
    outcome.Message = std::move(message);
    outcome.Detail = std::move(detail);
    return outcome;
}

ConversionOutcome Refusal(RunResult result, std::string message, std::string detail) {
    ConversionOutcome outcome = Outcome(result, std::move(message), std::move(detail));
    // Only the flag is set here; FullText adds the sentence, so code that prints Message and
    // Detail directly does not show it.
    outcome.Unchanged = true;
    return outcome;
}

ConversionOutcome Unreadable(const vcl::FileStatus& status) {
    return Outcome(RunResult::ReadFailed, kWrongVersionText, status.Message + ".");
}

ConversionOutcome WrongVersion(FileVersion version, std::uint64_t size) {
    if (version == FileVersion::V1009) {
        return Refusal(RunResult::AlreadyConverted, kWrongVersionText, kAlreadyConvertedText);
    }
    // Size only chooses the explanation: a file shorter than the header cannot hold a version
    // mark, so it is told that it is too short instead of that its mark is wrong.
    if (size < kHeaderSize) {
        return Refusal(RunResult::WrongVersion, kWrongVersionText, TooShortText(size));
    }
    return Refusal(RunResult::WrongVersion, kWrongVersionText,
                   "Umgesetzt werden nur Anlagendateien der Version 1.2 vom 07.08.11; diese Datei "
                   "beginnt nicht mit deren Kennung.");
}

ConversionOutcome Damaged(const LayoutFormatError& error) {
    return Refusal(RunResult::Damaged, error.what());
}

// Used for errors while checking and while reading the tables, both before anything is written, so
// the text can say that the file is unchanged.
ConversionOutcome CheckAborted(const std::exception& error) {
    return Outcome(RunResult::CheckAborted, "Kann die Datei nicht prüfen: " + FailureText(error) +
                                                "." + UnchangedSentence());
}

ConversionOutcome Busy() {
    // Outcome is used instead of Refusal because the other run may well change the file; the
    // message speaks only for this run.
    return Outcome(
        RunResult::Busy,
        "Die Datei wird gerade von einem anderen Lauf umgesetzt und bleibt, wie sie ist.");
}

ConversionOutcome LockFailed(const vcl::FileStatus& status) {
    return Refusal(RunResult::LockFailed, "Die Datei kann nicht für den Lauf gesperrt werden",
                   status.Message + ".");
}

ConversionOutcome ChangedWhileRead(const std::string& what) {
    // Not "Die Datei wurde nicht verändert": it was, by somebody else.
    return Outcome(RunResult::ChangedWhileRead, "Die Datei änderte sich, während sie gelesen wurde",
                   what + " Umgesetzt wurde nichts; sobald sie sich nicht mehr ändert, noch einmal "
                          "umsetzen.");
}

ConversionOutcome BackupIsTheFile(const std::string& backup) {
    const std::string name = vcl::NameOf(backup);
    // The name must end in a four-character ending, which BackupName provides: "Anlage.old"
    // becomes "Anlage.dat", the name to give to restore.
    const std::string converted = name.substr(0, name.size() - 4) + ".dat";
    return Refusal(RunResult::BackupFailed, kBackupFailedText,
                   "Die Sicherung hieße " + Shown(name) +
                       ", so wie die Datei selbst, denn ihr Name endet schon auf .old. Ist sie "
                       "die Sicherung einer Umsetzung, bringt \"zolt-layout restore " +
                       Shown(converted) +
                       "\" sie zurück und behält die umgesetzte Datei (nicht umbenennen: das "
                       "überschriebe " +
                       Shown(converted) +
                       "). Soll sie selbst umgesetzt werden, sie zuerst unter einem freien "
                       "Namen ablegen.");
}

ConversionOutcome BackupSameFileUnclear(const std::string& backup) {
    return Refusal(RunResult::BackupFailed, kBackupFailedText,
                   "Die Sicherung " + Shown(backup) +
                       " ist ein zweiter Name der Datei selbst, und da der Ordner nicht gelesen "
                       "werden kann, bleibt offen, ob sie ein Überbleibsel eines abgebrochenen "
                       "Laufs ist. Wird sie nicht gebraucht, sie löschen und die Datei noch "
                       "einmal umsetzen.");
}

ConversionOutcome BackupTaken(const std::string& backup) {
    return Refusal(RunResult::BackupFailed, kBackupFailedText,
                   "Die Sicherung " + Shown(backup) +
                       " existiert bereits und wird nie überschrieben. Wird sie nicht mehr "
                       "gebraucht, sie löschen oder umbenennen und die Datei noch einmal "
                       "umsetzen.");
}

ConversionOutcome BackupUnusable(const std::string& backup, const vcl::FileStatus& status) {
    return Refusal(RunResult::BackupFailed, kBackupFailedText,
                   "Die Sicherung " + Shown(backup) +
                       " kann nicht angelegt werden: " + status.Message + ".");
}

ConversionOutcome FolderNotWritable(const std::string& folder, const std::string& backup,
                                    const vcl::FileStatus& status) {
    // The text speaks of the backup, but the result is WriteFailed, so ExitStatusOf gives Failure
    // and not the Refused that a taken backup gets.
    return Refusal(RunResult::WriteFailed, kBackupFailedText,
                   "Im Ordner " + Shown(folder) + " kann keine Datei angelegt werden (" +
                       status.Reason + "), weder die Sicherung " + Shown(vcl::NameOf(backup)) +
                       " noch die neue Datei.");
}

// The state is appended without a separator, so it has to start with a blank or be empty. It must
// also say whether the file is unchanged, as no flag is set here.
ConversionOutcome WriteFailed(const vcl::FileStatus& failed, const std::string& state) {
    return Outcome(RunResult::WriteFailed,
                   "Kann die neue Datei nicht schreiben: " + failed.Message + "." + state);
}

ConversionOutcome WriteAborted(const std::exception& error) {
    return Outcome(RunResult::WriteFailed, "Kann die neue Datei nicht schreiben: " +
                                               FailureText(error) + "." + UnchangedSentence());
}

ConversionOutcome SwapFailed(const vcl::SwapOutcome& swapped, const std::string& backup) {
    // EEXIST on an undone swap is taken to mean that the backup name was occupied after Survey had
    // found it free. With a stray file left behind, the general write failure below reports it
    // instead.
    if (swapped.Result == vcl::SwapResult::Undone && swapped.Failure.Errno == EEXIST &&
        swapped.StrayKeep.empty()) {
        ConversionOutcome taken = BackupTaken(backup);
        // The state goes into Detail because BackupTaken is a Refusal, and FullText puts the
        // unchanged sentence after Detail.
        taken.Detail += vcl::SwapStateText(swapped, "die neue Datei", "die alte Datei");
        return taken;
    }
    // Here the old file still has its name, so the message can say that it was not altered.
    if (swapped.Result != vcl::SwapResult::NameMissing) {
        return WriteFailed(swapped.Failure,
                           UnchangedSentence() +
                               vcl::SwapStateText(swapped, "die neue Datei", "die alte Datei"));
    }
    // The name is missing now, so the unchanged sentence is left out; the state text alone tells
    // where the files are.
    ConversionOutcome outcome = WriteFailed(
        swapped.Failure, vcl::SwapStateText(swapped, "die neue Datei", "die alte Datei"));
    // WriteFailed set the general result. It is replaced so that the exit status shows the missing
    // name, and the two places are passed on for callers that need the paths themselves.
    outcome.Result = RunResult::NameMissing;
    outcome.OldBytesAt = swapped.OldFileAt;
    outcome.NewFileAt = swapped.NewFileAt;
    return outcome;
}

ConversionOutcome Converted(const vcl::SwapOutcome& swapped) {
    // Any other result counts as a full success, so a caller with a real swap must first check
    // NameHoldsNew, as ReplaceKeepingBackup does. CheckConversion passes no swap and uses the
    // outcome as its verdict that the file can be converted.
    if (swapped.Result == vcl::SwapResult::Unconfirmed) {
        return Outcome(RunResult::ConvertedUnconfirmed, kSuccessText,
                       vcl::UnconfirmedText(swapped.Failure));
    }
    return Outcome(RunResult::Converted, kSuccessText);
}

std::string DataUnderBackupNote(const std::string& target, const std::string& backup) {
    return "Die Daten liegen unter " + Shown(backup) + ". Zum Wiederherstellen " + Shown(backup) +
           " in " + Shown(vcl::NameOf(target)) + " umbenennen.";
}

std::string FollowedLinkNote(const std::string& link, const std::string& target) {
    return Shown(link) + " ist eine Verknüpfung; umgesetzt wird " + Shown(target) +
           ", die Verknüpfung bleibt.";
}

std::string TrailingBytesNote(std::uint64_t bytes, const std::string& backup) {
    // Callers pass the file size less the size computed from the counts, and only when that is
    // above zero: 1050 bytes with 1000 computed gives 50. The table name comes from the table
    // list, so it follows a change there.
    return "Die letzten " + std::to_string(bytes) +
           " Bytes der alten Datei folgen auf die letzte Tabelle (" + kTables0707.back().Name +
           "), gehören zu keiner Tabelle und stehen nicht in der neuen Datei; erhalten sind sie "
           "nur in " +
           Shown(backup) + ".";
}

std::string LeftoverNote(const std::string& leftover, const vcl::FileStatus& removed,
                         const char* what) {
    // A leftover that could not be removed does not end the run; the note carries the reason
    // instead.
    if (!removed.Ok()) {
        return "Überbleibsel eines abgebrochenen Laufs: " + removed.Message;
    }
    return "Überbleibsel eines abgebrochenen Laufs entfernt: " + Shown(leftover) +
           (what != nullptr ? std::string(" (") + what + ")" : std::string());
}

OutcomeBox BoxFor(RunResult result) {
    switch (result) {
    case RunResult::WrongVersion:
    case RunResult::AlreadyConverted:
    case RunResult::ReadFailed:
    case RunResult::Converted:
        return OutcomeBox::Information;
    case RunResult::Damaged:
    case RunResult::Busy:
    case RunResult::ChangedWhileRead:
    case RunResult::ConvertedUnconfirmed:
        return OutcomeBox::Warning;
    // Results named here, and values outside the enumeration, get the error box, so nothing
    // unexpected is shown as harmless.
    case RunResult::CheckAborted:
    case RunResult::LockFailed:
    case RunResult::BackupFailed:
    case RunResult::WriteFailed:
    case RunResult::NameMissing:
        break;
    }
    return OutcomeBox::Error;
}

std::string ConversionOutcome::FullText() const {
    std::string text = Message;
    std::string detail = Detail;
    if (Unchanged) {
        // An empty Detail takes no blank, so the sentence then stands alone on the second line.
        // With message "M", detail "D" and note "N" the text is "M", then "D" with the sentence,
        // then "N", each on its own line.
        detail += (detail.empty() ? "" : " ") + std::string(kUnchangedText);
    }
    if (!detail.empty()) {
        text += "\n" + detail;
    }
    for (const std::string& note : Notes) {
        text += "\n" + note;
    }
    return text;
}

std::string ConversionOutcome::UserText() const {
    // A copy is reworded, so the outcome itself keeps the plain Message for other output such as
    // that of check.
    ConversionOutcome shown = *this;
    if (BoxFor(Result) == OutcomeBox::Error) {
        shown.Message = vcl::StandardErrorText(Message);
    }
    return shown.FullText();
}

std::string FailureText(const std::exception& error) {
    // The what() text of these two library exceptions depends on the implementation, so they are
    // worded as system errors: bad_alloc as lack of memory, length_error as a file too large.
    // Other exceptions keep their own text.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return vcl::ErrnoText(ENOMEM);
    }
    if (dynamic_cast<const std::length_error*>(&error) != nullptr) {
        return vcl::ErrnoText(EFBIG);
    }
    return error.what();
}

} // namespace zolt
