#include "platform/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<bool(const char* step)> g_atomicWriteFault;

namespace {
bool StepOk(const char* step)
{
    return !g_atomicWriteFault || g_atomicWriteFault(step);
}

template <class Container>
bool ReadBounded(const std::string& path, size_t maxBytes, Container& out)
{
    out.clear();
    // Opened without blocking and checked before reading: a FIFO or device given as a file
    // must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    bool ok = got == out.size() && !std::ferror(f);
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

bool WriteAtomic(const std::string& path, const void* data, size_t n)
{
    std::string tmpl = path + ".tmpXXXXXX";
    if (!StepOk("open"))
        return false;
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = true;
    const char* p = static_cast<const char*>(data);
    size_t left = n;
    if (!StepOk("write"))
        ok = false;
    while (ok && left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += w;
        left -= size_t(w);
    }
    if (ok && (!StepOk("flush") || ::fsync(fd) != 0))
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    // Keep the permissions a new file would have had under the user's umask.
    if (ok) {
        mode_t mask = umask(0);
        umask(mask);
        chmod(tmpl.c_str(), 0666 & ~mask);
    }
    if (ok && (!StepOk("rename") || std::rename(tmpl.c_str(), path.c_str()) != 0))
        ok = false;
    if (!ok)
        std::remove(tmpl.c_str());
    return ok;
}
}  // namespace

bool ReadFileBounded(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out)
{
    return ReadBounded(path, maxBytes, out);
}

bool ReadTextFileBounded(const std::string& path, size_t maxBytes, std::string& out)
{
    return ReadBounded(path, maxBytes, out);
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteAtomic(path, bytes.data(), bytes.size());
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes)
{
    return WriteAtomic(path, bytes.data(), bytes.size());
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool MakeDirectories(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}
