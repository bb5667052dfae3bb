// kkm-report -o FILE where writing goes wrong or the name is no plain file:
// a full disk, a file too large, a device, a FIFO, a link, a terminal, a
// folder the user may not write, a log opened for appending, a folder that
// cannot be synced, a signal in the middle of a workbook. Each row asserts
// what the user keeps: the old file's bytes (or the data where it went), no
// temporary file or folder left, the exit status and the message.
//
// The program is started with fork and exec, so that a row can set a limit,
// a signal's action or another user in the child before the program runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestText.h"

namespace {

namespace fs = std::filesystem;
using kkm::test::Date;
using kkm::test::Returns;
using kkm::test::Sales;

const std::string Sample = KKM_EXAMPLES_DIR "/sample-report.txt";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Ended {
    int Status = -1;  // the exit status, or 128 + the signal that ended it, as a shell shows it
    std::string Out;
    std::string Err;
};

// Reads a pipe to its end on a thread of its own.
class PipeReader {
public:
    explicit PipeReader(int descriptor)
        : thread_([this, descriptor] {
              char buffer[4096];
              ssize_t got = 0;
              while ((got = read(descriptor, buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<std::size_t>(got));
              close(descriptor);
          }) {}
    std::string Text() {
        thread_.join();
        return text_;
    }

private:
    std::string text_;
    std::thread thread_;
};

// Runs kkm-report with the arguments; `inChild` runs in the child before
// the program starts, `whileRunning` in the parent every few milliseconds
// with the child's pid until it gives true. Standard output is read from a
// pipe, or goes to `out` when given (opened for appending, as `>>` does).
Ended RunKkmReport(const fs::path& work, const std::vector<std::string>& arguments,
                   const std::function<void()>& inChild = {}, const std::function<bool(pid_t)>& whileRunning = {},
                   const std::optional<fs::path>& out = {}) {
    std::vector<std::string> words{KKM_REPORT_BIN};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipes";
        return {};
    }
    const std::string tmp = (work / "tmp").string();

    const pid_t pid = fork();
    if (pid == 0) {
        const int o = out ? open(out->c_str(), O_WRONLY | O_APPEND) : outPipe[1];
        if (o < 0) _exit(125);
        dup2(o, 1);
        dup2(errPipe[1], 2);
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        if (inChild) inChild();
        execv(argv[0], argv.data());
        _exit(126);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    PipeReader outText(outPipe[0]);
    PipeReader errText(errPipe[0]);
    Ended run;
    int status = 0;
    bool watching = static_cast<bool>(whileRunning);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "kkm-report did not finish within two minutes";
            break;
        }
        if (watching && whileRunning(pid)) watching = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(watching ? 1 : 10));
    }
    run.Out = outText.Text();
    run.Err = errText.Text();
    if (pid < 0) ADD_FAILURE() << "fork failed";
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

class OutputFaults : public testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/kkm-output-faults-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        work_ = folder;
        // Readable by the unprivileged user of the read-only row.
        fs::permissions(work_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        fs::create_directory(work_ / "tmp");
        fs::create_directory(Target());
    }
    void TearDown() override {
        if (mounted_) umount2(Target().c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::permissions(Target(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(work_, ignored);
    }

    // The folder the output goes to, and nothing else.
    fs::path Target() const { return work_ / "target"; }
    // The workbook the sample makes, as a file the user keeps.
    std::string GoodWorkbook() {
        const Ended run = RunKkmReport(work_, {"--view", "xlsx", Sample});
        EXPECT_EQ(run.Status, 0) << run.Err;
        return run.Out;
    }
    // The CSV the sample makes.
    std::string Csv() {
        const Ended run = RunKkmReport(work_, {"--view", "csv", Sample});
        EXPECT_EQ(run.Status, 0) << run.Err;
        return run.Out;
    }
    void ExpectNoTemporaryLeft(const std::vector<std::string>& targetNames) const {
        EXPECT_EQ(Names(Target()), targetNames);
        EXPECT_EQ(Names(work_ / "tmp"), std::vector<std::string>{}) << "the workbook's temporary folder is left";
    }

    fs::path work_;
    bool mounted_ = false;
};

// A full disk, a file too large for the process's limit: the old workbook
// stays as it was, the reason is the system's, and nothing is left beside.
TEST_F(OutputFaults, AWriteThatRunsOutOfRoomKeepsTheOldFile) {
    const std::string old = GoodWorkbook();
    ASSERT_FALSE(old.empty());

    struct Row {
        const char* what;
        fs::path book;
        std::string view;
        std::function<std::string()> prepare;  // gives why the row cannot run, or nothing
        std::function<void()> inChild;
        std::string reason;
    };
    const Row rows[] = {
        {"a full file system", Target() / "book.xlsx", "xlsx",
         [&]() -> std::string {
             // A small file system of the test's own, in a mount namespace
             // of its own, filled up once the old file is on it.
             if (unshare(CLONE_NEWNS) != 0) return "no mount namespace (not root?)";
             if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "mounts cannot be made private";
             if (mount("tmpfs", Target().c_str(), "tmpfs", 0, "size=64k") != 0) return "no tmpfs may be mounted";
             mounted_ = true;
             WriteFile(Target() / "book.xlsx", old);
             std::ofstream fill(Target() / "fill", std::ios::binary);
             const std::string block(4096, '\0');
             while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
             }
             return {};
         },
         {}, "No space left on device"},
        // The CSV's 119 bytes, beyond a limit of 64.
        {"a file larger than the process may write", Target() / "sums.csv", "csv",
         [&]() -> std::string {
             WriteFile(Target() / "sums.csv", old);
             return {};
         },
         [] {
             // SIGXFSZ left to its default, which would end the program:
             // the program ignores it, and the write fails instead.
             signal(SIGXFSZ, SIG_DFL);
             const rlimit limit{64, 64};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         "File too large"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string cannot = row.prepare();
        if (!cannot.empty()) {
            std::printf("[ SKIPPED  ] row \"%s\": %s\n", row.what, cannot.c_str());
            continue;
        }
        const Ended run = RunKkmReport(work_, {"--view", row.view, "-o", row.book.string(), Sample}, row.inChild);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kkm-report: Cannot write file \"" + row.book.string() + "\". " + row.reason + ".\n");
        EXPECT_TRUE(ReadFile(row.book) == old) << "the old file changed";
        std::vector<std::string> names = Names(Target());
        std::erase(names, "fill");
        EXPECT_EQ(names, std::vector<std::string>{row.book.filename().string()});
        fs::remove(row.book);
        EXPECT_EQ(Names(work_ / "tmp"), std::vector<std::string>{});
        if (mounted_) {
            umount2(Target().c_str(), MNT_DETACH);
            mounted_ = false;
        }
    }
}

// Names that are no regular file are written into and never replaced.
TEST_F(OutputFaults, ANameThatIsNoPlainFileIsWrittenIntoAsItIs) {
    const std::string csv = Csv();
    ASSERT_FALSE(csv.empty());

    // /dev/full: a device whose every write fails. Root gets its own node
    // in the test's folder, so that the system's is never at stake.
    fs::path full = "/dev/full";
    if (geteuid() == 0) {
        full = Target() / "full";
        ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    const Ended failed = RunKkmReport(work_, {"--view", "csv", "-o", full.string(), Sample});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Err, "kkm-report: Cannot write file \"" + full.string() + "\". No space left on device.\n");
    EXPECT_TRUE(fs::is_character_file(full));

    // A device node: /dev/null's twin takes the bytes and stays a node.
    if (geteuid() == 0) {
        const fs::path null = Target() / "null";
        ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        const Ended run = RunKkmReport(work_, {"--view", "csv", "-o", null.string(), Sample});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_TRUE(fs::is_character_file(null));
    } else {
        std::printf("[ SKIPPED  ] the device node row: mknod needs root\n");
    }

    // A FIFO with a reader: the reader gets the output, the FIFO stays.
    const fs::path fifo = Target() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string read;
    std::thread reader([&] { read = ReadFile(fifo); });
    const Ended piped = RunKkmReport(work_, {"--view", "csv", "-o", fifo.string(), Sample});
    reader.join();
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    EXPECT_EQ(read, csv);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // /dev/stdout and /dev/fd/1 of a run whose output a script appends to
    // its log: the log keeps its earlier lines.
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        const fs::path log = work_ / "run.log";
        WriteFile(log, "earlier lines\n");
        const Ended appended = RunKkmReport(work_, {"--view", "csv", "-o", name, Sample}, {}, {}, log);
        EXPECT_EQ(appended.Status, 0) << appended.Err;
        EXPECT_EQ(ReadFile(log), "earlier lines\n" + csv);
        EXPECT_TRUE(fs::is_regular_file(log) && !fs::is_symlink(log));
    }

    // A terminal takes text, never a workbook.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    const Ended refused = RunKkmReport(work_, {"--view", "xlsx", "-o", terminal, Sample});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Err,
              "kkm-report: The workbook is not written to a terminal: give -o FILE or redirect the output.\n");
    EXPECT_TRUE(fs::is_character_file(terminal));
    close(master);

    ExpectNoTemporaryLeft(geteuid() == 0 ? std::vector<std::string>{"fifo", "full", "null"}
                                         : std::vector<std::string>{"fifo"});
}

// Standard output: a write that fails says why; a reader that has gone
// ends the program by SIGPIPE, as it does any program of a pipeline.
TEST_F(OutputFaults, StandardOutputThatCannotTakeTheOutput) {
    const Ended full = RunKkmReport(work_, {"--view", "csv", Sample}, [] {
        const int device = open("/dev/full", O_WRONLY);
        if (device >= 0) dup2(device, 1);
    });
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "kkm-report: Cannot write the output: No space left on device.\n");

