// A program with one deliberate fault per mode. The sanitizer build runs it
// and expects each fault to be reported and to end the process with a
// failure, proving that a report anywhere in the tests fails them.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int SignedOverflow() {
    volatile int big = INT_MAX;
    volatile int one = 1;
    const int sum = big + one;
    return sum == INT_MIN ? 0 : 1;
}

int HeapOverflow() {
    int* const numbers = new int[4];
    volatile int index = 4;
    numbers[index] = 1;
    const int result = numbers[0];
    delete[] numbers;
    return result;
}

int Leak() {
    void* volatile lost = std::malloc(64);
    std::memset(lost, 1, 64);
    lost = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "overflow") == 0) return SignedOverflow();
    if (std::strcmp(mode, "heap") == 0) return HeapOverflow();
    if (std::strcmp(mode, "leak") == 0) return Leak();
    if (std::strcmp(mode, "clean") == 0) return 0;
    std::fprintf(stderr, "usage: %s overflow|heap|leak|clean\n", argv[0]);
    return 2;
}
