#include "RemovedOnSignal.h"

#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace kkm {
namespace {

constexpr int Slots = 16;

// The sanitizer build leaves a fault to the sanitizer, which reports it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool CatchFaults = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool CatchFaults = false;
#else
constexpr bool CatchFaults = true;
#endif
#else
constexpr bool CatchFaults = true;
#endif

// The signals that end the program by default and may come at any moment:
// they are held back while a temporary is registered or renamed.
sigset_t AsynchronousSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGXCPU,
                             SIGVTALRM, SIGPROF}) {
        sigaddset(&signals, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&signals, signal);
    return signals;
}

const sigset_t& HeldSignals() {
    static const sigset_t signals = AsynchronousSignals();
    return signals;
}

// The registered paths, as the handler reads them: a path is published
// (release) once its copy is whole, and taken back before it is freed. The
// handler only reads them and calls unlink, unlinkat and rmdir, all safe
// there. A file named within an open folder has that folder's descriptor.
struct Registered {
    std::atomic<const char*> path{nullptr};
    std::atomic<bool> folder{false};
    std::atomic<int> within{-1};
};
std::array<Registered, Slots> registered;
std::mutex registering;  // guards the choice of a free slot
std::atomic<pid_t> registeredChild{0};  // ended before the paths are removed

// Empties a folder of its files (not of folders) and removes it, with
// calls that are safe in a signal handler: the workbook library may have a
// temporary file of its own in the folder for a moment.
void RemoveFolder(const char* path) {
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        alignas(8) char entries[4096];
        long size = 0;
        while ((size = ::syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
            for (long at = 0; at < size;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
                const char* name = entry->d_name;
                const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
                if (!dots) ::unlinkat(folder, name, 0);
                at += entry->d_reclen;
            }
        }
        ::close(folder);
    }
    ::rmdir(path);
}

void RemoveRegisteredAndRaise(int signal) {
    // A child making files in the paths ends first, by the same signal,
    // removing its own; kill and waitpid are safe here.
    if (const pid_t child = registeredChild.load(std::memory_order_acquire); child > 0) {
        ::kill(child, signal);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    // The files first, then the folders they may stand in.
    for (const bool folders : {false, true}) {
        for (Registered& entry : registered) {
            const char* path = entry.path.load(std::memory_order_acquire);
            if (path == nullptr || entry.folder.load(std::memory_order_relaxed) != folders) continue;
            if (folders) {
                RemoveFolder(path);
            } else if (const int within = entry.within.load(std::memory_order_relaxed); within >= 0) {
                ::unlinkat(within, path, 0);
            } else {
                ::unlink(path);
            }
        }
    }
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(signal, &defaults, nullptr);
    // The signal is held while its handler runs: raised again, it comes as
    // soon as the handler returns, now with its default action.
    raise(signal);
}

// Installs the handler once, for each signal whose action is still the
// default one.
void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<int> caught;
        for (int signal = 1; signal < NSIG; ++signal) {
            if (sigismember(&HeldSignals(), signal) == 1) caught.push_back(signal);
        }
        if (CatchFaults) caught.insert(caught.end(), {SIGSEGV, SIGBUS});
        for (const int signal : caught) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
                current.sa_handler != SIG_DFL) {
                continue;
            }
            struct sigaction handler {};
            handler.sa_handler = RemoveRegisteredAndRaise;
            handler.sa_mask = HeldSignals();
            sigaction(signal, &handler, nullptr);
        }
        // A file larger than `ulimit -f` allows: the write fails with
        // EFBIG and is reported as any other failed write.
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
            current.sa_handler == SIG_DFL) {
            signal(SIGXFSZ, SIG_IGN);
        }
    });
}

// Takes a free slot for the path; none when all are taken.
int Register(const char* path, bool folder, int within) {
    InstallHandler();
    const std::lock_guard<std::mutex> lock(registering);
    for (int i = 0; i < Slots; ++i) {
        Registered& entry = registered[static_cast<std::size_t>(i)];
        if (entry.path.load(std::memory_order_relaxed) != nullptr) continue;
        entry.folder.store(folder, std::memory_order_relaxed);
        entry.within.store(within, std::memory_order_relaxed);
        entry.path.store(strdup(path), std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path, Kind kind)
    : slot_(Register(path.c_str(), kind == Kind::Folder, -1)) {}

RemovedOnSignal::RemovedOnSignal(int folder, const std::string& name) : slot_(Register(name.c_str(), false, folder)) {}

RemovedOnSignal::~RemovedOnSignal() {
    if (slot_ < 0) return;
    const std::lock_guard<std::mutex> lock(registering);
    const char* path = registered[static_cast<std::size_t>(slot_)].path.exchange(nullptr, std::memory_order_acq_rel);
    std::free(const_cast<char*>(path));
}

ChildEndedOnSignal::ChildEndedOnSignal(pid_t child) {
    InstallHandler();
    registeredChild.store(child, std::memory_order_release);
}

ChildEndedOnSignal::~ChildEndedOnSignal() { registeredChild.store(0, std::memory_order_release); }

SignalsHeld::SignalsHeld() { pthread_sigmask(SIG_BLOCK, &HeldSignals(), &saved_); }

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace kkm

#else

namespace kkm {

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path&, Kind) {}
RemovedOnSignal::RemovedOnSignal(int, const std::string&) {}
RemovedOnSignal::~RemovedOnSignal() = default;
SignalsHeld::SignalsHeld() = default;
SignalsHeld::~SignalsHeld() = default;

}  // namespace kkm

#endif
