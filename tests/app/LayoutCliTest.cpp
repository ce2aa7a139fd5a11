/*
 * Runs the zolt-layout command line inside the test process and checks its exit code, its exact
 * German texts and the bytes it leaves on disk. Arguments go through RunLayoutCli with string
 * streams in place of stdout and stderr, while the files lie in a temporary folder that belongs to
 * one test. Input comes from the sample generators, so the same seed and counts give the expected
 * bytes again and no reference files are needed. Errors of the system are brought about by file
 * services wrapped around the real ones, or by an output stream that fails when flushed. The exit
 * codes rank the outcomes: 0 for done, 1 for refused, 2 for failure, with 3 and 4 for a conversion
 * whose report was lost and for a file name left missing.
 */
#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/app/LayoutCli.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>
#include <zolt/platform/CommandLine.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using apptest::ReadBytes;
using apptest::TempFolder;
using apptest::WriteBytes;

// In the order Tab06, Tab07, Tab08, BahnUGTab, GleisTab, Tab12, Tab13, the same order the --counts
// option takes. No list is empty, and the dump test reads GleisTab[2] and BahnUGTab[1], the last
// elements of lists of 3 and 2, so smaller counts there would read past the end.
const zolt::ElementCounts kCounts{2, 1, 1, 2, 3, 1, 2};

// What one run left behind. Code starts at -1, which is none of the exit codes expected here, so a
// value that was not set cannot pass for a result.
struct CliRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

class LayoutCliTest : public ::testing::Test {
protected:
    // The arguments start with the command; there is no program name in front. A non-null files
    // takes the place of the Files in environment; since environment is passed by value, this
    // lasts for one call and the caller's object can be used again. The file services are only
    // borrowed and have to outlive the call.
    CliRun Run(std::vector<std::string> args, vcl::FileServices* files = nullptr,
               zolt::CliEnvironment environment = {}) {
        std::ostringstream out;
        std::ostringstream err;
        if (files != nullptr) {
            environment.Files = files;
        }
        CliRun run;
        run.Code = zolt::RunLayoutCli(args, out, err, environment);
        run.Out = out.str();
        run.Err = err.str();
        return run;
    }

    // Gives back the full path, because the messages under test repeat the name as it was passed.
    // The name may contain a subfolder, which the test has to create first. Tests also use it to
    // put the old bytes back under a name that has been converted.
    std::string Put(const std::string& name, const std::vector<std::byte>& bytes) {
        std::string path = folder.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    // GoogleTest builds a new fixture object for each test, so names such as A.dat can be used
    // again in several tests without meeting each other's files or backups.
    TempFolder folder;
};

// A usage error is one line that says what is wrong, and where the help is.
TEST_F(LayoutCliTest, UsageErrorsExitWithTwoAndPointToTheHelp) {
    // The hint after an error found before a command is known; it points to the help of the whole
    // tool.
    const std::string tool = "\nMit »zolt-layout --help« erhalten Sie mehr Informationen.\n";
    // The hint once the command is known: for "dump" it names »zolt-layout dump --help«, so the
    // user gets the help of that command.
    const auto in = [](const char* command) {
        return "\nMit »zolt-layout " + std::string(command) +
               " --help« erhalten Sie mehr Informationen.\n";
    };
    // The rows include the edges of each rule. A seed has to be a number from 0 as a whole, so
    // "12abc" is refused rather than read as 12. Three counts and eight counts fail alike, since
    // seven are needed, and 2147483648 is one above the largest count accepted.
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{},
         "zolt-layout: ein BEFEHL fehlt (convert, restore, check, dump, diff oder sample)" + tool},
        {{"frobnicate"},
         "zolt-layout: unbekannter Befehl \"frobnicate\" (convert, restore, check, dump, "
         "diff oder sample)" +
             tool},
        {{"--verbose"},
         "zolt-layout: unbekannter Befehl \"--verbose\" (convert, restore, check, dump, "
         "diff oder sample)" +
             tool},
        {{"convert"},
         "zolt-layout convert: convert braucht mindestens eine DATEI oder einen ORDNER" +
             in("convert")},
        {{"check", "--"}, "zolt-layout check: check braucht mindestens eine DATEI" + in("check")},
        {{"dump"}, "zolt-layout dump: dump braucht eine DATEI" + in("dump")},
        {{"sample"}, "zolt-layout sample: sample braucht den Namen der neuen DATEI" + in("sample")},
        {{"convert", "--quick", "x.dat"},
         "zolt-layout convert: unbekannte Option --quick" + in("convert")},
        {{"dump", "a.dat", "b.dat"}, "zolt-layout dump: dump nimmt nur eine DATEI" + in("dump")},
        {{"dump", "a.dat", "--table"},
         "zolt-layout dump: --table braucht einen NAMEN" + in("dump")},
        {{"sample", "x.dat", "--seed", "-1"},
         "zolt-layout sample: --seed muss eine Zahl ab 0 sein, nicht \"-1\"" + in("sample")},
        {{"sample", "x.dat", "--seed", "12abc"},
         "zolt-layout sample: --seed muss eine Zahl ab 0 sein, nicht \"12abc\"" + in("sample")},
        {{"sample", "x.dat", "--counts", "1,2,3"},
         "zolt-layout sample: --counts braucht genau sieben Zahlen, durch Kommas getrennt" +
             in("sample")},
        {{"sample", "x.dat", "--counts", "1,2,3,4,5,6,7,8"},
         "zolt-layout sample: --counts braucht genau sieben Zahlen, durch Kommas getrennt" +
             in("sample")},
        {{"sample", "x.dat", "--counts", "1,2,3,4,5,6,2147483648"},
         "zolt-layout sample: die Anzahl 2147483648 ist größer als 2147483647" + in("sample")},
    };
    for (const auto& c : cases) {
        CliRun run = Run(c.Args);
        EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Failure))
            << ::testing::PrintToString(c.Args);
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_TRUE(run.Out.empty());
    }
    // Several rows name x.dat, among them calls of sample, which would create it in the working
    // directory. Its absence shows that the arguments are checked completely before a file is
    // written.
    EXPECT_FALSE(std::filesystem::exists("x.dat"));
}

