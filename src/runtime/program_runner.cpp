// Running and chaining to host programs; see program_runner.h.
#include "runtime/program_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "binding/binder.h"
#include "binding/error_codes.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

extern char** environ;

namespace rt {

namespace {

int errorFromErrno(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG: return bind::err::NoSuchFile;
        case ENOMEM:
        case EAGAIN: return bind::err::InsufficientMemory;
        default: return bind::err::AccessDenied;   // EACCES, EPERM, ENOEXEC ...
    }
}

// The frontend gives the terminal away for the run and takes it back on
// every way out.
class Suspended {
public:
    explicit Suspended(vpc::Frontend& f) : f_(f) { f_.suspend(); }
    ~Suspended() { f_.resume(); }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

private:
    vpc::Frontend& f_;
};

// While the program runs, the keyboard's interrupt and quit signals are
// meant for it: this process ignores them (as a shell does for its
// foreground job) and the program starts with the default actions.
class SignalsForChild {
public:
    SignalsForChild() {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &savedInt_);
        sigaction(SIGQUIT, &ignore, &savedQuit_);
    }
    ~SignalsForChild() {
        sigaction(SIGINT, &savedInt_, nullptr);
        sigaction(SIGQUIT, &savedQuit_, nullptr);
    }
    SignalsForChild(const SignalsForChild&) = delete;
    SignalsForChild& operator=(const SignalsForChild&) = delete;

private:
    struct sigaction savedInt_{};
    struct sigaction savedQuit_{};
};

// Starts argv and waits for it: the exit status, or the runtime's error.
ProgramOutcome spawnAndWait(const std::vector<std::string>& argv) {
    ProgramOutcome result;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        result.error = errorFromErrno(rc);
        return result;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            // The program ran but its end was lost (someone else reaped it).
            return result;
        }
    }
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.exitStatus = 128 + WTERMSIG(status);
    }
    return result;
}

// Runs argv as runProgram says, leaving the outcome's error code nowhere.
ProgramOutcome run(vpc::Machine& machine, const std::vector<std::string>& argv, RunOptions options) {
    ProgramOutcome result;
    if (argv.empty() || argv[0].empty()) {
        result.error = bind::err::NoSuchFile;
        return result;
    }
    // An argument with a NUL would reach the program cut short.
    for (const std::string& a : argv) {
        if (a.find('\0') != std::string::npos) {
            result.error = bind::err::PathNotFound;
            return result;
        }
    }

    const uint32_t interApp = vpc::memory_map::bda(vpc::bda::kInterApp);
    std::array<uint8_t, vpc::bda::kInterAppSize> saved{};
    if (options.keepInterApp) {
        machine.memory().read(interApp, saved.data(), saved.size());
        machine.memory().fill(interApp, 0, saved.size());
    }
    {
        Suspended suspended(machine.frontend());
        SignalsForChild signals;
        result = spawnAndWait(argv);
    }
    if (options.keepInterApp) machine.memory().write(interApp, saved.data(), saved.size());
    return result;
}

}  // namespace

ProgramOutcome runProgram(vpc::Machine& machine, bind::Binder& errors, const std::vector<std::string>& argv,
                          RunOptions options) {
    ProgramOutcome result = run(machine, argv, options);
    errors.setError(result.error);
    return result;
}

ProgramOutcome chainProgram(vpc::Machine& machine, bind::Binder& errors, const std::vector<std::string>& argv) {
    ProgramOutcome result = runProgram(machine, errors, argv);
    result.endProgram = result.ran();
    return result;
}

}  // namespace rt
