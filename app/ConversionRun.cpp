#include "ConversionRun.h"

#include "layout/Conversion.h"
#include "platform/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zolt {

namespace {

void Report(const ProgressCallback& progress, RunStage stage, std::uint64_t bytes) {
    if (progress) {
        progress(stage, bytes);
    }
}

ConversionOutcome Outcome(RunResult result, std::string message, std::string detail = {}) {
    ConversionOutcome outcome;
    outcome.Result = result;
    outcome.Message = std::move(message);
    outcome.Detail = std::move(detail);
    return outcome;
}

// A refusal that leaves the file as it was, and says so.
ConversionOutcome Refusal(RunResult result, std::string message, std::string detail = {}) {
    ConversionOutcome outcome = Outcome(result, std::move(message), std::move(detail));
    outcome.Unchanged = true;
    return outcome;
}

ConversionOutcome Unreadable(const vcl::FileStatus& status) {
    return Outcome(RunResult::ReadFailed, kWrongVersionText, status.Message + ".");
}

// Neither the backup nor the new file can be made in the folder: to the user that is the
// backup failing, as it fails first where the old file is renamed before anything is written.
bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

ConversionOutcome FolderNotWritable(const std::string& folder, const std::string& backup,
                                    int error) {
    return Refusal(RunResult::WriteFailed, kBackupFailedText,
                   "Im Ordner " + folder + " kann keine Datei angelegt werden (" +
                       vcl::ErrnoText(error) + "), weder die Sicherung " + vcl::NameOf(backup) +
                       " noch die neue Datei.");
}

// A failed file operation inside a step that reports through exceptions (the count reader).
struct FileFailure {
    vcl::FileStatus Status;
};

// Bytes of the file name kept in a temporary file's name; with the hash and the unique part
// the name stays far below the 255 bytes file systems allow.
constexpr std::size_t kTempNameBytes = 32;
constexpr const char* kTempSuffix = ".tmp";

// FNV-1a, enough to tell the temporary files of two long names with the same start apart.
std::uint32_t NameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string Shrunk(const std::string& path) {
    return "Lesen von " + path;
}

// The file a run works on: found (following symbolic links), opened, and what lies around
// it in its folder.
class Run {
public:
    Run(const std::string& path, vcl::FileServices& files) : Chosen(path), files_(files) {}
    ~Run() {
        if (Handle != vcl::kNoFile) {
            files_.Close(Handle);
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Finds the file and opens it for reading; the outcome when that fails.
    std::optional<ConversionOutcome> Open();
    // The version its header names; throws FileFailure.
    FileVersion ReadVersion();
    // The refusal of a file that is not of 07.08.11, saying what it is instead.
    ConversionOutcome WrongVersion(FileVersion version) const;
    // The element counts, checked against the size at opening; throws LayoutFormatError or
    // FileFailure.
    ElementCounts CheckCounts(FileVersion version);
    // Looks for leftovers of an interrupted run and at the backup name; the outcome when the
    // backup name is taken by another file.
    std::optional<ConversionOutcome> Survey();
    // Removes the leftovers that Survey found.
    void RemoveLeftovers();
    // Reads the tables into the old module; the outcome when that fails.
    std::optional<ConversionOutcome> ReadTables(const ElementCounts& counts, TzoltAllg0& old,
                                                TzoltAllg& neu);
    // Writes the new tables and gives them the name, keeping the old bytes as the backup.
    ConversionOutcome Replace(const TzoltAllg& neu, const ProgressCallback& progress);

    // `outcome` with the notes gathered so far.
    ConversionOutcome Finish(ConversionOutcome outcome) const;

    const std::string Chosen;
    std::string Target;
    std::string Folder;
    std::string Backup;
    vcl::FileInfo Info;
    vcl::FileHandle Handle = vcl::kNoFile;
    std::vector<std::string> Notes;
    std::vector<std::string> LeftoverTemps;
    bool LeftoverLink = false;

private:
    class TempFile;

    ConversionOutcome BackupTaken() const;
    ConversionOutcome KeepingLink(TempFile& temp);
    ConversionOutcome ByRenames(TempFile& temp);
    ConversionOutcome UndoAfterRename(const vcl::FileStatus& failed);
    ConversionOutcome WriteFailed(const vcl::FileStatus& failed, const std::string& state) const;

    vcl::FileServices& files_;
};

// The new file on its way to the name: a temporary file in the same folder until it takes it.
class Run::TempFile {
public:
    TempFile(vcl::FileServices& files, const std::string& folder, const std::string& prefix)
        : files_(files), folder_(folder), prefix_(prefix) {}
    ~TempFile() {
        if (handle_ != vcl::kNoFile) {
            files_.Close(handle_);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates it with the permissions of `modeLike` (before the content, so that data others
    // may not read is never readable to them), writes all pieces and flushes them. `created`
    // tells whether the file could be created at all.
    vcl::FileStatus Write(const std::string& modeLike, vcl::WriteBuffers pieces, bool& created) {
        vcl::FileStatus status = files_.CreateTempFile(folder_, prefix_, Path, handle_);
        created = status.Ok();
        if (status.Ok()) {
            status = files_.MatchMode(handle_, modeLike);
        }
        if (status.Ok()) {
            status = files_.WriteAll(handle_, pieces);
        }
        if (status.Ok()) {
            status = files_.Sync(handle_);
        }
        return status;
    }

    // Gives a nameless file its temporary name and closes it, ready to be renamed.
    vcl::FileStatus Name() {
        vcl::FileStatus status;
        if (Path.empty()) {
            status = files_.NameTempFile(handle_, folder_, prefix_, Path);
        }
        vcl::FileStatus closed = files_.Close(handle_);
        handle_ = vcl::kNoFile;
        return status.Ok() ? closed : status;
    }

    // Closes and removes it; a name that cannot be removed is reported in `notes`.
    void Discard(std::vector<std::string>& notes) {
        if (handle_ != vcl::kNoFile) {
            files_.Close(handle_);
        }
        handle_ = vcl::kNoFile;
        if (Path.empty()) {
            return;
        }
        if (vcl::FileStatus removed = files_.Remove(Path); !removed.Ok()) {
            notes.push_back("Die temporäre Datei " + Path + " ist geblieben (" + removed.Message +
                            "); der nächste Lauf entfernt sie.");
        }
        Path.clear();
    }

    std::string Path;

private:
    vcl::FileServices& files_;
    std::string folder_;
    std::string prefix_;
    vcl::FileHandle handle_ = vcl::kNoFile;
};

std::optional<ConversionOutcome> Run::Open() {
    Target = Chosen;
    vcl::FileInfo named;
    vcl::FileStatus status = files_.Inspect(Chosen, named);
    if (status.Ok() && named.Kind == vcl::FileKind::SymbolicLink) {
        status = files_.ResolveLinks(Chosen, Target);
        if (status.Ok()) {
            Notes.push_back(Chosen + " ist eine Verknüpfung; umgesetzt wird " + Target +
                            ", die Verknüpfung bleibt.");
        }
    }
    Folder = vcl::FolderOf(Target);
    Backup = BackupName(Target);
    if (status.Ok()) {
        status = files_.OpenForReading(Target, Handle, Info);
    }
    if (status.Ok()) {
        return std::nullopt;
    }
    if (status.Errno == ENOENT) {
        vcl::FileInfo backup;
        if (files_.Inspect(Backup, backup).Ok() && backup.Kind == vcl::FileKind::Regular) {
            Notes.push_back("Die Daten liegen unter " + Backup + ". Zum Wiederherstellen " +
                            Backup + " in " + vcl::NameOf(Target) + " umbenennen.");
        }
    }
    return Finish(Unreadable(status));
}

FileVersion Run::ReadVersion() {
    std::array<std::byte, kHeaderSize> header{};
    const std::span<std::byte> into(header);
    std::uint64_t got = 0;
    vcl::FileStatus status = files_.ReadAt(Handle, 0, std::span(&into, 1), got);
    if (!status.Ok()) {
        throw FileFailure{vcl::FileStatus::Failure(status.Errno, Shrunk(Target))};
    }
    const std::span<const std::byte> bytes(header.data(), static_cast<std::size_t>(got));
    if (HasHeader0707(bytes)) {
        return FileVersion::V0707;
    }
    if (HasHeader1009(bytes)) {
        return FileVersion::V1009;
    }
    return FileVersion::Unknown;
}

ConversionOutcome Run::WrongVersion(FileVersion version) const {
    if (version == FileVersion::V1009) {
        return Refusal(RunResult::WrongVersion, kWrongVersionText, kAlreadyConvertedText);
    }
    if (Info.Size < kHeaderSize) {
        return Refusal(RunResult::WrongVersion, kWrongVersionText,
                       "Sie ist mit " + std::to_string(Info.Size) +
                           " Bytes kürzer als die Kennung einer Anlagendatei.");
    }
    return Refusal(RunResult::WrongVersion, kWrongVersionText,
                   "Umgesetzt werden nur Anlagendateien der Version 1.2 vom 07.08.11; diese Datei "
                   "beginnt nicht mit deren Kennung.");
}

ElementCounts Run::CheckCounts(FileVersion version) {
    const CountReader countAt = [&](std::uint64_t offset) {
        std::int32_t count = 0;
        const std::span<std::byte> into = std::as_writable_bytes(std::span(&count, 1));
        std::uint64_t got = 0;
        vcl::FileStatus status = files_.ReadAt(Handle, offset, std::span(&into, 1), got);
        if (!status.Ok()) {
            throw FileFailure{vcl::FileStatus::Failure(status.Errno, Shrunk(Target))};
        }
        if (got < sizeof count) {
            throw FileFailure{vcl::FileStatus::Failure(
                EIO, Shrunk(Target), "die Datei wurde während des Lesens kürzer")};
        }
        return count;
    };
    return version == FileVersion::V0707 ? CheckCounts0707(Info.Size, countAt)
                                         : CheckCounts1009(Info.Size, countAt);
}

std::optional<ConversionOutcome> Run::Survey() {
    // A folder that cannot be listed only hides leftovers; the run does not need them gone.
    std::vector<std::string> names;
    const bool listed = files_.ListFolder(Folder, names).Ok();
    bool backupListed = false;
    bool targetListed = false;
    for (const std::string& name : names) {
        if (IsTempFileOf(Target, name)) {
            LeftoverTemps.push_back(Folder + "/" + name);
        }
        backupListed = backupListed || name == vcl::NameOf(Backup);
        targetListed = targetListed || name == vcl::NameOf(Target);
    }

    // "X.old" would be its own backup; so would "X.OLD" where the file system ignores case.
    const ConversionOutcome self = Refusal(
        RunResult::BackupFailed, kBackupFailedText,
        "Die Sicherung hieße " + vcl::NameOf(Backup) +
            ", so wie die Datei selbst, denn ihr Name endet schon auf .old. Die Datei zuerst "
            "umbenennen (etwa in " +
            vcl::NameOf(Backup).substr(0, vcl::NameOf(Backup).size() - 4) +
            ".dat) und dann umsetzen.");
    if (Backup == Target) {
        return Finish(self);
    }
    vcl::FileInfo backup;
    vcl::FileStatus status = files_.Inspect(Backup, backup);
    if (!status.Ok()) {
        return Finish(Refusal(RunResult::BackupFailed, kBackupFailedText,
                              "Die Sicherung " + Backup +
                                  " kann nicht angelegt werden: " + status.Message + "."));
    }
    if (backup.Kind == vcl::FileKind::Missing) {
        return std::nullopt;
    }
    if (backup.Kind == vcl::FileKind::Regular && backup.Identity == Info.Identity) {
        // Two entries of the folder for one file: a second name made by a run that was stopped
        // before the new file took the name; it holds nothing the name does not. One entry
        // found under both names is the file itself.
        if (!listed || !backupListed || !targetListed) {
            return Finish(self);
        }
        LeftoverLink = true;
        return std::nullopt;
    }
    return Finish(BackupTaken());
}

void Run::RemoveLeftovers() {
    for (const std::string& temp : LeftoverTemps) {
        vcl::FileStatus removed = files_.Remove(temp);
        Notes.push_back(removed.Ok()
                            ? "Überbleibsel eines abgebrochenen Laufs entfernt: " + temp
                            : "Überbleibsel eines abgebrochenen Laufs: " + removed.Message);
    }
    if (LeftoverLink) {
        vcl::FileStatus removed = files_.Remove(Backup);
        Notes.push_back(removed.Ok()
                            ? "Überbleibsel eines abgebrochenen Laufs entfernt: " + Backup +
                                  " (ein zweiter Name der Datei)"
                            : "Überbleibsel eines abgebrochenen Laufs: " + removed.Message);
    }
}

std::optional<ConversionOutcome> Run::ReadTables(const ElementCounts& counts, TzoltAllg0& old,
                                                 TzoltAllg& neu) {
    std::optional<ConversionOutcome> failed;
    try {
        LayoutPieces<std::byte> pieces;
        PiecesToRead0707(counts, old, neu, pieces);
        std::uint64_t got = 0;
        vcl::FileStatus status = files_.ReadAt(Handle, kHeaderSize, pieces.Pieces(), got);
        if (!status.Ok()) {
            status = vcl::FileStatus::Failure(status.Errno, Shrunk(Target));
        } else if (got < pieces.Size()) {
            status = vcl::FileStatus::Failure(EIO, Shrunk(Target),
                                              "die Datei wurde während des Lesens kürzer");
        } else if (!(pieces.Counts() == counts)) {
            status = vcl::FileStatus::Failure(EIO, Shrunk(Target),
                                              "die Datei wurde während des Lesens verändert");
        }
        if (!status.Ok()) {
            failed = Unreadable(status);
        }
    } catch (const std::exception& e) {
        failed = Outcome(RunResult::CheckAborted, "Kann die Datei nicht prüfen: " + FailureText(e) +
                                                      ". Die Datei wurde nicht verändert.");
    }
    if (!failed) {
        return std::nullopt;
    }
    neu.Clear();
    old.Clear();
    return Finish(*failed);
}

ConversionOutcome Run::Replace(const TzoltAllg& neu, const ProgressCallback& progress) {
    LayoutPieces<const std::byte> pieces;
    PiecesToWrite1009(neu, pieces);
    Report(progress, RunStage::Writing, pieces.Size());
    TempFile temp(files_, Folder, TempPrefix(Target));
    bool created = false;
    vcl::FileStatus status = temp.Write(Target, pieces.Pieces(), created);
    if (!status.Ok()) {
        temp.Discard(Notes);
        if (!created && FolderRefusesNewFiles(status.Errno)) {
            return Finish(FolderNotWritable(Folder, Backup, status.Errno));
        }
        return WriteFailed(status, " Die Datei wurde nicht verändert.");
    }

    Report(progress, RunStage::Backup, Info.Size);
    // The backup as a second name of the old file: the name keeps the complete old file until
    // the complete new one replaces it in one rename.
    status = files_.Link(Target, Backup);
    if (status.Ok()) {
        return KeepingLink(temp);
    }
    if (vcl::LinksUnsupported(status.Errno)) {
        return ByRenames(temp);
    }
    temp.Discard(Notes);
    if (status.Errno == EEXIST) {
        return BackupTaken();
    }
    return WriteFailed(status, " Die Datei wurde nicht verändert.");
}

ConversionOutcome Run::BackupTaken() const {
    return Finish(Refusal(RunResult::BackupFailed, kBackupFailedText,
                          "Die Sicherung " + Backup +
                              " existiert bereits und wird nie überschrieben. Wird sie nicht "
                              "mehr gebraucht, sie löschen oder umbenennen und die Datei noch "
                              "einmal umsetzen."));
}

ConversionOutcome Run::KeepingLink(TempFile& temp) {
    vcl::FileStatus status = temp.Name();
    if (status.Ok()) {
        status = files_.RenameReplace(temp.Path, Target);
    }
    if (!status.Ok()) {
        temp.Discard(Notes);
        std::string state = " Die Datei wurde nicht verändert.";
        if (vcl::FileStatus unlinked = files_.Remove(Backup); !unlinked.Ok()) {
            state += " " + Backup + " ist ein zweiter Name der alten Datei geblieben (" +
                     unlinked.Message + "); der nächste Lauf entfernt ihn.";
        }
        return WriteFailed(status, state);
    }
    temp.Path.clear();
    status = files_.SyncFolder(Folder);
    if (!status.Ok()) {
        return UndoAfterRename(status);
    }
    return Finish(Outcome(RunResult::Converted, kSuccessText));
}

// Where the file system has no second names: the old file moves to the backup name first,
// and moves back when the new file cannot take the name.
ConversionOutcome Run::ByRenames(TempFile& temp) {
    vcl::FileStatus status = temp.Name();
    if (status.Ok()) {
        status = files_.RenameNoReplace(Target, Backup);
    }
    if (!status.Ok()) {
        temp.Discard(Notes);
        if (status.Errno == EEXIST) {
            return BackupTaken();
        }
        return WriteFailed(status, " Die Datei wurde nicht verändert.");
    }
    status = files_.RenameNoReplace(temp.Path, Target);
    if (!status.Ok()) {
        vcl::FileStatus restored = files_.RenameNoReplace(Backup, Target);
        if (restored.Ok()) {
            temp.Discard(Notes);
            return WriteFailed(status, " Die Datei wurde nicht verändert.");
        }
        // Both the old and the complete new file stay where they are, and the user is told.
        ConversionOutcome outcome =
            WriteFailed(status, " Die alte Datei liegt unter " + Backup +
                                    " und konnte nicht zurückbenannt werden (" + restored.Message +
                                    "). Die neue Datei liegt vollständig unter " + temp.Path + ".");
        outcome.OldBytesAt = Backup;
        outcome.NewFileAt = temp.Path;
        return outcome;
    }
    temp.Path.clear();
    status = files_.SyncFolder(Folder);
    if (!status.Ok()) {
        return UndoAfterRename(status);
    }
    return Finish(Outcome(RunResult::Converted, kSuccessText));
}

// The new file has the name and the old bytes the backup name, but the folder could not be
// made durable: the old file takes its name back, so that the user can trust what they see.
ConversionOutcome Run::UndoAfterRename(const vcl::FileStatus& failed) {
    vcl::FileStatus restored = files_.RenameReplace(Backup, Target);
    if (restored.Ok()) {
        return WriteFailed(failed, " Die Datei wurde nicht verändert.");
    }
    ConversionOutcome outcome =
        Outcome(RunResult::ConvertedUnconfirmed,
                "Die neue Datei " + Target + " ist vollständig geschrieben, aber " +
                    failed.Message + ". Die alte Datei liegt unter " + Backup +
                    " (Zurückbenennen nicht möglich: " + restored.Message + ").");
    outcome.OldBytesAt = Backup;
    outcome.NewFileAt = Target;
    return Finish(outcome);
}

ConversionOutcome Run::WriteFailed(const vcl::FileStatus& failed, const std::string& state) const {
    return Finish(Outcome(RunResult::WriteFailed,
                          "Kann die neue Datei nicht schreiben: " + failed.Message + "." + state));
}

ConversionOutcome Run::Finish(ConversionOutcome outcome) const {
    outcome.Notes.insert(outcome.Notes.begin(), Notes.begin(), Notes.end());
    return outcome;
}

} // namespace

OutcomeBox BoxFor(RunResult result) {
    switch (result) {
    case RunResult::WrongVersion:
    case RunResult::ReadFailed:
    case RunResult::Converted:
        return OutcomeBox::Information;
    case RunResult::Damaged:
    case RunResult::Busy:
        return OutcomeBox::Warning;
    case RunResult::CheckAborted:
    case RunResult::BackupFailed:
    case RunResult::WriteFailed:
    case RunResult::ConvertedUnconfirmed:
        break;
    }
    return OutcomeBox::Error;
}

std::string ConversionOutcome::FullText() const {
    std::string text = Message;
    std::string detail = Detail;
    if (Unchanged) {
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
    ConversionOutcome shown = *this;
    if (BoxFor(Result) == OutcomeBox::Error) {
        shown.Message = vcl::StandardErrorText(Message);
    }
    return shown.FullText();
}

std::string TempPrefix(const std::string& path) {
    std::string name = vcl::NameOf(path);
    if (name.size() <= kTempNameBytes) {
        return "." + name + ".";
    }
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", NameHash(name));
    std::size_t cut = kTempNameBytes;
    // Continuation bytes of UTF-8 look like 10xxxxxx; cut before the character they belong to.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "." + name.substr(0, cut) + hash + ".";
}

bool IsTempFileOf(const std::string& path, const std::string& name) {
    const std::string prefix = TempPrefix(path);
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix)) {
        return false;
    }
    // The unique part: digits and dashes only, as the file services make it.
    const std::string_view unique = std::string_view(name).substr(
        prefix.size(), name.size() - prefix.size() - std::string_view(kTempSuffix).size());
    return !unique.empty() && unique.find_first_not_of("0123456789-") == std::string_view::npos;
}

std::string FailureText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return vcl::ErrnoText(ENOMEM);
    }
    if (dynamic_cast<const std::length_error*>(&error) != nullptr) {
        return vcl::ErrnoText(EFBIG);
    }
    return error.what();
}

vcl::FileStatus PutNewFile(vcl::FileServices& files, const std::string& path,
                           std::span<const std::byte> content, bool replace, bool& pathTaken,
                           std::string& leftover) {
    const std::string folder = vcl::FolderOf(path);
    const std::string prefix = TempPrefix(path);
    std::string temp;
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileStatus status = files.CreateTempFile(folder, prefix, temp, handle);
    if (!status.Ok()) {
        return status;
    }
    status = files.WriteAll(handle, content);
    if (status.Ok()) {
        status = files.Sync(handle);
    }
    if (status.Ok() && temp.empty()) {
        status = files.NameTempFile(handle, folder, prefix, temp);
    }
    vcl::FileStatus closed = files.Close(handle);
    if (status.Ok()) {
        status = closed;
    }
    if (status.Ok()) {
        status = replace ? files.RenameReplace(temp, path) : files.RenameNoReplace(temp, path);
    }
    if (!status.Ok()) {
        if (!temp.empty() && !files.Remove(temp).Ok()) {
            leftover = temp;
        }
        return status;
    }
    pathTaken = true;
    return files.SyncFolder(folder);
}

std::string BackupName(const std::string& path) {
    auto slash = path.find_last_of(vcl::kPathSeparators);
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) {
        return path + ".old";
    }
    return path.substr(0, dot) + ".old";
}

ConversionOutcome RunConversion(const std::string& path, vcl::FileServices& files, TzoltAllg0& old,
                                TzoltAllg& neu, const ProgressCallback& progress) {
    neu.Clear();
    old.Clear();

    Run run(path, files);
    Report(progress, RunStage::Reading, 0);
    if (auto failed = run.Open()) {
        return *failed;
    }

    // Nothing has been renamed or written yet, so any failure leaves the file as it was.
    ElementCounts counts;
    try {
        Report(progress, RunStage::Checking, run.Info.Size);
        if (const FileVersion version = run.ReadVersion(); version != FileVersion::V0707) {
            return run.Finish(run.WrongVersion(version));
        }
        counts = run.CheckCounts(FileVersion::V0707);
    } catch (const LayoutFormatError& e) {
        return run.Finish(Refusal(RunResult::Damaged, e.what()));
    } catch (const FileFailure& e) {
        return run.Finish(Unreadable(e.Status));
    } catch (const std::exception& e) {
        return run.Finish(
            Outcome(RunResult::CheckAborted, "Kann die Datei nicht prüfen: " + FailureText(e) +
                                                 ". Die Datei wurde nicht verändert."));
    }
    if (vcl::FileStatus locked = files.LockForConversion(run.Handle); !locked.Ok()) {
        if (locked.Errno == EWOULDBLOCK) {
            return run.Finish(Outcome(RunResult::Busy, "Die Datei wird gerade von einem anderen "
                                                       "Lauf umgesetzt und bleibt, wie sie ist."));
        }
        return run.Finish(Unreadable(locked));
    }
    if (auto refused = run.Survey()) {
        return *refused;
    }
    run.RemoveLeftovers();
    if (auto failed = run.ReadTables(counts, old, neu)) {
        return *failed;
    }

    ConversionOutcome outcome;
    try {
        Report(progress, RunStage::Converting, run.Info.Size);
        ConvertLayout(old, neu);
        outcome = run.Replace(neu, progress);
    } catch (const std::exception& e) {
        outcome = run.Finish(Outcome(RunResult::WriteFailed,
                                     "Kann die neue Datei nicht schreiben: " + FailureText(e) +
                                         ". Die Datei wurde nicht verändert."));
    }
    outcome.Counts = counts;
    if (outcome.Result == RunResult::Converted ||
        outcome.Result == RunResult::ConvertedUnconfirmed) {
        if (const std::uint64_t size = FileSize0707(counts); run.Info.Size > size) {
            outcome.Notes.push_back(
                "Die letzten " + std::to_string(run.Info.Size - size) +
                " Bytes der alten Datei folgen auf die letzte Tabelle (Tab16), gehören zu "
                "keiner Tabelle und stehen nicht in der neuen Datei; erhalten sind sie nur in " +
                run.Backup + ".");
        }
    }
    if (outcome.Result == RunResult::Converted) {
        Report(progress, RunStage::Done, run.Info.Size);
    }
    return outcome;
}

ConversionCheck CheckConversion(const std::string& path, vcl::FileServices& files) {
    ConversionCheck check;
    Run run(path, files);
    const auto done = [&](ConversionOutcome verdict) {
        check.Verdict = std::move(verdict);
        check.Target = run.Target;
        check.Size = run.Info.Size;
        return check;
    };
    if (auto failed = run.Open()) {
        return done(*failed);
    }
    try {
        check.Version = run.ReadVersion();
        if (check.Version == FileVersion::Unknown) {
            return done(run.Finish(run.WrongVersion(check.Version)));
        }
        check.Counts = run.CheckCounts(check.Version);
        check.CountsKnown = true;
    } catch (const LayoutFormatError& e) {
        return done(run.Finish(Refusal(RunResult::Damaged, e.what())));
    } catch (const FileFailure& e) {
        return done(run.Finish(Unreadable(e.Status)));
    }
    if (check.Version == FileVersion::V1009) {
        return done(run.Finish(run.WrongVersion(check.Version)));
    }
    if (auto refused = run.Survey()) {
        return done(*refused);
    }
    check.Leftovers = run.LeftoverTemps;
    if (run.LeftoverLink) {
        check.Leftovers.push_back(run.Backup);
    }
    if (vcl::FileStatus writable = files.CheckFolderWritable(run.Folder); !writable.Ok()) {
        if (FolderRefusesNewFiles(writable.Errno)) {
            return done(run.Finish(FolderNotWritable(run.Folder, run.Backup, writable.Errno)));
        }
        return done(
            run.Finish(Outcome(RunResult::WriteFailed,
                               "Kann die neue Datei nicht schreiben: " + writable.Message + ".")));
    }
    ConversionOutcome verdict = run.Finish(Outcome(RunResult::Converted, kSuccessText));
    verdict.Counts = check.Counts;
    return done(verdict);
}

} // namespace zolt
