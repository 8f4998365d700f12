// Started by tests in a browser's place: writes into the file its first
// argument names the descriptors it was started with, one a line with what
// each one is, then an empty line, then its environment, one entry after
// another, each ended by a NUL.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string record;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 3;
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
            continue;
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        record += std::string(entry->d_name) + ' ' + std::string(target, length > 0 ? size_t(length) : 0) + '\n';
    }
    ::closedir(folder);
    record += '\n';
    for (char** entry = environ; *entry; ++entry)
        record.append(*entry).push_back('\0');

    // Whole or not at all: the test waits for the name.
    const std::string part = std::string(argv[1]) + ".part";
    const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || ::write(out, record.data(), record.size()) != ssize_t(record.size()) || ::close(out) != 0)
        return 4;
    return std::rename(part.c_str(), argv[1]) == 0 ? 0 : 5;
}
