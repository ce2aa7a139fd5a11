// Whose file a layout is after a conversion: the converted file keeps the old file's owner,
// group, mode and extended attributes where the converting process may set them (root may;
// a user may set a group that is theirs), and the success message says what it could not keep.
// The tests start zolt-layout as other users, which only root can do.

#include "TestSupport.h"

#include <zolt/layout/Sample.h>

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr uid_t kUser = 47110;
constexpr uid_t kOtherUser = 47111;
constexpr gid_t kUsersGroup = 47110;
constexpr gid_t kSharedGroup = 47112;

struct ProgramRun {
    int Status = -1;
    std::string Out;
};

// zolt-layout convert FILE as `uid` with primary group `gid` and the further `groups`; as root
// when uid is 0.
ProgramRun ConvertAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                     const std::string& file) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        if (uid != 0 && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 ||
                         ::setuid(uid) != 0)) {
            ::_exit(100);
        }
        ::execl(ZOLT_LAYOUT_PROGRAM, ZOLT_LAYOUT_PROGRAM, "convert", file.c_str(), nullptr);
        ::_exit(101);
    }
    ::close(pipeEnds[1]);
    ProgramRun run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        run.Out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// A POSIX access control list as the kernel stores it (system.posix_acl_access): the owner
// rw, user kOtherUser r, the group r, the mask r, others nothing.
std::vector<std::byte> AccessList() {
    struct Entry {
        std::uint16_t Tag;
        std::uint16_t Permissions;
        std::uint32_t Id;
    };
    const Entry entries[] = {{0x01, 6, 0xFFFFFFFF},
                             {0x02, 4, kOtherUser},
                             {0x04, 4, 0xFFFFFFFF},
                             {0x10, 4, 0xFFFFFFFF},
                             {0x20, 0, 0xFFFFFFFF}};
    std::vector<std::byte> bytes(4);
    const std::uint32_t version = 2;
    std::memcpy(bytes.data(), &version, 4);
    for (const Entry& entry : entries) {
        const auto* raw = reinterpret_cast<const std::byte*>(&entry);
        bytes.insert(bytes.end(), raw, raw + sizeof entry);
    }
    return bytes;
}

class OwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "nur root kann Dateien anderer Benutzer anlegen und zolt-layout als "
                            "anderer Benutzer starten";
        }
        ::chmod(folder_.Path().c_str(), 0777);
    }

    // A sample layout owned by uid:gid with `mode`.
    std::string Put(const std::string& name, uid_t uid, gid_t gid, mode_t mode) {
        const std::string path = folder_.File(name);
        apptest::WriteBytes(path, zolt::MakeRandomSample0707(5, {1, 1, 1, 1, 2, 1, 1}));
        EXPECT_EQ(::chown(path.c_str(), uid, gid), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    apptest::TempFolder folder_;
};

TEST_F(OwnerTest, RootKeepsOwnerGroupModeAndAccessList) {
    const std::string path = Put("a.dat", kUser, kUsersGroup, 0664);
    const std::vector<std::byte> acl = AccessList();
    const bool aclSupported =
        ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    ASSERT_EQ(::setxattr(path.c_str(), "user.herkunft", "Stellwerk", 9, 0), 0);
    const struct stat before = StatOf(path);

    const ProgramRun run = ConvertAs(0, 0, {}, path);
    ASSERT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(run.Out, path + ": Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung "
                              ".old\n");
    const struct stat after = StatOf(path);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file";
    EXPECT_EQ(after.st_uid, kUser);
    EXPECT_EQ(after.st_gid, kUsersGroup);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    char value[16] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.herkunft", value, sizeof value), 9);
    EXPECT_STREQ(value, "Stellwerk");
    if (aclSupported) {
        std::vector<std::byte> kept(acl.size());
        EXPECT_EQ(::getxattr(path.c_str(), "system.posix_acl_access", kept.data(), kept.size()),
                  static_cast<ssize_t>(acl.size()));
        EXPECT_EQ(kept, acl);
    }
}

// A user's run: the group stays when it is one of theirs; the owner of another user's file
// cannot be kept, and the message says so in one line.
TEST_F(OwnerTest, AUserKeepsAGroupOfTheirsAndIsToldWhatCouldNotBeKept) {
    const std::string own = Put("own.dat", kUser, kSharedGroup, 0664);
    const ProgramRun kept = ConvertAs(kUser, kUsersGroup, {kUsersGroup, kSharedGroup}, own);
    ASSERT_EQ(kept.Status, 0) << kept.Out;
    EXPECT_EQ(kept.Out, own + ": Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung "
                              ".old\n");
    EXPECT_EQ(StatOf(own).st_uid, kUser);
    EXPECT_EQ(StatOf(own).st_gid, kSharedGroup);
    EXPECT_EQ(StatOf(own).st_mode & 07777, 0664u);

    const std::string others = Put("others.dat", kOtherUser, kSharedGroup, 0666);
    const ProgramRun lost = ConvertAs(kUser, kUsersGroup, {kUsersGroup, kSharedGroup}, others);
    ASSERT_EQ(lost.Status, 0) << lost.Out;
    EXPECT_EQ(lost.Out, others + ": Datei erfolgreich umgesetzt, die alte Datei hat nun die "
                                 "Endung .old\n  Die neue Datei gehört 47110:47112, die alte "
                                 "gehörte 47111:47112 (den Besitzer setzen darf nur root, die "
                                 "Gruppe nur ihr Mitglied).\n");
    EXPECT_EQ(StatOf(others).st_uid, kUser);
    EXPECT_EQ(StatOf(others).st_gid, kSharedGroup);
    EXPECT_EQ(StatOf(folder_.File("others.old")).st_uid, kOtherUser);
}

} // namespace