    const Ended closed = RunKkmReport(work_, {"--view", "csv", Sample}, [] {
        int ends[2];
        if (pipe(ends) != 0) _exit(125);
        close(ends[0]);
        dup2(ends[1], 1);
        signal(SIGPIPE, SIG_DFL);
    });
    EXPECT_EQ(closed.Status, 128 + SIGPIPE) << closed.Err;
}

// The output's name is taken byte for byte, as the sources' names are: a
// Windows-1251 name unpacked from an archive is kept.
TEST_F(OutputFaults, TheNameKeepsItsBytes) {
    const fs::path target = Target() / "\xE0\xE2\xE3\xF3\xF1\xF2.csv";  // "август" in Windows-1251
    const Ended run = RunKkmReport(work_, {"--view", "csv", "-o", target.string(), Sample});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(target), Csv());
    ExpectNoTemporaryLeft({target.filename().string()});
}

// A link stays a link: the file it points to is replaced, with its
// permission bits. A new name gets what the umask allows.
TEST_F(OutputFaults, ALinkStaysALinkAndTheFileKeepsItsPermissions) {
    const std::string csv = Csv();
    const fs::path file = Target() / "sums.csv";
    const fs::path link = Target() / "latest.csv";
    WriteFile(file, "old sums\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("sums.csv", link);

    const Ended run = RunKkmReport(work_, {"--view", "csv", "-o", link.string(), Sample});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "sums.csv");
    EXPECT_EQ(ReadFile(file), csv);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const fs::path fresh = Target() / "fresh.csv";
    const Ended created = RunKkmReport(work_, {"--view", "csv", "-o", fresh.string(), Sample}, [] { umask(027); });
    EXPECT_EQ(created.Status, 0) << created.Err;
    EXPECT_EQ(fs::status(fresh).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ExpectNoTemporaryLeft({"fresh.csv", "latest.csv", "sums.csv"});
}

// A folder the user may not write into: root writes anyway, so the program
// runs as an unprivileged user there.
TEST_F(OutputFaults, AFolderTheUserMayNotWriteKeepsItsFile) {
    if (geteuid() != 0) GTEST_SKIP() << "another user can be taken only by root";
    const fs::path source = work_ / "sample.txt";
    fs::copy_file(Sample, source);
    fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path kept = Target() / "sums.csv";
    WriteFile(kept, "old sums\n");
    fs::permissions(kept, fs::perms::all);
    fs::permissions(Target(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(work_ / "tmp", fs::perms::all);
    const Ended run = RunKkmReport(work_, {"--view", "csv", "-o", kept.string(), source.string()}, [] {
        const gid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
            setresuid(nobody, nobody, nobody) != 0) {
            _exit(124);
        }
    });
    if (run.Status == 126) GTEST_SKIP() << "an unprivileged user cannot run the program from its build folder";
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Err, "kkm-report: Cannot write file \"" + kept.string() + "\". Permission denied.\n");
    EXPECT_EQ(ReadFile(kept), "old sums\n");
    ExpectNoTemporaryLeft({"sums.csv"});
}

// The file is in place, but the folder's entry cannot be made to last: the
// run says so, and the new file stays.
TEST_F(OutputFaults, AFolderThatCannotBeSyncedIsReported) {
    const fs::path target = Target() / "sums.csv";
    WriteFile(target, "old sums\n");
    const Ended run = RunKkmReport(work_, {"--view", "csv", "-o", target.string(), Sample}, [] {
        setenv("LD_PRELOAD", KKM_FAILING_SYNC_LIB, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    });
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "kkm-report: Cannot sync the folder of file \"" + target.string() + "\". Input/output error.\n");
    EXPECT_EQ(ReadFile(target), Csv());
    ExpectNoTemporaryLeft({"sums.csv"});
}

// Stopped while a large workbook is made, by any signal that ends a
// program: the temporary folders of the workbook go, its child is sent the
// signal and waited for, the old file stays, and the program ends by the
// signal. The moment is the same every time: the workbook written into its
// temporary folder and held there (HeldWorkbook.cpp) until the signal.
TEST_F(OutputFaults, ASignalInTheMiddleOfAWorkbookLeavesNothingBehind) {
    // A month met again after another is a row of its own: many rows. (The
    // workbook is held until the signal: its size gives no moment.)
    std::string source;
    for (int record = 0; record < 20000; ++record) {
        source += Sales("1.00") + "\n" + Returns("0.10") + "\n" + Date(record % 2 == 0 ? "15.01.2008" : "15.02.2008") + "\n";
    }
    const fs::path sourceFile = work_ / "many-months.txt";
    WriteFile(sourceFile, source);
    const fs::path book = Target() / "book.xlsx";
    const std::string old = "the workbook she keeps";
    WriteFile(book, old);
    const fs::path held = work_ / "held";
    const fs::path goOn = work_ / "go-on";
    const fs::path outlived = work_ / "held.outlived";
    const auto holdWorkbook = [&] {
        setenv("LD_PRELOAD", KKM_HELD_WORKBOOK_LIB, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        setenv("KKM_WORKBOOK_HELD", held.c_str(), 1);
        setenv("KKM_WORKBOOK_GO_ON", goOn.c_str(), 1);
    };
    // Whether the workbook's file is in a temporary folder under TMPDIR.
    const auto workbookInTmp = [&] {
        std::error_code gone;
        for (fs::recursive_directory_iterator file(work_ / "tmp", gone), end; !gone && file != end;
             file.increment(gone)) {
            if (file->path().filename() == "workbook.xlsx") return true;
        }
        return false;
    };
    // The process that holds the workbook, once it holds it; 0 before.
    const auto holder = [&]() -> pid_t {
        if (!fs::exists(held)) return 0;
        return static_cast<pid_t>(std::stol(ReadFile(held)));
    };

    std::vector<int> signals{SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                             SIGXCPU, SIGVTALRM, SIGPROF, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer build leaves a fault to the sanitizer's own report.
    signals.insert(signals.end(), {SIGSEGV, SIGBUS});
#endif
    for (const int sent : signals) {
        SCOPED_TRACE(sent);
        fs::remove(held);
        fs::remove(outlived);
        pid_t child = 0;
        bool inTmp = false;
        const Ended run = RunKkmReport(work_, {"--view", "xlsx", "-o", book.string(), sourceFile.string()},
                                     [&] {
                                         holdWorkbook();
                                         // SIGQUIT, SIGSEGV and SIGBUS dump no core into the test's folder.
                                         const rlimit none{0, 0};
                                         setrlimit(RLIMIT_CORE, &none);
                                     },
                                     [&](pid_t pid) {
                                         child = holder();
                                         if (child == 0) return false;
                                         inTmp = workbookInTmp();
                                         kill(pid, sent);
                                         return true;
                                     });
        ASSERT_NE(child, 0) << "the run ended before its workbook was written: " << run.Err;
        EXPECT_TRUE(inTmp) << "the signal came while the workbook was in its temporary folder";
        EXPECT_EQ(run.Status, 128 + sent);
        // The child, held until it is told to go on, ended before the
        // program did.
        EXPECT_FALSE(fs::exists(outlived)) << "the workbook's child outlived the program";
        EXPECT_TRUE(kill(child, 0) != 0 && errno == ESRCH) << "the workbook's child is left running";
        EXPECT_EQ(ReadFile(book), old);
        ExpectNoTemporaryLeft({"book.xlsx"});
    }

    // A signal the program was started with ignored stays ignored: the run
    // goes on to its end once the workbook is let go.
    fs::remove(held);
    bool signalled = false;
    const Ended run = RunKkmReport(
        work_, {"--view", "xlsx", "-o", book.string(), sourceFile.string()},
        [&] {
            holdWorkbook();
            signal(SIGUSR1, SIG_IGN);
        },
        [&](pid_t pid) {
            if (holder() == 0) return false;
            kill(pid, SIGUSR1);
            signalled = true;
            WriteFile(goOn, "");
            return true;
        });
    fs::remove(goOn);
    fs::remove(held);
    ASSERT_TRUE(signalled) << "the run ended before its workbook was written: " << run.Err;
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(book).substr(0, 2), "PK");
    ExpectNoTemporaryLeft({"book.xlsx"});
}


// Takes an unprivileged user in the child, before the program starts.
void AsNobody() {
    const gid_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0) {
        _exit(124);
    }
}

// An access ACL as the system stores it (system.posix_acl_access): the
// owner rw, user 65534 rw, the owning group r, the mask rw, others none.
std::string AccessAcl() {
    std::string acl;
    const auto add = [&acl](std::uint16_t tag, std::uint16_t permission, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2).append(reinterpret_cast<const char*>(&permission), 2);
        acl.append(reinterpret_cast<const char*>(&id), 4);
    };
    const std::uint32_t version = 2;
    acl.append(reinterpret_cast<const char*>(&version), 4);
    add(0x01, 6, 0xFFFFFFFF);  // the owner
    add(0x02, 6, 65534);       // a named user
    add(0x04, 4, 0xFFFFFFFF);  // the owning group
    add(0x10, 6, 0xFFFFFFFF);  // the mask
    add(0x20, 0, 0xFFFFFFFF);  // others
    return acl;
}

