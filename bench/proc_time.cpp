// Times a whole program: runs it several times and prints the medians.
//
//     kkm-bench-time RUNS OUTFILE COMMAND [ARGS...]
//
// Each run's stdout goes to OUTFILE (truncated first; /dev/null to drop it),
// stderr stays. Prints one line:
//
//     <median wall ms> <median cpu ms> <max peak rss KiB> <exit status>
//
// Wall time is what a user waits for. CPU time (user + system, from wait4)
// is what the program itself spent; it is steadier than wall time when
// other processes share the cores, and the table shows both. The exit
// status is that of the last run (the tool stops at the first failing run).
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kkm-bench-time RUNS OUTFILE COMMAND [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "kkm-bench-time: RUNS must be at least 1\n");
        return 2;
    }
    const char* outPath = argv[2];
    char** command = argv + 3;

    std::vector<double> wall;
    std::vector<double> cpu;
    long peakKiB = 0;
    int status = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("kkm-bench-time: fork");
            return 1;
        }
        if (pid == 0) {
            const int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, STDOUT_FILENO) < 0) {
                std::perror("kkm-bench-time: output");
                _exit(127);
            }
            close(out);
            execvp(command[0], command);
            std::fprintf(stderr, "kkm-bench-time: %s: %s\n", command[0], std::strerror(errno));
            _exit(127);
        }
        int waitStatus = 0;
        rusage usage{};
        if (wait4(pid, &waitStatus, 0, &usage) < 0) {
            std::perror("kkm-bench-time: wait4");
            return 1;
        }
        const auto end = std::chrono::steady_clock::now();
        wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cpu.push_back(Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime));
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
        status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
        if (status != 0) break;
    }
    std::printf("%.2f %.2f %ld %d\n", Median(wall), Median(cpu), peakKiB, status);
    return status == 0 ? 0 : 1;
}
