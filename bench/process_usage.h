// What /proc says about a process's use of the machine, for the benchmarks
// that run editdem as a child: CPU time, the scheduler's run time and the
// wake-ups (voluntary context switches, summed over its threads), and its
// peak memory.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bench {

struct Usage {
    double cpuSeconds = 0;   // utime + stime, in clock ticks' resolution
    double runSeconds = 0;   // the scheduler's run time, in nanoseconds' resolution
    long wakeUps = 0;        // each voluntary switch is a sleep that ended

    Usage operator-(const Usage& o) const {
        return {cpuSeconds - o.cpuSeconds, runSeconds - o.runSeconds, wakeUps - o.wakeUps};
    }
};

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Usage usageOf(pid_t pid) {
    Usage u;
    const std::string dir = "/proc/" + std::to_string(pid);
    const std::string stat = readWhole(dir + "/stat");
    // The command name in parentheses may hold spaces: fields count from
    // after its closing parenthesis, where field 3 (the state) begins.
    const size_t close = stat.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        unsigned long utime = 0, stime = 0;
        for (int n = 3; n <= 15 && fields >> field; ++n) {
            if (n == 14) utime = std::strtoul(field.c_str(), nullptr, 10);
            if (n == 15) stime = std::strtoul(field.c_str(), nullptr, 10);
        }
        u.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    std::istringstream sched(readWhole(dir + "/schedstat"));
    unsigned long long runNs = 0;
    if (sched >> runNs) u.runSeconds = double(runNs) / 1e9;
    if (DIR* tasks = opendir((dir + "/task").c_str())) {
        while (dirent* t = readdir(tasks)) {
            if (t->d_name[0] == '.') continue;
            std::istringstream status(readWhole(dir + "/task/" + t->d_name + "/status"));
            for (std::string line; std::getline(status, line);)
                if (line.starts_with("voluntary_ctxt_switches:"))
                    u.wakeUps += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        closedir(tasks);
    }
    return u;
}

// The process's peak resident memory (VmHWM) in KiB; 0 when unknown.
inline long peakResidentKib(pid_t pid) {
    std::istringstream status(readWhole("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    return 0;
}

// The process's private memory now (smaps_rollup: Private_Clean and
// Private_Dirty) in KiB, what it holds that no other process shares; 0
// when unknown.
inline long privateResidentKib(pid_t pid) {
    std::istringstream rollup(readWhole("/proc/" + std::to_string(pid) + "/smaps_rollup"));
    long kib = 0;
    for (std::string line; std::getline(rollup, line);)
        if (line.starts_with("Private_Clean:") || line.starts_with("Private_Dirty:"))
            kib += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    return kib;
}

}  // namespace bench