std::string Attribute(const fs::path& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) return "(none)";
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// The cases where a user's file was lost on writing, each as the user
// meets it: what the program says, its status, the bytes the user keeps
// (or the data where it went), and no temporary left in the target's folder
// or under TMPDIR.
TEST_F(OutputFaults, NeverReplacesASourceAProtectedFileOrOneBehindAPlantedLink) {
    const std::string csv = Csv();
    ASSERT_FALSE(csv.empty());
    const std::string report = ReadFile(Sample);
    const fs::path source = Target() / "same.txt";
    const fs::path sums = Target() / "sums.csv";
    const std::string old = "the sums she keeps\n";
    const bool root = geteuid() == 0;
    const auto asNobody = [root]() -> std::string { return root ? "" : "another user can be taken only by root"; };
    const auto says = [](const fs::path& path, const std::string& reason) {
        return "kkm-report: Cannot write file \"" + path.string() + "\". " + reason + ".\n";
    };
    const auto keeps = [](const fs::path& path, const std::string& bytes) {
        return [path, bytes] { EXPECT_TRUE(ReadFile(path) == bytes) << path << " changed"; };
    };

    struct Row {
        const char* what;
        std::function<std::string()> prepare;  // gives why the row cannot run, or nothing
        std::vector<std::string> arguments;
        std::function<void()> inChild;
        int status;
        std::string err;
        std::function<void()> check;     // the bytes the user keeps
        std::vector<std::string> names;  // the target folder's names after the run
    };
    const Row rows[] = {
        {"-o naming the source",
         [&] {
             WriteFile(source, report);
             return std::string();
         },
         {"--view", "csv", "-o", source.string(), source.string()},
         {},
         2,
         "kkm-report: -o \"" + source.string() + "\" names one of the sources, \"" + source.string() +
             "\": a source is never replaced by the output.\n",
         keeps(source, report),
         {"same.txt"}},
        {"-o naming a link to the source",
         [&] {
             WriteFile(source, report);
             fs::create_symlink("same.txt", Target() / "latest.txt");
             return std::string();
         },
         {"--view", "full", "-o", (Target() / "latest.txt").string(), Sample, source.string()},
         {},
         2,
         "kkm-report: -o \"" + (Target() / "latest.txt").string() + "\" names one of the sources, \"" +
             source.string() + "\": a source is never replaced by the output.\n",
         keeps(source, report),
         {"latest.txt", "same.txt"}},
        {"-o naming the file standard input reads",
         [&] {
             WriteFile(source, report);
             return std::string();
         },
         {"--totals", "-o", source.string(), "-"},
         [&] {
             const int in = open(source.c_str(), O_RDONLY);
             if (in < 0 || dup2(in, 0) != 0) _exit(125);
         },
         2,
         "kkm-report: -o \"" + source.string() +
             "\" names one of the sources, \"(standard input)\": a source is never replaced by the output.\n",
         keeps(source, report),
         {"same.txt"}},
        {"a file of mode 0444, the user's own",
         [&] {
             if (!asNobody().empty()) return asNobody();
             WriteFile(sums, old);
             chmod(sums.c_str(), 0444);
             chown(sums.c_str(), 65534, 65534);
             chmod(Target().c_str(), 0777);
             return std::string();
         },
         {"--view", "csv", "-o", sums.string(), Sample},
         AsNobody,
         1,
         says(sums, "Permission denied"),
         keeps(sums, old),
         {"sums.csv"}},
        {"another user's 0644 file in a folder the user may write",
         [&] {
             if (!asNobody().empty()) return asNobody();
             WriteFile(sums, old);
             chmod(sums.c_str(), 0644);
             chmod(Target().c_str(), 0777);
             return std::string();
         },
         {"--view", "csv", "-o", sums.string(), Sample},
         AsNobody,
         1,
         says(sums, "Permission denied"),
         [&] {
             EXPECT_EQ(ReadFile(sums), old);
             struct stat status {};
             EXPECT_EQ(stat(sums.c_str(), &status), 0);
             EXPECT_EQ(status.st_uid, 0u) << "the owner changed";
         },
         {"sums.csv"}},
        {"a link loop: the system's own refusal",
         [&] {
             fs::create_symlink("b.csv", Target() / "a.csv");
             fs::create_symlink("a.csv", Target() / "b.csv");
             return std::string();
         },
         {"--view", "csv", "-o", (Target() / "a.csv").string(), Sample},
         {},
         1,
         says(Target() / "a.csv", "Too many levels of symbolic links"),
         [&] { EXPECT_EQ(fs::read_symlink(Target() / "a.csv"), "b.csv"); },
         {"a.csv", "b.csv"}},
        {"a link through a folder the user may not search",
         [&] {
             if (!asNobody().empty()) return asNobody();
             fs::create_directory(Target() / "closed");
             WriteFile(Target() / "closed" / "sums.csv", old);
             chmod((Target() / "closed").c_str(), 0700);
             fs::create_symlink("closed/sums.csv", Target() / "link.csv");
             chmod(Target().c_str(), 0777);
             return std::string();
         },
         {"--view", "csv", "-o", (Target() / "link.csv").string(), Sample},
         AsNobody,
         1,
         says(Target() / "link.csv", "Permission denied"),
         keeps(Target() / "closed" / "sums.csv", old),
         {"closed", "link.csv"}},
        {"root and a link another user planted in a shared folder (fs.protected_symlinks)",
         [&] {
             if (!root) return std::string("the planted link is followed by root only");
             if (ReadFile("/proc/sys/fs/protected_symlinks") != "1\n") {
                 return std::string("/proc/sys/fs/protected_symlinks does not read 1");
             }
             WriteFile(Target() / "root.csv", old);
             chmod(Target().c_str(), 01777);
             fs::create_symlink("root.csv", Target() / "x.csv");
             lchown((Target() / "x.csv").c_str(), 65534, 65534);
             return std::string();
         },
         {"--view", "csv", "-o", (Target() / "x.csv").string(), Sample},
         {},
         1,
         says(Target() / "x.csv", "Permission denied"),
         keeps(Target() / "root.csv", old),
         {"root.csv", "x.csv"}},
        {"a link to no file",
         [&] {
             fs::create_symlink("/nonexistent/planted.csv", Target() / "x.csv");
             return std::string();
         },
         {"--view", "csv", "-o", (Target() / "x.csv").string(), Sample},
         {},
         1,
         says(Target() / "x.csv", "No such file or directory"),
         [&] { EXPECT_EQ(fs::read_symlink(Target() / "x.csv"), "/nonexistent/planted.csv"); },
         {"x.csv"}},
        {"a file with an ACL and extended attributes",
         [&] {
             WriteFile(sums, old);
             chmod(sums.c_str(), 0640);
             if (setxattr(sums.c_str(), "user.origin", "register 2", 10, 0) != 0) {
                 return std::string("the file system takes no user attributes");
             }
             const std::string acl = AccessAcl();
             if (setxattr(sums.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
                 return std::string("the file system takes no ACL");
             }
             return std::string();
         },
         {"--view", "csv", "-o", sums.string(), Sample},
         {},
         0,
         "",
         [&] {
             EXPECT_EQ(ReadFile(sums), csv);
             EXPECT_EQ(Attribute(sums, "user.origin"), "register 2");
             EXPECT_TRUE(Attribute(sums, "system.posix_acl_access") == AccessAcl());
             // The group bits are the ACL's mask, as they were: nothing widened.
             struct stat status {};
             EXPECT_EQ(stat(sums.c_str(), &status), 0);
             EXPECT_EQ(status.st_mode & 07777, 0660u);
         },
         {"sums.csv"}},
        {"a user's file with an attribute only root may set",
         [&] {
             if (!asNobody().empty()) return asNobody();
             WriteFile(sums, old);
             chown(sums.c_str(), 65534, 65534);
             chmod(Target().c_str(), 0777);
             if (setxattr(sums.c_str(), "user.origin", "register 2", 10, 0) != 0 ||
                 setxattr(sums.c_str(), "security.kkm-test", "label", 5, 0) != 0) {
                 return std::string("the file system takes no user or security attributes");
             }
             return std::string();
         },
         {"--view", "csv", "-o", sums.string(), Sample},
         AsNobody,
         0,
         "",
         [&] {
             EXPECT_EQ(ReadFile(sums), csv);
             EXPECT_EQ(Attribute(sums, "user.origin"), "register 2");
             EXPECT_EQ(Attribute(sums, "security.kkm-test"), "(none)");
         },
         {"sums.csv"}},
        {"a system without /proc (a chroot that has not mounted it)",
         [&] {
             if (!root) return std::string("a mount namespace needs root");
#ifdef __SANITIZE_ADDRESS__
             return std::string("the sanitizer's runtime reads its stack's bounds from /proc");
#endif
             WriteFile(sums, old);
             return std::string();
         },
         {"--view", "csv", "-o", sums.string(), Sample},
         [] {
             if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) {
                 _exit(124);
             }
         },
         0,
         "",
         [&] { EXPECT_EQ(ReadFile(sums), csv); },
         {"sums.csv"}},
        {"TMPDIR naming a folder that does not exist",
         [&] {
             WriteFile(sums, old);
             return std::string();
         },
         {"--view", "xlsx", "-o", sums.string(), Sample},
         [&] { setenv("TMPDIR", (work_ / "absent").c_str(), 1); },
         1,
         "kkm-report: Cannot make a temporary folder for the workbook in \"" + (work_ / "absent").string() +
             "\": No such file or directory.\n",
         [&] {
             EXPECT_EQ(ReadFile(sums), old);
             EXPECT_FALSE(fs::exists(work_ / "absent"));
         },
         {"sums.csv"}},
        {"an empty TMPDIR: the system's temporary folder",
         [&] { return std::string(); },
         {"--view", "xlsx", "-o", sums.string(), Sample},
         [&] { setenv("TMPDIR", "", 1); },
         0,
         "",
         [&] { EXPECT_EQ(ReadFile(sums).substr(0, 2), "PK"); },
         {"sums.csv"}},
        {"the target's folder moved away while the copy is written",
         [&] {
             WriteFile(sums, old);
             return std::string();
         },
         {"--view", "csv", "-o", sums.string(), Sample},
         [&] {
             setenv("LD_PRELOAD", KKM_FAILING_MOVE_LIB, 1);
             setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
             setenv("KKM_MOVED_FOLDER", Target().c_str(), 1);
         },
         1,
         says(sums, "No such file or directory"),
         [&] {
             const fs::path moved = Target().string() + ".moved";
             EXPECT_EQ(Names(moved), std::vector<std::string>{"sums.csv"}) << "the copy is left where the folder went";
             EXPECT_EQ(ReadFile(moved / "sums.csv"), old);
             fs::rename(moved, Target());
         },
         {"sums.csv"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::error_code ignored;
        chmod(Target().c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(Target())) {
            chmod(entry.path().c_str(), 0700);
            fs::remove_all(entry.path(), ignored);
        }
        const std::string cannot = row.prepare();
        if (!cannot.empty()) {
            std::printf("[ SKIPPED  ] row \"%s\": %s\n", row.what, cannot.c_str());
            continue;
        }
        fs::permissions(work_ / "tmp", fs::perms::all);
        std::vector<std::string> arguments = row.arguments;
        // The unprivileged user reads a copy of the sample it may open.
        const fs::path sample = work_ / "sample.txt";
        if (!fs::exists(sample)) {
            fs::copy_file(Sample, sample);
            fs::permissions(sample, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        std::replace(arguments.begin(), arguments.end(), Sample, sample.string());
        const Ended run = RunKkmReport(work_, arguments, row.inChild);
        if (run.Status == 126) {
            std::printf("[ SKIPPED  ] row \"%s\": the program cannot be run from its build folder\n", row.what);
            continue;
        }
        EXPECT_EQ(run.Status, row.status) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, row.err);
        row.check();
        ExpectNoTemporaryLeft(row.names);
    }
}

}  // namespace

namespace {

// What a limit of the address space, set in the child before the program
// starts, leaves it: `kib` KiB.
std::function<void()> AddressSpaceOf(rlim_t kib) {
    return [kib] {
        const rlimit limit{kib * 1024, kib * 1024};
        setrlimit(RLIMIT_AS, &limit);
    };
}

}  // namespace

// Memory run out, and lines no memory should be spent on: the run stops
// with a message in words that names the file and the line (or the
// workbook's records), the old output file stays as it was, and nothing is
// left beside it or in the temporary folder. A workbook the library cannot
// make in the memory left is made in a child process whose end the program
// survives.
TEST_F(OutputFaults, MemoryRunOutAndLinesTooLongToHold) {
    // Two hundred thousand records, a month each time round the year.
    std::string records;
    for (int record = 0; record < 200000; ++record) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d.%02d.2008", 1 + record % 28, 1 + (record / 28) % 12);
        records += Sales("1.00") + "\n" + Returns("0.10") + "\n" + Date(date) + "\n";
    }
    const fs::path manyRecords = work_ / "records.txt";
    WriteFile(manyRecords, records);
    // A million lines the check finds something in, after one record.
    std::string odd = Sales("1.00") + "\n" + Returns("0.10") + "\n" + Date("01.01.2008") + "\n";
    const std::string shifted = "  " + Sales("1.00") + "\n";
    odd.reserve(odd.size() + shifted.size() * 1000000);
    for (int line = 0; line < 1000000; ++line) odd += shifted;
    const fs::path manyFindings = work_ / "findings.txt";
    WriteFile(manyFindings, odd);
    // Files of zeros without a line end, which take no room on the disk.
    const fs::path zeros200M = work_ / "zeros-200M.txt";
    const fs::path zeros5G = work_ / "zeros-5G.txt";
    WriteFile(zeros200M, "");
    WriteFile(zeros5G, "");
    fs::resize_file(zeros200M, std::uintmax_t{200} << 20);
    fs::resize_file(zeros5G, std::uintmax_t{5} << 30);

    const std::string old = "the file she keeps";
    struct Row {
        const char* what;
        bool limited;  // runs under a limit of the address space
        std::vector<std::string> arguments;  // "BOOK" stands for the output file
        std::function<void()> inChild;
        int status;
        std::string err;          // the whole message; "LINE" stands for a line number
    };
    const std::string tooLong = ":1: The line is longer than 256 MiB.\n";
    const Row rows[] = {
        {"a workbook beyond the memory left", true, {"--view", "xlsx", "-o", "BOOK", manyRecords.string()},
         AddressSpaceOf(200000), 1, "kkm-report: not enough memory to make the workbook (200000 records)\n"},
        {"check's findings beyond the memory left", true, {"check", manyFindings.string()}, AddressSpaceOf(150000), 2,
         "kkm-report: " + manyFindings.string() + ":LINE: Not enough memory.\n"},
        {"a line beyond the memory left", true, {"--view", "csv", "-o", "BOOK", zeros200M.string()},
         AddressSpaceOf(131072), 1, "kkm-report: " + zeros200M.string() + ":1: Not enough memory.\n"},
        {"a 5 GB file without a line end", false, {"--view", "csv", "-o", "BOOK", zeros5G.string()}, {}, 1,
         "kkm-report: " + zeros5G.string() + tooLong},
        {"check of a 5 GB file without a line end", false, {"check", zeros5G.string()}, {}, 2,
         "kkm-report: " + zeros5G.string() + tooLong},
        {"/dev/zero", false, {"--totals", "-o", "BOOK", "/dev/zero"}, {}, 1, "kkm-report: /dev/zero" + tooLong},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
#if defined(__SANITIZE_ADDRESS__)
        if (row.limited) {
            // AddressSanitizer reserves terabytes of address space for its
            // shadow memory when the program starts: under a limit of the
            // address space it cannot start at all.
            std::printf("[ SKIPPED  ] row \"%s\": AddressSanitizer cannot start under an address-space limit\n",
                        row.what);
            continue;
        }
#endif
        const fs::path book = Target() / "book";
        WriteFile(book, old);
        std::vector<std::string> arguments = row.arguments;
        for (std::string& argument : arguments) {
            if (argument == "BOOK") argument = book.string();
        }
        const Ended run = RunKkmReport(work_, arguments, row.inChild);
        EXPECT_EQ(run.Status, row.status) << run.Err;
        EXPECT_EQ(run.Out, "");
        std::string err = run.Err;
        if (const std::size_t line = row.err.find(":LINE:"); line != std::string::npos) {
            // The line where memory ran out depends on the allocator: a
            // number past the record, within the file.
            const std::size_t digits = err.find_first_not_of("0123456789", line + 1);
            ASSERT_NE(digits, std::string::npos) << err;
            const unsigned long number = std::strtoul(err.c_str() + line + 1, nullptr, 10);
            EXPECT_GT(number, 3u) << err;
            EXPECT_LE(number, 1000003u) << err;
            err.replace(line + 1, digits - line - 1, "LINE");
        }
        EXPECT_EQ(err, row.err);
        EXPECT_TRUE(ReadFile(book) == old) << "the old file changed";
        ExpectNoTemporaryLeft({"book"});
    }
}
