#include "RestoreRun.h"

#include "ConversionRun.h"
#include "layout/LayoutFile.h"

#include <array>
#include <cerrno>
#include <utility>

namespace zolt {

namespace {

std::string Shown(const std::string& path) {
    return vcl::PrintablePath(path);
}

RestoreOutcome Outcome(RestoreResult result, std::string message) {
    return {result, std::move(message), {}};
}

RestoreOutcome Unchanged(RestoreResult result, const std::string& why) {
    return Outcome(result, why + " " + kUnchangedText);
}

RestoreOutcome Failed(const vcl::FileStatus& status) {
    return Unchanged(RestoreResult::Failed, status.Message + ".");
}

// A file of the run, open and locked as a conversion run locks it, until the run ends.
class LockedFile {
public:
    explicit LockedFile(vcl::FileServices& files) : files_(files) {}
    ~LockedFile() {
        if (handle_ != vcl::kNoFile) {
            files_.Close(handle_);
        }
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    vcl::FileStatus Open(const std::string& path) {
        vcl::FileStatus status = files_.OpenForReading(path, handle_, info_);
        if (status.Ok()) {
            status = files_.LockForConversion(handle_);
        }
        return status;
    }
    bool HasHeader0707() {
        std::array<std::byte, kHeaderSize> header{};
        const std::array<std::span<std::byte>, 1> into{std::span(header)};
        std::uint64_t got = 0;
        return files_.ReadAt(handle_, 0, into, got).Ok() && got == header.size() &&
               zolt::HasHeader0707(header);
    }
    const vcl::FileInfo& Info() const { return info_; }

private:
    vcl::FileServices& files_;
    vcl::FileHandle handle_ = vcl::kNoFile;
    vcl::FileInfo info_;
};

class Restore {
public:
    Restore(vcl::FileServices& files, std::string target)
        : files_(files), target_(std::move(target)), backup_(BackupName(target_)),
          kept_(KeptConvertedName(target_)), targetLock_(files), backupLock_(files) {}

    RestoreOutcome Run();

private:
    // What the names stand for now; false with `failure` set when one cannot be inspected.
    bool Look(vcl::FileInfo& target, vcl::FileInfo& backup, vcl::FileInfo& kept,
              RestoreOutcome& failure);
    RestoreOutcome Locked(const vcl::FileStatus& status) const;
    RestoreOutcome Move(bool targetExists, bool keptIsLeftover);
    RestoreOutcome Done(bool keptConverted);

