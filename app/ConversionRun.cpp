#include <zolt/app/BackupReplace.h>
#include <zolt/app/ConversionMessages.h>
#include <zolt/app/ConversionRun.h>
#include <zolt/layout/Conversion.h>
#include <zolt/platform/SafeFileWriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <exception>
#include <optional>
#include <vector>

namespace zolt {

namespace {

void Report(const ProgressCallback& progress, RunStage stage, std::uint64_t bytes) {
    if (progress) {
        progress(stage, bytes);
    }
}

// How often a run starts again from the opening when the name came to stand for another file
// before the lock was taken: another run converted it meanwhile, and the next opening finds
// the converted file. A name that keeps changing is refused.
constexpr int kReopenings = 2;

// An outcome that ends a step reporting through exceptions (the header and count readers).
struct Stop {
    ConversionOutcome Outcome;
};

std::string ReadingOf(const std::string& path) {
    return "Lesen von " + vcl::PrintablePath(path);
}

// The file a run works on: found (following symbolic links), opened, and what lies around
// it in its folder.
class Run {
public:
    Run(const std::string& path, vcl::FileServices& files)
        : Chosen(path), File(files), files_(files) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Finds the file and opens it for reading; the outcome when that fails.
    std::optional<ConversionOutcome> Open();
    // The version its header names; throws Stop.
    FileVersion ReadVersion();
    // The refusal of a file that is not of 07.08.11; for an empty file or a missing one, with
    // where its data is, or that another run is converting it.
    ConversionOutcome WrongVersionFound(FileVersion version);
    // The element counts, checked against the size at opening; throws LayoutFormatError or
    // Stop.
    ElementCounts CheckCounts(FileVersion version);
    // Takes the conversion lock; the outcome when another run holds it or it fails.
    std::optional<ConversionOutcome> Lock();
    // Whether the name and its folder still stand for the file that was opened; the outcome
    // when that cannot be learned.
    std::optional<ConversionOutcome> StillNamed(bool& same);
    // Looks for leftovers of an interrupted run and at the backup name; the outcome when the
    // backup name is taken by another file.
    std::optional<ConversionOutcome> Survey();
    // Removes the leftovers that Survey found.
    void RemoveLeftovers();
    // Reads the tables into the old module; the outcome when that fails.
    std::optional<ConversionOutcome> ReadTables(const ElementCounts& counts, TzoltAllg0& old,
                                                TzoltAllg& neu);

    // `outcome` with the notes gathered so far.
    ConversionOutcome Finish(ConversionOutcome outcome) const;

    const std::string Chosen;
    std::string Target;
    std::string Folder;
    std::string Backup;
    vcl::FileInfo Info;
    vcl::FileIdentity FolderIdentity;
    vcl::OwnedFile File;
    std::vector<std::string> Notes;
    std::vector<std::string> LeftoverTemps;
    bool LeftoverLink = false;

private:
    // For a file that is missing or empty: Busy while another run holds the backup, else a
    // note on where the data is when the backup holds it.
    std::optional<ConversionOutcome> LookForTheData();

