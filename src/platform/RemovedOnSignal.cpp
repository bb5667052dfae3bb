#include "RemovedOnSignal.h"

#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kkm {
namespace {

constexpr int Slots = 16;
constexpr std::array<int, 3> CaughtSignals{SIGINT, SIGTERM, SIGHUP};

// The registered paths, as the handler reads them: a path is published
// (release) once its copy is whole, and taken back before it is freed. The
// handler only reads them and calls unlink and rmdir, both safe there.
struct Registered {
    std::atomic<const char*> path{nullptr};
    std::atomic<bool> folder{false};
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
        for (const int signal : CaughtSignals) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction handler {};
            handler.sa_handler = RemoveRegisteredAndRaise;
            sigemptyset(&handler.sa_mask);
            for (const int other : CaughtSignals) sigaddset(&handler.sa_mask, other);
            sigaction(signal, &handler, nullptr);
        }
    });
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path, Kind kind) {
    InstallHandler();
    const std::lock_guard<std::mutex> lock(registering);
    for (int i = 0; i < Slots; ++i) {
        Registered& entry = registered[static_cast<std::size_t>(i)];
        if (entry.path.load(std::memory_order_relaxed) != nullptr) continue;
        entry.folder.store(kind == Kind::Folder, std::memory_order_relaxed);
        entry.path.store(strdup(path.c_str()), std::memory_order_release);
        slot_ = i;
        return;
    }
}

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

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : CaughtSignals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace kkm

#else

namespace kkm {

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path&, Kind) {}
RemovedOnSignal::~RemovedOnSignal() = default;
SignalsHeld::SignalsHeld() = default;
SignalsHeld::~SignalsHeld() = default;

}  // namespace kkm

#endif
