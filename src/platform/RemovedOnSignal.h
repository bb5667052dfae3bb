// Temporary files and folders that go away when the program is interrupted.
//
// A program stopped by Ctrl+C (SIGINT), by `kill` (SIGTERM), by a closed
// terminal (SIGHUP) or by any other signal whose default action ends it
// (SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM,
// SIGPROF, the real-time signals; SIGSEGV and SIGBUS too, but for the
// sanitizer build, whose own handler reports them) in the middle of
// writing leaves nothing behind: each temporary file it registers is
// removed first, then each folder, then the signal's default action is
// restored and the signal raised again, so that the shell sees the program
// ended by it (exit 130 or 143; a core where SIGQUIT's default makes one).
// A signal the program was started with ignored or handled (a background
// job of a script, nohup) is left as it is. SIGXFSZ is ignored where it is
// still the default, so that a file beyond `ulimit -f` fails its write
// ("File too large") instead of ending the program. Windows has no such
// signals: there this does nothing.
#pragma once

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <signal.h>
#include <sys/types.h>
#endif

namespace kkm {

class RemovedOnSignal {
public:
    enum class Kind { File, Folder };

    // Registers the path (a folder is emptied of its files and removed; a
    // folder within it stays). At most 16 paths are
    // registered at once; beyond that a path is not removed on a signal.
    RemovedOnSignal(const std::filesystem::path& path, Kind kind);
    // Registers the file `name` in the open folder `folder` (a descriptor
    // that stays open while this lives): removed there wherever the folder
    // has been moved meanwhile.
    RemovedOnSignal(int folder, const std::string& name);
    // Unregisters the path, without removing it.
    ~RemovedOnSignal();

    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

private:
    int slot_ = -1;
};

#ifndef _WIN32
// A child process that makes files in registered folders (the workbook's,
// WorkbookApart.h): on a signal it is sent the same signal and waited for
// before the paths are removed, so that it removes its own files first and
// is not left running. One child at a time.
class ChildEndedOnSignal {
public:
    explicit ChildEndedOnSignal(pid_t child);
    ~ChildEndedOnSignal();

    ChildEndedOnSignal(const ChildEndedOnSignal&) = delete;
    ChildEndedOnSignal& operator=(const ChildEndedOnSignal&) = delete;
};
#endif

// Holds the signals above (but SIGSEGV and SIGBUS, which a fault raises)
// back while it lives, so that a temporary file is created and registered,
// or renamed and unregistered, as one step: a signal that comes meanwhile
// is delivered when it ends.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();

    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t saved_{};  // the thread's signal mask before
#endif
};

}  // namespace kkm
