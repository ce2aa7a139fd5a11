/*
 * Puts a backup back under the name of its file and moves the converted file aside. RunRestore
 * resolves a link and hands the resulting path to Restore::Run, which looks at the three names,
 * locks the files, checks the version of the backup, looks at the names again and then lets Move
 * do the swap. Up to Move no name is touched, so the earlier exits can report that nothing
 * changed. The order of look, lock and second look ties the decision to the files that are locked.
 */
#include <zolt/app/ConversionRun.h>
#include <zolt/app/RestoreRun.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/platform/NameSwap.h>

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

// For outcomes where the names are as before: the run stopped ahead of the swap, or the swap was
// undone.
RestoreOutcome Unchanged(RestoreResult result, const std::string& why) {
    return Outcome(result, why + " " + kUnchangedText);
}

RestoreOutcome Failed(const vcl::FileStatus& status) {
    return Unchanged(RestoreResult::Failed, status.Message + ".");
}

// A file of the run, open and locked as a conversion run locks it, until the run ends.
class LockedFile {
public:
    explicit LockedFile(vcl::FileServices& files) : files_(files), file_(files) {}

    // The lock is tried only on a file that opened. The info from opening is kept so that the
    // file's identity can later be compared with what the name stands for.
    vcl::FileStatus Open(const std::string& path) {
        vcl::FileStatus status = files_.OpenForReading(path, file_.Receive(), info_);
        if (status.Ok()) {
            status = files_.LockForConversion(file_.Get());
        }
        return status;
    }
    // Reads through the handle that holds the lock, so the version belongs to the locked file even
    // if the name has meanwhile moved to another one.
    vcl::FileStatus ReadVersion(const std::string& path, FileVersion& version) {
        return ReadFileVersion(files_, file_.Get(), path, version);
    }
    const vcl::FileInfo& Info() const { return info_; }

private:
    vcl::FileServices& files_;
    vcl::OwnedFile file_;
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

    vcl::FileServices& files_;
    // Declared before backup_ and kept_, which the constructor derives from it: members are
    // initialised in the order of declaration, not of the initialiser list.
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
    // EWOULDBLOCK means that the lock is held elsewhere and the attempt did not wait for it, so
    // this is Busy and not an I/O failure.
    if (status.Errno == EWOULDBLOCK) {
        return Unchanged(RestoreResult::Busy,
                         "Die Datei oder ihre Sicherung wird gerade von einem anderen Lauf "
                         "bearbeitet.");
    }
    return Failed(status);
}

RestoreOutcome Restore::Run() {
    // The backup name replaces the ending, so X.old maps to itself. Without this test one file
    // would be taken as both target and backup.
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
    // A missing target leaves targetLock_ unopened. The code below uses its info only where the
    // target was a regular file at the first look.
    if (target.Kind == vcl::FileKind::Regular) {
        if (const vcl::FileStatus status = targetLock_.Open(target_); !status.Ok()) {
            return Locked(status);
        }
    }
    if (const vcl::FileStatus status = backupLock_.Open(backup_); !status.Ok()) {
        return Locked(status);
    }
    FileVersion version = FileVersion::Unknown;
    if (const vcl::FileStatus read = backupLock_.ReadVersion(backup_, version); !read.Ok()) {
        return Failed(read);
    }
    if (version != FileVersion::V0707) {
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
    // If another restore finished in between, X.dat now stands for the former backup, its identity
    // differs from the locked one, and the run stops. A target that was missing at first must
    // still be missing, since a file created in the meantime has been neither locked nor checked.
    const bool targetSame = target.Kind == vcl::FileKind::Missing
                                ? targetNow.Kind == vcl::FileKind::Missing
                                : targetNow.Kind == vcl::FileKind::Regular &&
                                      targetNow.Identity == targetLock_.Info().Identity;
    // The kept name has to be as first seen as well: still a second name of the locked target, or
    // still free.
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
    // AlsoKept tells the swap that the converted file already has its kept name, as after a
    // restore that stopped halfway. Named means that it has yet to get it, and Missing that there
    // is no converted file to keep.
    const vcl::OldFile old = !targetExists    ? vcl::OldFile::Missing
                             : keptIsLeftover ? vcl::OldFile::AlsoKept
                                              : vcl::OldFile::Named;
    const vcl::SwapOutcome swapped = vcl::SwapNames(files_, backup_, target_, kept_, old);
    const std::string state = vcl::SwapStateText(swapped, "die Sicherung", "die umgesetzte Datei");
    switch (swapped.Result) {
    case vcl::SwapResult::Done:
    case vcl::SwapResult::Unconfirmed:
        break;
    case vcl::SwapResult::Undone:
        return Unchanged(RestoreResult::Failed, swapped.Failure.Message + "." + state);
    // This outcome does not go through Unchanged, because the names are no longer as before. The
    // message says where the files are, and KeptAt names the place of the converted one.
    case vcl::SwapResult::NameMissing: {
        RestoreOutcome outcome =
            Outcome(RestoreResult::NameMissing,
                    swapped.Failure.Message + ". Der Name " + Shown(target_) + " fehlt:" + state);
        outcome.KeptAt = kept_;
        return outcome;
    }
    }
    std::string message = "Die Sicherung ist wieder die Datei " + Shown(target_);
    message += targetExists ? "; die umgesetzte Datei heißt nun " + Shown(kept_) + "." : ".";
    RestoreOutcome outcome = Outcome(RestoreResult::Restored, message);
    if (targetExists) {
        outcome.KeptAt = kept_;
    }
    // The names are already in place in this case, so the success text stays and the state is
    // added below it.
    if (swapped.Result == vcl::SwapResult::Unconfirmed) {
        outcome.Result = RestoreResult::RestoredUnconfirmed;
        outcome.Message += "\n" + state;
    }
    return outcome;
}

} // namespace

std::string KeptConvertedName(const std::string& path) {
    const std::string backup = BackupName(path);
    // Four characters are cut for the ending .old: X.dat gives the backup X.old, then X, then
    // X.neu. A backup ending of another length would need another number here.
    return backup.substr(0, backup.size() - 4) + ".neu";
}

RestoreOutcome RunRestore(const std::string& path, vcl::FileServices& files) {
    std::string target;
    vcl::FileInfo info;
    bool followed = false;
    if (const vcl::FileStatus status = vcl::FollowLink(files, path, target, info, followed);
        !status.Ok()) {
        return Failed(status);
    }
    // The backup and the kept name are derived from the path behind a link, not from the link's
    // own. The Restore object lives until Run has returned, which holds its locks through the
    // whole swap.
    return Restore(files, target).Run();
}

} // namespace zolt