TEST_F(LayoutCliTest, HelpForTheToolAndEachCommandEndsWithTheExitStatus) {
    // Help can be asked for with a command of its own or with an option after a command, and the
    // last row shows that it wins even when a file name has already been given.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"help"},
        {"help", "dump"},
        {"convert", "--help"},
        {"check", "-h"},
        {"dump", "--help"},
        {"sample", "x.dat", "--help"},
    };
    for (const auto& args : cases) {
        CliRun run = Run(args);
        EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << ::testing::PrintToString(args);
        // Two rows give the help of the whole tool: "--help" in first place and "help" with
        // nothing after it. "help dump" also starts with "help" but gives the text of one command,
        // which is why the whole argument list is compared and not just args[0].
        EXPECT_TRUE(
            run.Out.starts_with(args[0] == "--help" || args == std::vector<std::string>{"help"}
                                    ? "zolt-layout setzt"
                                    : "Aufruf: zolt-layout "))
            << run.Out;
        EXPECT_TRUE(run.Out.ends_with(vcl::kExitStatusHelp)) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    EXPECT_NE(Run({"help", "dump"}).Out.find("--table"), std::string::npos);
}

TEST_F(LayoutCliTest, VersionNamesTheProgram) {
    for (const char* option : {"--version", "-V"}) {
        CliRun run = Run({option});
        EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Ok));
        // ZOLT_VERSION is joined to its neighbours by the compiler, so the build has to define it
        // as a string literal with quotes; a bare number would not compile.
        EXPECT_EQ(run.Out, "zolt-layout " ZOLT_VERSION "\n");
        EXPECT_EQ(run.Err, "");
    }
}