    vcl::FileServices& files_;
};

std::optional<ConversionOutcome> Run::Open() {
    vcl::FileInfo named;
    bool followed = false;
    vcl::FileStatus status = vcl::FollowLink(files_, Chosen, Target, named, followed);
    if (followed) {
        Notes.push_back(FollowedLinkNote(Chosen, Target));
    }
    Folder = vcl::FolderOf(Target);
    Backup = BackupName(Target);
    vcl::FileInfo folder;
    if (status.Ok()) {
        status = files_.Inspect(Folder, folder);
        FolderIdentity = folder.Identity;
    }
    if (status.Ok()) {
        status = files_.OpenForReading(Target, File.Receive(), Info);
    }
    if (status.Ok()) {
        return std::nullopt;
    }
    if (status.Errno == ENOENT) {
        if (auto busy = LookForTheData()) {
            return busy;
        }
    }
    return Finish(Unreadable(status));
}

std::optional<ConversionOutcome> Run::LookForTheData() {
    vcl::FileInfo backup;
    if (!files_.Inspect(Backup, backup).Ok() || backup.Kind != vcl::FileKind::Regular) {
        return std::nullopt;
    }
    // Without hard links a run renames the file to the backup before the new file takes the
    // name; while it holds the old file locked, the backup is its work in progress.
    if (vcl::ProbeLock(files_, Backup) == vcl::LockState::Held) {
        return Finish(Busy());
    }
    Notes.push_back(DataUnderBackupNote(Target, Backup));
    return std::nullopt;
}

ConversionOutcome Run::WrongVersionFound(FileVersion version) {
    // An empty file is what a run stopped between its two renames leaves where the file system
    // has neither hard links nor a rename that never replaces: the name's reservation.
    if (version == FileVersion::Unknown && Info.Size == 0) {
        if (auto busy = LookForTheData()) {
            return *busy;
        }
    }
    return Finish(WrongVersion(version, Info.Size));
}

FileVersion Run::ReadVersion() {
    FileVersion version = FileVersion::Unknown;
    if (vcl::FileStatus status = ReadFileVersion(files_, File.Get(), Target, version);
        !status.Ok()) {
        throw Stop{Unreadable(status)};
    }
    return version;
}

ElementCounts Run::CheckCounts(FileVersion version) {
    const CountReader countAt = [&](std::uint64_t offset) {
        std::int32_t count = 0;
        const std::span<std::byte> into = std::as_writable_bytes(std::span(&count, 1));
        std::uint64_t got = 0;
        vcl::FileStatus status = files_.ReadAt(File.Get(), offset, std::span(&into, 1), got);
        if (!status.Ok()) {
            throw Stop{Unreadable(vcl::FileStatus::Failure(status.Errno, ReadingOf(Target)))};
        }
        if (got < sizeof count) {
            throw Stop{ChangedWhileRead("Sie ist kürzer geworden.")};
        }
        return count;
    };
    return version == FileVersion::V0707 ? CheckCounts0707(Info.Size, countAt)
                                         : CheckCounts1009(Info.Size, countAt);
}

std::optional<ConversionOutcome> Run::Lock() {
    const vcl::FileStatus locked = files_.LockForConversion(File.Get());
    if (locked.Ok()) {
        return std::nullopt;
    }
    return Finish(locked.Errno == EWOULDBLOCK ? Busy() : LockFailed(locked));
}

std::optional<ConversionOutcome> Run::StillNamed(bool& same) {
    vcl::FileInfo named;
    vcl::FileInfo folder;
    vcl::FileStatus status = files_.Inspect(Target, named);
    if (status.Ok()) {
        status = files_.Inspect(Folder, folder);
    }
    if (!status.Ok()) {
        return Finish(Unreadable(status));
    }
    same = named.Kind == vcl::FileKind::Regular && named.Identity == Info.Identity &&
           folder.Identity == FolderIdentity;
    return std::nullopt;
}

std::optional<ConversionOutcome> Run::Survey() {
    // A folder that cannot be listed only hides leftovers; the run does not need them gone.
    std::vector<std::string> names;
    const bool listed = files_.ListFolder(Folder, names).Ok();
    bool backupListed = false;
    bool targetListed = false;
    for (const std::string& name : names) {
        // A temporary file that a live process holds is not a leftover, whoever wrote it.
        if (vcl::IsTempFileOf(Target, name) &&
            vcl::ProbeLock(files_, Folder + "/" + name) == vcl::LockState::Free) {
            LeftoverTemps.push_back(Folder + "/" + name);
        }
        backupListed = backupListed || name == vcl::NameOf(Backup);
        targetListed = targetListed || name == vcl::NameOf(Target);
    }

    // "X.old" would be its own backup; so would "X.OLD" where the file system ignores case.
    if (Backup == Target) {
        return Finish(BackupIsTheFile(Backup));
    }
    vcl::FileInfo backup;
    vcl::FileStatus status = files_.Inspect(Backup, backup);
    if (!status.Ok()) {
        return Finish(BackupUnusable(Backup, status));
    }
    if (backup.Kind == vcl::FileKind::Missing) {
        return std::nullopt;
    }
    // The name stands for the locked file (StillNamed). A backup that is a second name of it
    // too was made by a run that was stopped before the new file took the name; it holds
    // nothing the name does not. One entry found under both names is the file itself.
    if (backup.Kind == vcl::FileKind::Regular && backup.Identity == Info.Identity) {
        if (!listed) {
            return Finish(BackupSameFileUnclear(Backup));
        }
        if (!backupListed || !targetListed) {
            return Finish(BackupIsTheFile(Backup));
        }
        LeftoverLink = true;
        return std::nullopt;
    }
    return Finish(BackupTaken(Backup));
}

void Run::RemoveLeftovers() {
    for (const std::string& temp : LeftoverTemps) {
        Notes.push_back(LeftoverNote(temp, files_.Remove(temp)));
    }
    if (LeftoverLink) {
        Notes.push_back(LeftoverNote(Backup, files_.Remove(Backup), "ein zweiter Name der Datei"));
    }
}

std::optional<ConversionOutcome> Run::ReadTables(const ElementCounts& counts, TzoltAllg0& old,
                                                 TzoltAllg& neu) {
    std::optional<ConversionOutcome> failed;
    try {
        LayoutPieces<std::byte> pieces;
        PiecesToRead0707(counts, old, neu, pieces);
        std::uint64_t got = 0;
        vcl::FileStatus status = files_.ReadAt(File.Get(), kHeaderSize, pieces.Pieces(), got);
        if (!status.Ok()) {
            failed = Unreadable(vcl::FileStatus::Failure(status.Errno, ReadingOf(Target)));
        } else if (got < pieces.Size()) {
            failed = ChangedWhileRead("Sie ist kürzer geworden.");
        } else if (!(pieces.Counts() == counts)) {
            failed = ChangedWhileRead("Ihre Anzahlen der Einträge sind nicht mehr die geprüften.");
        }
    } catch (const std::exception& e) {
        failed = CheckAborted(e);
    }
    if (!failed) {
        return std::nullopt;
    }
    neu.Clear();
    old.Clear();
    return Finish(*failed);
}

ConversionOutcome Run::Finish(ConversionOutcome outcome) const {
    outcome.Notes.insert(outcome.Notes.begin(), Notes.begin(), Notes.end());
    return outcome;
}

// The steps of one run up to the point where the file is known to be the one locked: opened,
// of 07.08.11, sound, locked, still under its name. The outcome when the run ends there;
// `again` when the name came to stand for another file meanwhile.
std::optional<ConversionOutcome> OpenCheckAndLock(Run& run, ElementCounts& counts, bool& again,
                                                  const ProgressCallback& progress) {
    Report(progress, RunStage::Reading, 0);
    if (auto failed = run.Open()) {
        return failed;
    }
    // Nothing has been renamed or written yet, so any failure leaves the file as it was.
    try {
        Report(progress, RunStage::Checking, run.Info.Size);
        if (const FileVersion version = run.ReadVersion(); version != FileVersion::V0707) {
            return run.WrongVersionFound(version);
        }
        counts = run.CheckCounts(FileVersion::V0707);
    } catch (const LayoutFormatError& e) {
        return run.Finish(Damaged(e));
    } catch (const Stop& stop) {
        return run.Finish(stop.Outcome);
    } catch (const std::exception& e) {
        return run.Finish(CheckAborted(e));
    }
    if (auto refused = run.Lock()) {
        return refused;
    }
    bool same = false;
    if (auto failed = run.StillNamed(same)) {
        return failed;
    }
    again = !same;
    return std::nullopt;
}

} // namespace

vcl::FileStatus ReadFileVersion(vcl::FileServices& files, vcl::FileHandle handle,
                                const std::string& path, FileVersion& version) {
    std::array<std::byte, kHeaderSize> header{};
    const std::span<std::byte> into(header);
    std::uint64_t got = 0;
    version = FileVersion::Unknown;
    if (vcl::FileStatus status = files.ReadAt(handle, 0, std::span(&into, 1), got); !status.Ok()) {
        return vcl::FileStatus::Failure(status.Errno, ReadingOf(path));
    }
    const std::span<const std::byte> bytes(header.data(), static_cast<std::size_t>(got));
    if (HasHeader0707(bytes)) {
        version = FileVersion::V0707;
    } else if (HasHeader1009(bytes)) {
        version = FileVersion::V1009;
    }
    return vcl::FileStatus::Success();
}

bool IsLayoutFileName(const std::string& name) {
    if (name.size() < 5 || name[0] == '.') {
        return false;
    }
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == ".dat";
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

    for (int opening = 0;; ++opening) {
        Run run(path, files);
        ElementCounts counts;
        bool again = false;
        if (auto ended = OpenCheckAndLock(run, counts, again, progress)) {
            return *ended;
        }
        if (again) {
            if (opening < kReopenings) {
                continue;
            }
            return run.Finish(ChangedWhileRead("Ihr Name steht inzwischen für eine andere Datei."));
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
            LayoutPieces<const std::byte> pieces;
            PiecesToWrite1009(neu, pieces);
            Report(progress, RunStage::Writing, pieces.Size());
            outcome = run.Finish(
                ReplaceKeepingBackup(files, run.Target, run.Backup, pieces.Pieces(), run.Notes,
                                     [&] { Report(progress, RunStage::Backup, run.Info.Size); }));
        } catch (const std::exception& e) {
            outcome = run.Finish(WriteAborted(e));
        }
        outcome.Counts = counts;
        if (outcome.Result == RunResult::Converted ||
            outcome.Result == RunResult::ConvertedUnconfirmed) {
            if (const std::uint64_t size = FileSize0707(counts); run.Info.Size > size) {
                outcome.Notes.push_back(TrailingBytesNote(run.Info.Size - size, run.Backup));
            }
        }
        if (outcome.Result == RunResult::Converted) {
            Report(progress, RunStage::Done, run.Info.Size);
        }
        return outcome;
    }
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
            return done(run.WrongVersionFound(check.Version));
        }
        check.Counts = run.CheckCounts(check.Version);
        check.CountsKnown = true;
    } catch (const LayoutFormatError& e) {
        return done(run.Finish(Damaged(e)));
    } catch (const Stop& stop) {
        return done(run.Finish(stop.Outcome));
    }
    if (check.Version == FileVersion::V1009) {
        return done(run.WrongVersionFound(check.Version));
    }
    if (vcl::ProbeLock(files, run.Target) == vcl::LockState::Held) {
        return done(run.Finish(Busy()));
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
            return done(run.Finish(FolderNotWritable(run.Folder, run.Backup, writable)));
        }
        return done(run.Finish(WriteFailed(writable, "")));
    }
    if (vcl::FileStatus renamable = files.CheckFileRenamable(run.Target); !renamable.Ok()) {
        return done(run.Finish(WriteFailed(renamable, UnchangedSentence())));
    }
    ConversionOutcome verdict = run.Finish(Converted());
    verdict.Counts = check.Counts;
    return done(verdict);
}

} // namespace zolt