    vcl::FileServices& files_;
    std::string target_;
    std::string backup_;
    std::string kept_;
    LockedFile targetLock_;
    LockedFile backupLock_;
};

bool Restore::Look(vcl::FileInfo& target, vcl::FileInfo& backup, vcl::FileInfo& kept,
                   RestoreOutcome& failure) {
    for (auto [path, info] : {std::pair{&target_, &target}, {&backup_, &backup}, {&kept_, &kept}}) {
        if (const vcl::FileStatus status = files_.Inspect(*path, *info); !status.Ok()) {
            failure = Failed(status);
            return false;
        }
    }
    return true;
}

RestoreOutcome Restore::Locked(const vcl::FileStatus& status) const {
    if (status.Errno == EWOULDBLOCK) {
        return Unchanged(RestoreResult::Busy,
                         "Die Datei oder ihre Sicherung wird gerade von einem anderen Lauf "
                         "bearbeitet.");
    }
    return Failed(status);
}

RestoreOutcome Restore::Run() {
    if (backup_ == target_) {
        return Unchanged(RestoreResult::Refused,
                         Shown(target_) + " ist selbst die Sicherung; anzugeben ist der Name der "
                                          "Anlagendatei, unter den sie zurückkehren soll.");
    }
    vcl::FileInfo target;
    vcl::FileInfo backup;
    vcl::FileInfo kept;
    RestoreOutcome failure;
    if (!Look(target, backup, kept, failure)) {
        return failure;
    }
    if (target.Kind != vcl::FileKind::Missing && target.Kind != vcl::FileKind::Regular) {
        return Unchanged(RestoreResult::Refused, Shown(target_) + " ist keine reguläre Datei.");
    }
    if (backup.Kind != vcl::FileKind::Regular) {
        return Unchanged(RestoreResult::Refused,
                         backup.Kind == vcl::FileKind::Missing
                             ? "Es gibt keine Sicherung " + Shown(backup_) + "."
                             : "Die Sicherung " + Shown(backup_) + " ist keine reguläre Datei.");
    }
    // A second name of the converted file under the kept name is the leftover of a restore
    // that stopped between its two steps: the next restore goes on from there.
    const bool keptIsLeftover = kept.Kind == vcl::FileKind::Regular &&
                                target.Kind == vcl::FileKind::Regular &&
                                kept.Identity == target.Identity;
    if (kept.Kind != vcl::FileKind::Missing && !keptIsLeftover) {
        return Unchanged(RestoreResult::Refused,
                         Shown(kept_) + " gibt es schon; dorthin käme die umgesetzte Datei, "
                                        "und überschrieben wird nichts.");
    }
    if (target.Kind == vcl::FileKind::Regular) {
        if (const vcl::FileStatus status = targetLock_.Open(target_); !status.Ok()) {
            return Locked(status);
        }
    }
    if (const vcl::FileStatus status = backupLock_.Open(backup_); !status.Ok()) {
        return Locked(status);
    }
    if (!backupLock_.HasHeader0707()) {
        return Unchanged(RestoreResult::Refused, "Die Sicherung " + Shown(backup_) +
                                                     " beginnt nicht mit der Kennung der "
                                                     "Version 1.2 vom 07.08.11.");
    }
    if (target.Kind == vcl::FileKind::Regular &&
        targetLock_.Info().Identity == backupLock_.Info().Identity) {
        return Unchanged(RestoreResult::Refused,
                         Shown(target_) + " und " + Shown(backup_) +
                             " sind zwei Namen derselben Datei: Sie ist schon die alte Datei.");
    }
    // Another run may have moved names between looking and locking: act only on the files
    // that are locked.
    vcl::FileInfo targetNow;
    vcl::FileInfo backupNow;
    vcl::FileInfo keptNow;
    if (!Look(targetNow, backupNow, keptNow, failure)) {
        return failure;
    }
    const bool targetSame = target.Kind == vcl::FileKind::Missing
                                ? targetNow.Kind == vcl::FileKind::Missing
                                : targetNow.Kind == vcl::FileKind::Regular &&
                                      targetNow.Identity == targetLock_.Info().Identity;
    if (!targetSame || backupNow.Kind != vcl::FileKind::Regular ||
        backupNow.Identity != backupLock_.Info().Identity ||
        (keptIsLeftover ? keptNow.Identity != targetLock_.Info().Identity
                        : keptNow.Kind != vcl::FileKind::Missing)) {
        return Unchanged(RestoreResult::Failed,
                         "Die Namen änderten sich während des Laufs (ein anderer Lauf war "
                         "schneller).");
    }
    return Move(target.Kind == vcl::FileKind::Regular, keptIsLeftover);
}

RestoreOutcome Restore::Move(bool targetExists, bool keptIsLeftover) {
    if (!targetExists) {
        const vcl::FileStatus renamed = files_.RenameNoReplace(backup_, target_);
        return renamed.Ok() ? Done(false) : Failed(renamed);
    }
    // With second names the converted file keeps a name throughout and the backup takes the
    // name in one rename.
    const vcl::FileStatus linked =
        keptIsLeftover ? vcl::FileStatus::Success() : files_.Link(target_, kept_);
    if (linked.Ok()) {
        const vcl::FileStatus renamed = files_.RenameReplace(backup_, target_);
        if (renamed.Ok()) {
            return Done(true);
        }
        RestoreOutcome outcome = Failed(renamed);
        if (keptIsLeftover) {
            return outcome;
        }
        if (const vcl::FileStatus removed = files_.Remove(kept_); !removed.Ok()) {
            outcome.Message += "\n" + Shown(kept_) +
                               " blieb als zweiter Name der umgesetzten "
                               "Datei zurück (" +
                               removed.Message + ").";
        }
        return outcome;
    }
    if (!vcl::LinksUnsupported(linked.Errno)) {
        return Failed(linked);
    }
    // Without second names the name is missing between these two renames.
    if (const vcl::FileStatus moved = files_.RenameNoReplace(target_, kept_); !moved.Ok()) {
        return Failed(moved);
    }
    const vcl::FileStatus renamed = files_.RenameNoReplace(backup_, target_);
    if (renamed.Ok()) {
        return Done(true);
    }
    const vcl::FileStatus back = files_.RenameNoReplace(kept_, target_);
    if (back.Ok()) {
        return Failed(renamed);
    }
    RestoreOutcome outcome =
        Outcome(RestoreResult::NameMissing,
                renamed.Message + ", und die umgesetzte Datei kann nicht zurück (" + back.Message +
                    "). Der Name " + Shown(target_) + " fehlt: Die umgesetzte Datei ist " +
                    Shown(kept_) + ", die alte " + Shown(backup_) + ".");
    outcome.KeptAt = kept_;
    return outcome;
}

RestoreOutcome Restore::Done(bool keptConverted) {
    std::string message = "Die Sicherung ist wieder die Datei " + Shown(target_);
    message += keptConverted ? "; die umgesetzte Datei heißt nun " + Shown(kept_) + "." : ".";
    RestoreOutcome outcome = Outcome(RestoreResult::Restored, message);
    if (keptConverted) {
        outcome.KeptAt = kept_;
    }
    if (const vcl::FileStatus synced = files_.SyncFolder(vcl::FolderOf(target_)); !synced.Ok()) {
        outcome.Result = RestoreResult::RestoredUnconfirmed;
        outcome.Message += "\nNach einem Stromausfall könnten die Namen wieder wie vorher sein: " +
                           synced.Message + ".";
    }
    return outcome;
}

} // namespace

std::string KeptConvertedName(const std::string& path) {
    const std::string backup = BackupName(path);
    return backup.substr(0, backup.size() - 4) + ".neu";
}

RestoreOutcome RunRestore(const std::string& path, vcl::FileServices& files) {
    std::string target = path;
    vcl::FileInfo named;
    vcl::FileStatus status = files.Inspect(path, named);
    if (status.Ok() && named.Kind == vcl::FileKind::SymbolicLink) {
        status = files.ResolveLinks(path, target);
    }
    if (!status.Ok()) {
        return Failed(status);
    }
    return Restore(files, target).Run();
}

} // namespace zolt