// After "--" a name that starts with "-" is a file, and "--help" is one too.
TEST_F(LayoutCliTest, DoubleDashEndsTheOptions) {
    const auto sample = zolt::MakeRandomSample0707(1, kCounts);
    const std::string dash = Put("-x.dat", sample);
    // The names have to begin with a dash, which a full path does not, so the test works with
    // relative names inside the folder. The working directory belongs to the whole process and has
    // to be put back for later tests. The checks in between are EXPECT, which go on after a
    // failure, so the last line is still reached.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CliRun check = Run({"check", "--", "-x.dat"});
    EXPECT_EQ(check.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << check.Err;
    EXPECT_TRUE(check.Out.starts_with("-x.dat: Version 07.08.11")) << check.Out;
    // Here "--help" stands after "--" and is taken as a file that does not exist. The run
    // therefore ends as a failure, yet -x.dat before it is still converted: one bad file does not
    // undo or stop the others.
    CliRun convert = Run({"convert", "--", "-x.dat", "--help"});
    EXPECT_EQ(convert.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_EQ(convert.Out, std::string("-x.dat: ") + zolt::kSuccessText +
                               "\nZusammenfassung: 1 umgesetzt (-x.dat), 0 schon umgesetzt, 1 "
                               "abgelehnt oder fehlgeschlagen\n");
    EXPECT_TRUE(convert.Err.starts_with("--help: Falsche Dateiversion\n")) << convert.Err;
    // The backup keeps the name and swaps the extension, so -x.dat becomes -x.old, with the old
    // bytes unchanged.
    EXPECT_EQ(ReadBytes(folder.File("-x.old")), sample);
    // Options in front of "--" still count as options, and only the name behind it is taken
    // literally.
    CliRun sampled = Run({"sample", "--seed", "2", "--", "-y.dat"});
    EXPECT_EQ(sampled.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << sampled.Err;
    EXPECT_TRUE(std::filesystem::exists(folder.File("-y.dat")));
    std::filesystem::current_path(previous);
}

TEST_F(LayoutCliTest, SampleWritesTheGeneratorsBytesAndRefusesToOverwrite) {
    std::string path = folder.File("Probe.dat");
    CliRun run = Run({"sample", path, "--seed", "5", "--counts", "2,1,1,2,3,1,2"});
    ASSERT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << run.Err;
    // Without --random the command has to give the bytes of MakeSample0707 for the same seed and
    // counts, so a sample can be made again from its command line.
    EXPECT_EQ(ReadBytes(path), zolt::MakeSample0707(5, kCounts));
    EXPECT_EQ(ReadBytes(path).size(), zolt::FileSize0707(kCounts));

    // A different seed is used on purpose: if the file had been overwritten, its bytes would be
    // those of seed 6 and the comparison with seed 5 would fail.
    CliRun again = Run({"sample", path, "--seed", "6"});
    EXPECT_EQ(again.Code, vcl::ExitCode(vcl::ExitStatus::Refused));
    EXPECT_EQ(ReadBytes(path), zolt::MakeSample0707(5, kCounts));

    CliRun forced = Run({"sample", path, "--seed", "6", "--random", "--force"});
    EXPECT_EQ(forced.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << forced.Err;
    // No --counts was given this time, so the expected file has the default of two elements in
    // each of the seven lists.
    EXPECT_EQ(ReadBytes(path), zolt::MakeRandomSample0707(6, {2, 2, 2, 2, 2, 2, 2}));
    // Overwriting with --force leaves one file: no backup is made of the old sample and no
    // temporary file stays.
    EXPECT_EQ(folder.Contents().size(), 1u);
}

TEST_F(LayoutCliTest, ConvertReportsEachFileAndExitsWithTheWorstOutcome) {
    auto good = zolt::MakeRandomSample0707(1, kCounts);
    std::string a = Put("A.dat", good);
    std::string b = Put("B.dat", zolt::MakeRandomSample0707(2, kCounts));

    CliRun ok = Run({"convert", a, b});
    EXPECT_EQ(ok.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << ok.Err;
    // The reports come in the order of the arguments, and the summary repeats the converted names
    // in that order.
    EXPECT_EQ(ok.Out, a + ": " + zolt::kSuccessText + "\n" + b + ": " + zolt::kSuccessText +
                          "\nZusammenfassung: 2 umgesetzt (" + a + ", " + b +
                          "), 0 schon umgesetzt, 0 abgelehnt oder fehlgeschlagen\n");
    EXPECT_EQ(ReadBytes(folder.File("A.old")), good);
    EXPECT_TRUE(zolt::HasHeader1009(ReadBytes(a)));

    // A is converted now: it is refused and stays as it is.
    auto aNow = ReadBytes(a);
    std::string c = Put("C.dat", good);
    // A file that is already converted is counted under "schon umgesetzt" and not as refused, but
    // because it was named directly the exit code is still that of a refusal. C.dat after it is
    // converted all the same.
    CliRun mixed = Run({"convert", a, c});
    EXPECT_EQ(mixed.Code, vcl::ExitCode(vcl::ExitStatus::Refused));
    EXPECT_EQ(mixed.Out, c + ": " + zolt::kSuccessText + "\nZusammenfassung: 1 umgesetzt (" + c +
                             "), 1 schon umgesetzt, 0 abgelehnt oder fehlgeschlagen\n");
    const std::string already = a + ": Falsche Dateiversion\n  " + zolt::kAlreadyConvertedText +
                                " Die Datei wurde nicht verändert.\n";
    EXPECT_EQ(mixed.Err, already);
    EXPECT_EQ(ReadBytes(a), aNow);

    // A file that cannot be read is an I/O failure, whatever else was refused.
    std::string missing = folder.File("Fehlt.dat");
    // One refusal (1) and one unreadable file (2) in the same run give 2: the worse outcome
    // decides, not the first or the last.
    CliRun unreadable = Run({"convert", a, missing});
    EXPECT_EQ(unreadable.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_EQ(unreadable.Err, already + missing + ": Falsche Dateiversion\n  Lesen von " + missing +
                                  ": Datei oder Ordner nicht gefunden.\n");

    // An empty D.old is enough to stop the conversion. What counts is that the backup name is
    // taken, not what the file holds, since a conversion would have to overwrite it.
    Put("D.old", {});
    std::string d = Put("D.dat", good);
    CliRun backup = Run({"convert", d});
    EXPECT_EQ(backup.Code, vcl::ExitCode(vcl::ExitStatus::Refused));
    EXPECT_TRUE(backup.Err.starts_with(d + ": Kann Backup Datei nicht erzeugen.\n  Die Sicherung " +
                                       folder.File("D.old") + " existiert bereits"))
        << backup.Err;
    EXPECT_EQ(ReadBytes(d), good);
}

TEST_F(LayoutCliTest, UnreadableFilesExitWithTwoInEveryCommand) {
    std::string path = Put("U.dat", zolt::MakeRandomSample0707(1, kCounts));
    // Both a denied permission and a device error have to end as a failure and not as a refusal,
    // because neither says anything about the contents of the file.
    for (int error : {EACCES, EIO}) {
        for (const char* command : {"convert", "check", "dump"}) {
            SCOPED_TRACE(std::string(command) + " " + vcl::ErrnoText(error));
            // The wrapper passes calls on to the real file system and makes the named operation
            // fail with the given error number. It is built anew for each run, so no state is
            // carried from one command to the next.
            apptest::FaultInjectingFiles files(vcl::SystemFiles(), "OpenForReading", error);
            CliRun run = Run({command, path}, &files);
            EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
            const std::string reason = "Lesen von " + path + ": " + vcl::ErrnoText(error);
            // The two texts are joined because the commands differ in where they report: check
            // writes its findings to stdout, convert and dump write their errors to stderr.
            EXPECT_NE((run.Out + run.Err).find(reason), std::string::npos) << run.Out << run.Err;
            EXPECT_EQ(folder.Contents().size(), 1u);
        }
    }
    // The loop looks only for the reason inside the output; this run pins the complete message for
    // one error.
    apptest::FaultInjectingFiles files(vcl::SystemFiles(), "OpenForReading", EACCES);
    EXPECT_EQ(Run({"convert", path}, &files).Err,
              path + ": Falsche Dateiversion\n  Lesen von " + path + ": Zugriff verweigert.\n");
}

TEST_F(LayoutCliTest, RunStoppedForLackOfMemoryExitsWithTwoAndTouchesNothing) {
    auto good = zolt::MakeRandomSample0707(1, kCounts);
    std::string path = Put("R.dat", good);
    // Stands for a file too large to be loaded. convert and dump need the whole file and stop with
    // the message about memory, each in its own wording: convert adds that the file is unchanged,
    // while dump, which never changes files, just reports that it broke off.
    apptest::FilesTooLargeForMemory files(vcl::SystemFiles());
    CliRun convert = Run({"convert", path}, &files);
    EXPECT_EQ(convert.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_EQ(convert.Err, path + ": Kann die Datei nicht prüfen: Nicht genug Arbeitsspeicher. "
                                  "Die Datei wurde nicht verändert.\n");
    CliRun dump = Run({"dump", path}, &files);
    EXPECT_EQ(dump.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_EQ(dump.Err, "zolt-layout dump: Abbruch: Nicht genug Arbeitsspeicher\n");
    // check reads only the header and the counts, whatever the size of the file.
    CliRun check = Run({"check", path}, &files);
    EXPECT_EQ(check.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << check.Out;
    // Comparing the whole map covers names and bytes at once: R.dat is unchanged, and neither a
    // backup nor a temporary file has appeared.
    EXPECT_EQ(folder.Contents(), (std::map<std::string, std::vector<std::byte>>{{"R.dat", good}}));
}

TEST_F(LayoutCliTest, ConvertExitsWithTwoWhenWritingFails) {
    auto good = zolt::MakeRandomSample0707(1, kCounts);
    std::string path = Put("E.dat", good);
    apptest::FaultInjectingFiles files(vcl::SystemFiles(), "WriteAll");
    CliRun run = Run({"convert", path}, &files);
    // Makes sure that the injected write error was really reached. If convert stopped writing
    // through WriteAll, the checks below would no longer be about a failed write.
    ASSERT_TRUE(files.FailedAny("WriteAll"));
    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_NE(run.Err.find("Kann die neue Datei nicht schreiben"), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(ReadBytes(path), good);
    // A failed write has to clean up after itself: neither the unfinished new file nor a backup
    // may remain beside the old file.
    EXPECT_EQ(folder.Contents().size(), 1u);
}

// A stream that seems to take everything until it is flushed, as stdout on a full disk
// (/dev/full) does.
class FullStream : public std::ostream {
public:
    // Base classes are built before members, so buffer_ does not exist yet at this point. That is
    // allowed because the ostream constructor only stores the address and does not use the buffer.
    FullStream() : std::ostream(&buffer_) {}

private:
    // No put area is set up, so single characters arrive in overflow and blocks in xsputn. Both
    // report success and only note that something was written; the error shows up in sync.
    struct Refusing : std::streambuf {
        // not_eof turns the end-of-file value into some other value and leaves the rest as they
        // are, so the stream takes the return value as success.
        int overflow(int c) override {
            pending = true;
            return traits_type::not_eof(c);
        }
        // Claims to have taken the whole block. A block of length 0 does not count as output, so
        // writing an empty string does not make a later flush fail.
        std::streamsize xsputn(const char*, std::streamsize count) override {
            pending = pending || count > 0;
            return count;
        }
        // A return value of -1 makes the stream set its bad bit on flush. errno is set as well,
        // because the expected message names the full disk and the stream state alone carries no
        // reason.
        int sync() override {
            errno = ENOSPC;
            // With nothing written the flush succeeds, as there is nothing to lose. The flag is
            // not reset, so once something has been written each further flush fails too.
            return pending ? -1 : 0;
        }
        bool pending = false;
    } buffer_;
};

// The exit status says what became of the files, whatever became of the report: a file that
// was converted is never reported as unchanged because stdout was full.
TEST_F(LayoutCliTest, AFullStdoutNeverHidesAConversion) {
    const auto good = zolt::MakeRandomSample0707(1, kCounts);
    const std::string a = Put("A.dat", good);
    const std::string refused = Put("R.dat", std::vector<std::byte>(40, std::byte{'x'}));
    // The rows run in this order on the same A.dat. The first converts it and exits with 3, since
    // the file is done but the report is lost; the summary then goes to stderr. check and --help
    // have nothing but their output to give, so losing it is a failure. The refused file has
    // nothing to say on stdout, so its flush succeeds and its own code 1 stays.
    const struct {
        std::vector<std::string> Args;
        int Code;
        std::string Err;
    } cases[] = {
        {{"convert", a},
         3,
         "zolt-layout: Schreiben der Ausgabe: Kein Speicherplatz mehr auf dem Datenträger\n"
         "Zusammenfassung: 1 umgesetzt (" +
             a + "), 0 schon umgesetzt, 0 abgelehnt oder fehlgeschlagen\n"},
        {{"check", a},
         2,
         "zolt-layout: Schreiben der Ausgabe: Kein Speicherplatz mehr auf dem Datenträger\n"},
        {{"convert", refused}, 1, ""},
        {{"--help"},
         2,
         "zolt-layout: Schreiben der Ausgabe: Kein Speicherplatz mehr auf dem Datenträger\n"},
    };
    for (const auto& c : cases) {
        FullStream out;
        std::ostringstream err;
        // RunLayoutCli is called directly because the fixture's Run brings its own string stream
        // for stdout, which cannot fail.
        EXPECT_EQ(zolt::RunLayoutCli(c.Args, out, err), c.Code) << c.Args[0];
        // Only the end is compared, since other messages may come first. An empty expected text
        // matches any output, so for the refused file the exit code is what is tested.
        EXPECT_TRUE(err.str().ends_with(c.Err)) << err.str();
    }
    // Checked after the loop: the lost report did not undo the conversion, and the backup is in
    // place.
    EXPECT_TRUE(zolt::HasHeader1009(ReadBytes(a)));
    EXPECT_EQ(ReadBytes(folder.File("A.old")), good);
}

// Without hard links: the old file was renamed to its backup, the new file could not take the
// name and the old file could not take it back. The name is missing, which no status that
// means "unchanged" may hide.
class BothRenamesFail : public apptest::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    // EPERM is the answer of a file system that has no hard links. It pushes the conversion onto
    // the path that uses renames, where the name is missing for a moment.
    vcl::FileStatus Link(const std::string& from, const std::string& to) override {
        return vcl::FileStatus::Failure(EPERM,
                                        "Anlegen von " + to + " als zweiten Namen von " + from);
    }
    // The first call is the move of the old file to its backup and goes through. The second, which
    // gives the new file its name, fails, and so does the third, which would bring the old file
    // back.
    vcl::FileStatus RenameNoReplace(const std::string& from, const std::string& to) override {
        if (renames_++ == 0) {
            return inner_.RenameNoReplace(from, to);
        }
        return vcl::FileStatus::Failure(EIO, "Umbenennen von " + from + " in " + to);
    }

private:
    // Counts over the life of the object, so a second conversion needs a new object; otherwise
    // even its first rename would fail.
    int renames_ = 0;
};

TEST_F(LayoutCliTest, AMissingNameHasAStatusOfItsOwn) {
    const auto good = zolt::MakeRandomSample0707(1, kCounts);
    const std::string path = Put("N.dat", good);
#ifdef _WIN32
    apptest::SystemFileServices namedTempFiles;
#else
    // With nameless temporary files switched off, the new file has an entry in the folder from the
    // start. The test needs this, as it expects to find the finished file there and its name in
    // the message.
    apptest::SystemFileServices namedTempFiles({.NamelessTempFiles = false});
#endif
    BothRenamesFail files(namedTempFiles);
    const CliRun run = Run({"convert", path}, &files);
    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::NameMissing));
    // The number is pinned beside the enumerator, so renumbering the enumeration fails here rather
    // than in a script that looks at the exit code.
    EXPECT_EQ(run.Code, 4);
    EXPECT_NE(run.Err.find("Die alte Datei liegt unter " + folder.File("N.old")), std::string::npos)
        << run.Err;
    const auto contents = folder.Contents();
    // Two files have to be left: the old one as N.old and the finished new one under its temporary
    // name. N.dat itself is gone, but no data is.
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents.at("N.old"), good);
    // The temporary name is not known beforehand, so whatever is not N.old is taken as the new
    // file. It has to be complete enough to carry the new header, and the message has to name it
    // so the user can find it.
    for (const auto& [name, bytes] : contents) {
        if (name != "N.old") {
            EXPECT_NE(run.Err.find(name), std::string::npos) << "the message names " << name;
            EXPECT_TRUE(zolt::HasHeader1009(bytes));
        }
    }
}

TEST_F(LayoutCliTest, ProgressOnlyForLargeFilesOnATerminal) {
    auto sample = zolt::MakeRandomSample0707(1, kCounts);
    zolt::CliEnvironment terminal;
    terminal.ErrIsTerminal = true;
    // Progress is shown for files larger than the threshold, not for files equal to it. For a
    // sample of n bytes, n - 1 shows it and the threshold of n further down keeps it quiet.
    terminal.ProgressThreshold = sample.size() - 1;
    // The two quiet settings each differ from the first in one point, the terminal here and the
    // size below, so each condition is tested by itself.
    zolt::CliEnvironment pipe = terminal;
    pipe.ErrIsTerminal = false;
    zolt::CliEnvironment small = terminal;
    small.ProgressThreshold = sample.size();

    std::string path = Put("P.dat", sample);
    CliRun shown = Run({"convert", path}, nullptr, terminal);
    EXPECT_EQ(shown.Code, vcl::ExitCode(vcl::ExitStatus::Ok));
    for (const char* stage : {"prüfen", "Sicherung anlegen", "umsetzen", "schreiben", "fertig"}) {
        EXPECT_NE(shown.Err.find(path + ": " + stage), std::string::npos) << shown.Err;
    }

    for (const auto& environment : {pipe, small}) {
        // The run before left P.old and a converted P.dat. Either would make convert refuse, so
        // the backup is removed and the old bytes are written again before each round.
        std::remove(folder.File("P.old").c_str());
        Put("P.dat", sample);
        CliRun quiet = Run({"convert", path}, nullptr, environment);
        EXPECT_EQ(quiet.Code, vcl::ExitCode(vcl::ExitStatus::Ok));
        EXPECT_EQ(quiet.Err, "");
    }
}

TEST_F(LayoutCliTest, CheckReportsVersionCountsAndVerdictWithoutTouchingFiles) {
    auto old = zolt::MakeRandomSample0707(3, kCounts);
    std::string oldPath = Put("Alt.dat", old);
    std::string newPath = Put("Neu.dat", old);
    ASSERT_EQ(Run({"convert", newPath}).Code, vcl::ExitCode(vcl::ExitStatus::Ok));
    std::remove(folder.File("Neu.old").c_str());
    // Taken after the preparation and before the first check of two files, so the comparison below
    // covers just what check does.
    auto before = folder.Contents();

    // A file that is already converted is refused: check says so and exits with 1.
    CliRun valid = Run({"check", oldPath, newPath});
    EXPECT_EQ(valid.Code, vcl::ExitCode(vcl::ExitStatus::Refused));
    // The old file alone gives 0, so the 1 of the run above comes from the converted file beside
    // it.
    EXPECT_EQ(Run({"check", oldPath}).Code, vcl::ExitCode(vcl::ExitStatus::Ok));
    const std::string counts =
        "  Anzahlen: Tab06 2, Tab07 1, Tab08 1, BahnUGTab 2, GleisTab 3, Tab12 1, Tab13 2\n";
    // Both files hold the same elements, so the line of counts is the same, while the size follows
    // from each version's layout. The size announced for the old file has to equal the real size
    // of the converted one.
    EXPECT_EQ(valid.Out, oldPath + ": Version 07.08.11, " + std::to_string(old.size()) +
                             " Bytes\n" + counts + "  umsetzbar: ja, neue Größe " +
                             std::to_string(zolt::FileSize1009(kCounts)) + " Bytes\n" + newPath +
                             ": Version 10.09.11, " + std::to_string(zolt::FileSize1009(kCounts)) +
                             " Bytes\n" + counts + "  umsetzbar: nein (Falsche Dateiversion)\n  " +
                             zolt::kAlreadyConvertedText + "\n");
    EXPECT_EQ(folder.Contents(), before);

    // Tab16 lies at the end of the file, so cutting off the last 5 bytes damages that table, and
    // the reason has to name it.
    std::vector<std::byte> truncated(old.begin(), old.end() - 5);
    std::string damaged = Put("Kaputt.dat", truncated);
    std::string unknown = Put("Fremd.dat", std::vector<std::byte>(40, std::byte{'x'}));
    // The backup is created only now: the same Alt.dat was convertible above and is refused here
    // just because Alt.old exists. check thus foresees a refusal that convert would give.
    Put("Alt.old", {});
    const std::pair<std::string, std::string> refused[] = {
        {damaged, "Tab16"},
        {unknown, "Version unbekannt"},
        {oldPath, "Alt.old existiert bereits"},
    };
    for (const auto& [path, reason] : refused) {
        CliRun run = Run({"check", path});
        EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Refused)) << path;
        EXPECT_NE(run.Out.find(reason), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("umsetzbar: nein"), std::string::npos) << run.Out;
    }
    EXPECT_EQ(ReadBytes(damaged), truncated);

    // Not being able to read a file is worse than refusing one.
    std::string missing = folder.File("Fehlt.dat");
    // The refused file comes first and the missing one last; the result is 2 because a failure
    // outranks a refusal.
    CliRun run = Run({"check", unknown, missing});
    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_NE(run.Out.find(missing +
                           ": nicht lesbar\n  umsetzbar: nein (Falsche Dateiversion)\n"
                           "  Lesen von " +
                           missing + ": Datei oder Ordner nicht gefunden.\n"),
              std::string::npos)
        << run.Out;
}

// The version text as the file's header holds it.
std::string HeaderText(const std::vector<std::byte>& file) {
    // The first byte holds the length and the text follows without a terminating zero. For "Ver.
    // 1.2 vom 07.08.11 " byte 0 is 22 and the text fills bytes 1 to 22, its last blank included.
    // The file has to be at least that long; this is not checked here.
    return std::string(reinterpret_cast<const char*>(file.data()) + 1,
                       std::to_integer<std::size_t>(file[0]));
}

// A braced list of pairs that each begin with a string becomes a JSON object. The ordered variant
// keeps the keys in the order given and compares them in that order too, so the dump has to list
// the counts in the order of the file.
nlohmann::ordered_json CountsJson(const zolt::ElementCounts& c) {
    return {{"Tab06", c.Tab06},         {"Tab07", c.Tab07},       {"Tab08", c.Tab08},
            {"BahnUGTab", c.BahnUGTab}, {"GleisTab", c.GleisTab}, {"Tab12", c.Tab12},
            {"Tab13", c.Tab13}};
}

TEST_F(LayoutCliTest, DumpShowsWhatTheFileHolds) {
    auto oldFile = zolt::MakeRandomSample0707(4, kCounts);
    std::string oldPath = Put("Alt.dat", oldFile);
    std::string newPath = Put("Neu.dat", oldFile);
    ASSERT_EQ(Run({"convert", newPath}).Code, vcl::ExitCode(vcl::ExitStatus::Ok));
    auto newFile = ReadBytes(newPath);

    // The tables as the reader finds them in each file, to compare the dump with.
    auto old = std::make_unique<zolt::TzoltAllg0>();
    auto scratch = std::make_unique<zolt::TzoltAllg>();
    // The reader for the old version wants a second structure, of the new layout, besides the one
    // it fills. Only old and the returned counts are used for the comparison below.
    const zolt::ElementCounts oldCounts = zolt::ReadLayout0707(oldFile, *old, *scratch);
    auto neu = std::make_unique<zolt::TzoltAllg>();
    const zolt::ElementCounts newCounts = zolt::ReadLayout1009(newFile, *neu);
    // An ASSERT, because the elements read by index further down exist only if the counts are
    // right.
    ASSERT_EQ(newCounts, kCounts);

    // The whole dump is large; once is enough.
    CliRun whole = Run({"dump", newPath});
    ASSERT_EQ(whole.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << whole.Err;
    const auto json = nlohmann::ordered_json::parse(whole.Out);
    EXPECT_EQ(json["version"], HeaderText(newFile));
    // The line above compares with the bytes of the file; this one pins the text itself, so a
    // wrong header in the converted file cannot go unnoticed by being shown faithfully.
    EXPECT_EQ(json["version"], "Ver. 1.2 vom 10.09.11 ");
    EXPECT_EQ(json["counts"], CountsJson(newCounts));
    const auto& tables = json["tables"];
    EXPECT_EQ(tables.size(), 16u);
    // Tables of fixed size are dumped as objects with the record number as key, so "600" is a
    // string here and matches index 600 in the structure.
    EXPECT_EQ(tables["HauptgleisTab"]["600"]["Block"], neu->HauptgleisTab[600].Block);
    EXPECT_EQ(tables["HauptgleisTab"]["600"]["Hauptblock"], neu->HauptgleisTab[600].Hauptblock);
    EXPECT_EQ(tables["WeicheTab"]["17"]["Melder"], neu->WeicheTab[17].Melder);
    ASSERT_EQ(tables["GleisTab"].size(), neu->GleisTab.size());
    // The counted lists are dumped as arrays, with positions from 0, and are therefore read with a
    // number and not with a string.
    EXPECT_EQ(tables["GleisTab"][2]["Block"], neu->GleisTab[2].Block);
    EXPECT_EQ(tables["GleisTab"][2]["Melder"], neu->GleisTab[2].Melder);
    EXPECT_EQ(tables["BahnUGTab"][1]["Melder"], neu->BahnUGTab[1].Melder);

    CliRun one = Run({"dump", oldPath, "--table", "GleisTab"});
    ASSERT_EQ(one.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << one.Err;
    const auto oldJson = nlohmann::ordered_json::parse(one.Out);
    EXPECT_EQ(oldJson["version"], HeaderText(oldFile));
    EXPECT_EQ(oldJson["version"], "Ver. 1.2 vom 07.08.11 ");
    EXPECT_EQ(oldJson["counts"], CountsJson(oldCounts));
    // oldJson is constant, so reading a missing key from it would be undefined rather than give
    // null. The count is asserted before the table is looked up.
    ASSERT_EQ(oldJson["tables"].size(), 1u) << "only the table asked for";
    const auto& gleis = oldJson["tables"]["GleisTab"];
    ASSERT_EQ(gleis.size(), old->GleisTab.size());
    for (std::size_t i = 0; i < old->GleisTab.size(); ++i) {
        EXPECT_EQ(gleis[i]["Block"], old->GleisTab[i].Block) << i;
        EXPECT_EQ(gleis[i]["Melder"], old->GleisTab[i].Melder) << i;
    }

    // An unknown table name is a mistake in the call and exits as a failure, unlike a file that
    // dump cannot interpret, which is refused.
    CliRun badTable = Run({"dump", oldPath, "--table", "Tab99"});
    EXPECT_EQ(badTable.Code, vcl::ExitCode(vcl::ExitStatus::Failure));
    EXPECT_NE(badTable.Err.find("GleisTab"), std::string::npos) << "lists the valid names";

    std::string unknown = Put("Fremd.dat", std::vector<std::byte>(40, std::byte{'x'}));
    EXPECT_EQ(Run({"dump", unknown}).Code, vcl::ExitCode(vcl::ExitStatus::Refused));
}

} // namespace

namespace {

// A folder of layouts: its *.dat files are converted in the order of their names, others are
// named with their reason, hidden files and links are left alone, and a summary ends the run.
TEST_F(LayoutCliTest, ConvertTakesFoldersAndWithRecursiveTheirSubfolders) {
    namespace fs = std::filesystem;
    // All the files get valid contents, so what happens to each depends on its name and place
    // alone.
    const auto good = zolt::MakeRandomSample0707(1, kCounts);
    fs::create_directories(folder.File("anlagen/unter"));
    const std::string a = Put("anlagen/a.dat", good);
    // Two rules in one name: the extension matches in capitals too, and the order goes by
    // character value. 'B' is 66 and 'a' is 97, so B.DAT comes before a.dat in the report.
    const std::string b = Put("anlagen/B.DAT", good);
    const std::string deep = Put("anlagen/unter/c.dat", good);
    const std::string hidden = Put("anlagen/.versteckt.dat", good);
    // Holds a layout that could be converted, but its extension is not .dat, so it has to stay as
    // it is.
    const std::string text = Put("anlagen/liesmich.txt", good);
    const std::string done = Put("anlagen/d.dat", apptest::ConvertInMemory(good));
    // Wine has no symbolic links; there the walk meets none.
    std::error_code noLinks;
    // The form with an error code does not throw where links cannot be made; the code is kept so
    // that the later check on the link can be skipped. The link points to a.dat, so following it
    // would meet the same file twice.
    fs::create_symlink(a, folder.File("anlagen/verweis.dat"), noLinks);

    // A converted file in a folder is done, not refused.
    const CliRun flat = Run({"convert", folder.File("anlagen")});
    EXPECT_EQ(flat.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << flat.Err;
    // d.dat was converted beforehand. Met in a folder it is reported on stdout and leaves the code
    // at 0, where the same file named as an argument would give 1.
    EXPECT_EQ(flat.Out, b + ": " + zolt::kSuccessText + "\n" + a + ": " + zolt::kSuccessText +
                            "\n" + done + ": " + zolt::kAlreadyConvertedText +
                            "\nZusammenfassung: 2 umgesetzt (" + b + ", " + a +
                            "), 1 schon umgesetzt, 0 abgelehnt oder fehlgeschlagen\n");
    EXPECT_EQ(flat.Err, "");
    EXPECT_EQ(ReadBytes(deep), good) << "subfolders only with --recursive";
    EXPECT_EQ(ReadBytes(hidden), good);
    EXPECT_EQ(ReadBytes(text), good);

    // Only c.dat in the subfolder is new to this run. The three others are converted by now, which
    // gives 1 and 3 in the summary; the backups from the first run are not counted, as they do not
    // end in .dat.
    const CliRun recursive = Run({"convert", "--recursive", folder.File("anlagen")});
    EXPECT_EQ(recursive.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << recursive.Err;
    EXPECT_NE(recursive.Out.find(deep + ": " + zolt::kSuccessText + "\n"), std::string::npos)
        << recursive.Out;
    EXPECT_EQ(recursive.Err, "");
    EXPECT_TRUE(recursive.Out.ends_with("Zusammenfassung: 1 umgesetzt (" + deep +
                                        "), 3 schon umgesetzt, 0 abgelehnt oder "
                                        "fehlgeschlagen\n"))
        << recursive.Out;
    EXPECT_EQ(ReadBytes(hidden), good);
    // The link has to be a link still. A conversion through it that renamed a new file onto its
    // name would have turned it into a plain file.
    EXPECT_TRUE(noLinks || fs::is_symlink(folder.File("anlagen/verweis.dat")));

    // A scheduled re-run finds nothing to do: status 0, and the summary says why.
    const CliRun again = Run({"convert", "--recursive", folder.File("anlagen")});
    EXPECT_EQ(again.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << again.Err;
    EXPECT_EQ(again.Err, "");
    EXPECT_TRUE(again.Out.ends_with("Zusammenfassung: 0 umgesetzt, 4 schon umgesetzt, 0 "
                                    "abgelehnt oder fehlgeschlagen\n"))
        << again.Out;
    // Named directly, a converted file keeps its refusal.
    EXPECT_EQ(Run({"convert", a}).Code, vcl::ExitCode(vcl::ExitStatus::Refused));
}

// On a terminal a line shows how far a run over many files has come; it is cleared before
// every report and at the end.
TEST_F(LayoutCliTest, ManyFilesShowTheirProgressOnATerminal) {
    const auto good = zolt::MakeRandomSample0707(1, kCounts);
    std::filesystem::create_directories(folder.File("viele"));
    for (int i = 0; i < 12; ++i) {
        // Starting at 100 gives names of equal length, 100.dat to 111.dat, so their order as text
        // is also their order as numbers. With 0 to 11, "10" would come before "2".
        Put("viele/" + std::to_string(100 + i) + ".dat", good);
    }
    zolt::CliEnvironment terminal;
    terminal.ErrIsTerminal = true;
    const CliRun run = Run({"convert", folder.File("viele")}, nullptr, terminal);
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The carriage return goes back to the start of the line and the escape sequence ESC[K erases
    // it to the end, so a shorter name leaves nothing of a longer one before it. The counter
    // starts at 1.
    EXPECT_NE(run.Err.find("\r\033[K[1/12] " + folder.File("viele/100.dat")), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("[12/12] "), std::string::npos);
    // The last thing written is the erasing sequence with no text after it, so the prompt of the
    // shell finds an empty line.
    EXPECT_TRUE(run.Err.ends_with("\r\033[K")) << run.Err;
    // The environment is left at its default here, which is not a terminal. The files are already
    // converted, but this is a run over the same twelve files, so a progress line would show up as
    // a carriage return.
    EXPECT_EQ(Run({"convert", "-r", folder.File("viele")}).Err.find('\r'), std::string::npos)
        << "no progress where stderr is no terminal";
}

TEST_F(LayoutCliTest, DumpNonZeroLeavesOutEmptyRecordsAndKeepsTheirNumbers) {
    // This generator leaves some records of WeicheTab at zero and fills others. Both are needed:
    // without empty records nothing would be left out, and without filled ones the loop at the end
    // would compare nothing.
    auto sample = zolt::MakeSample0707(1, kCounts);
    const std::string path = Put("a.dat", sample);
    const CliRun all = Run({"dump", path, "--table", "WeicheTab"});
    // The options may stand on either side of the file name: --nonzero comes before it and --table
    // after it.
    const CliRun some = Run({"dump", "--nonzero", path, "--table", "WeicheTab"});
    ASSERT_EQ(some.Code, 0) << some.Err;
    // auto copies the table out of the parsed document, which is gone at the end of this line. A
    // reference would be left pointing into it.
    const auto every = nlohmann::ordered_json::parse(all.Out)["tables"]["WeicheTab"];
    const auto nonZero = nlohmann::ordered_json::parse(some.Out)["tables"]["WeicheTab"];
    EXPECT_EQ(every.size(), 256u);
    EXPECT_LT(nonZero.size(), every.size());
    EXPECT_GT(nonZero.size(), 0u);
    // The key is the record's number in the full table. If the remaining records were numbered
    // anew from 0, they would be compared with the wrong ones and differ.
    for (const auto& [number, record] : nonZero.items()) {
        EXPECT_EQ(record, every[number]) << number;
    }
}

// dump says why it cannot show a file, with the reasons convert gives.
TEST_F(LayoutCliTest, DumpSaysWhyItRefuses) {
    // The first file begins with 22, the length byte of a real header, but has only 5 bytes, so
    // the length has to be checked before the header text is read. The second is long enough and
    // fails on its text, since it matches neither version.
    const struct {
        std::string Name;
        std::vector<std::byte> Bytes;
        int Code;
        std::string Reason;
    } cases[] = {
        {"kurz.dat", std::vector<std::byte>(5, std::byte{22}), 1,
         "Falsche Dateiversion\n  Sie ist mit 5 Bytes kürzer als die Kennung einer "
         "Anlagendatei.\n"},
        {"brief.dat", std::vector<std::byte>(40, std::byte{'x'}), 1,
         "Falsche Dateiversion\n  dump liest Anlagendateien der Versionen 07.08.11 und 10.09.11; "
         "diese Datei beginnt mit keiner ihrer Kennungen.\n"},
    };
    for (const auto& c : cases) {
        const std::string path = Put(c.Name, c.Bytes);
        const CliRun run = Run({"dump", path});
        EXPECT_EQ(run.Code, c.Code);
        EXPECT_EQ(run.Err, path + ": " + c.Reason);
    }
    // A missing file gives 2 and not 1: dump could not look at it, so it cannot judge its
    // contents.
    const CliRun missing = Run({"dump", folder.File("fehlt.dat")});
    EXPECT_EQ(missing.Code, 2);
    EXPECT_EQ(missing.Err, folder.File("fehlt.dat") + ": Falsche Dateiversion\n  Lesen von " +
                               folder.File("fehlt.dat") + ": Datei oder Ordner nicht gefunden.\n");
}

} // namespace

namespace {

// diff answers with 0 only for the exact conversion and says so in its first line: by default
// the verdict, then what the conversion did by table and rule, then only what it did not do;
// --alle lists every value with the verdict last. Files of the wrong versions are refused.
TEST_F(LayoutCliTest, DiffSaysWhetherTheNewFileIsTheConversion) {
    const auto good = zolt::MakeRandomSample0707(1, kCounts);
    const std::string old = Put("a.old", good);
    auto converted = apptest::ConvertInMemory(good);
    const std::string neu = Put("a.dat", converted);
    // Flips the lowest bit of the last byte, the smallest change that is sure to alter the file.
    // a.dat has already been written from the same buffer, so it keeps the exact conversion and
    // only b.dat gets the change.
    converted[converted.size() - 1] ^= std::byte{1};
    const std::string changed = Put("b.dat", converted);
    // A proper file of the new version, but made from seed 2. It passes the version check and
    // differs from a.old almost throughout, unlike b.dat with its single bit.
    const std::string other =
        Put("c.dat", apptest::ConvertInMemory(zolt::MakeRandomSample0707(2, kCounts)));

    const CliRun exact = Run({"diff", old, neu});
    EXPECT_EQ(exact.Code, 0) << exact.Err;
    EXPECT_TRUE(exact.Out.starts_with(neu + " ist genau die Umsetzung von " + old + ".\n"))
        << exact.Out;
    EXPECT_NE(exact.Out.find("\nTab07: "), std::string::npos) << exact.Out;
    EXPECT_NE(exact.Out.find(": Felder neu, fester Wert -1\n"), std::string::npos) << exact.Out;
    // The heading for differences that the conversion does not explain must be left out when there
    // are none, not shown with an empty list.
    EXPECT_EQ(exact.Out.find("Nicht von der Umsetzung"), std::string::npos) << exact.Out;
    // The short form groups by table and rule, so its length does not grow with the number of
    // values; the form with --alle further down has to be longer.
    EXPECT_LE(std::count(exact.Out.begin(), exact.Out.end(), '\n'), 40) << "one screen";

    const CliRun all = Run({"diff", "--alle", old, neu});
    EXPECT_EQ(all.Code, 0) << all.Err;
    // In the long form the verdict stands at the end, so after a long listing it is still the part
    // in view.
    EXPECT_TRUE(all.Out.ends_with(neu + " ist genau die Umsetzung von " + old + ".\n"));
    EXPECT_NE(all.Out.find("(neues Feld, fester Wert -1)"), std::string::npos);
    EXPECT_GT(all.Out.size(), exact.Out.size());

    const CliRun differs = Run({"diff", old, changed});
    EXPECT_EQ(differs.Code, 1);
    EXPECT_TRUE(differs.Out.starts_with(changed + " ist nicht genau die Umsetzung von " + old))
        << differs.Out;
    // The changed bit lies in the last byte of the file, which belongs to Tab16, so the first
    // difference listed has to be in that table.
    EXPECT_NE(differs.Out.find("Abweichungen von der Umsetzung:\n  Tab16["), std::string::npos)
        << differs.Out;

    // Two files that do not belong together are told so at once, and briefly.
    const CliRun unrelated = Run({"diff", old, other});
    EXPECT_EQ(unrelated.Code, 1);
    // The wording differs from that for b.dat: "keine Umsetzung" for files that do not belong
    // together, "nicht genau die Umsetzung" for one that is close. The exit code is 1 in both
    // cases.
    EXPECT_TRUE(unrelated.Out.starts_with(other + " ist keine Umsetzung von " + old + ": "))
        << unrelated.Out;
    EXPECT_LE(std::count(unrelated.Out.begin(), unrelated.Out.end(), '\n'), 60);

    // The old file has to come first. With the two exchanged the run stops at the first name,
    // because that file has the new version, and the message says which version belongs there.
    const CliRun swapped = Run({"diff", neu, old});
    EXPECT_EQ(swapped.Code, 1);
    EXPECT_EQ(swapped.Err, neu + ": Falsche Dateiversion\n  diff erwartet hier eine Anlagendatei "
                                 "der Version 07.08.11.\n");
    // A single file is an incomplete call and gives 2, so a script can tell it from the 1 that
    // means the files differ.
    EXPECT_EQ(Run({"diff", old}).Code, 2);
}

} // namespace
