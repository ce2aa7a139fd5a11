// The floor of a conversion run: only the work no safe conversion can avoid. Reads the whole
// file, writes as many bytes to a temporary file in the same folder, flushes it, renames the
// file to its backup name without replacing, renames the temporary file to the name and
// flushes the folder. Usage: convert_floor [--huge-pages] FILE (the backup is FILE with ".old"
// appended). With --huge-pages the read buffer takes huge pages where the system offers them,
// as the converter's large tables do.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "convert_floor: %s: %s\n", what, std::strerror(errno));
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    const bool huge = argc == 3 && std::strcmp(argv[1], "--huge-pages") == 0;
    if (argc != 2 && !huge) {
        std::fprintf(stderr, "usage: convert_floor [--huge-pages] FILE\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);

    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0) {
        Fail("open");
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    char* bytes = nullptr;
    if (huge) {
        constexpr std::size_t kHugePage = std::size_t{2} << 20;
        const std::size_t rounded = (size + kHugePage) / kHugePage * kHugePage;
        bytes = static_cast<char*>(std::aligned_alloc(kHugePage, rounded));
        ::madvise(bytes, rounded, MADV_HUGEPAGE);
    } else {
        bytes = static_cast<char*>(std::malloc(size ? size : 1));
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = ::read(in, bytes + done, size - done);
        if (got <= 0) {
            Fail("read");
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(in);

    const std::string temp = folder + "/.floor.tmp";
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        Fail("create");
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(out, bytes + done, size - done);
        if (put <= 0) {
            Fail("write");
        }
        done += static_cast<std::size_t>(put);
    }
    if (::fsync(out) != 0 || ::close(out) != 0) {
        Fail("fsync");
    }
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, (path + ".old").c_str(), RENAME_NOREPLACE) !=
        0) {
        Fail("backup");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail("rename");
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        Fail("fsync folder");
    }
    ::close(dir);
    std::free(bytes);
    return 0;
}
