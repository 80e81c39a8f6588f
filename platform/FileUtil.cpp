/*
 * Reads whole files under a size limit and replaces files so that the target name shows either the
 * old content or the new. WriteAtomic chains WriteTemp, which fills a uniquely named neighbour of
 * the target, and CommitTempFile, which renames it into place; WriteFileTemp offers the first half
 * alone. A failed step removes the temporary file. LinkOrCopyFile tries a hard link first and
 * falls back to the same temporary-file write.
 */
#include "platform/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::function<bool(const char* step)> g_atomicWriteFault;
std::function<bool()> g_hardLinkAllowed;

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
    // The size is checked before out is resized, so an oversized file costs no memory.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the stream owns fd: fclose closes it, and only a failed fdopen leaves that to this
    // function.
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    // A file that shrank after fstat gives a short count and fails, so the caller gets the full
    // measured size or an empty container.
    bool ok = got == out.size() && !std::ferror(f);
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

bool WriteTemp(const std::string& path, const void* data, size_t n, std::string& tempPath)
{
    tempPath.clear();
    // The temporary file sits next to the target because rename cannot cross file systems. mkstemp
    // overwrites the X characters in tmpl with the unique name.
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
        // write may take fewer bytes than asked, so p and left move on by what it accepted; an
        // interrupted call is simply repeated.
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
    // The data must reach the disk before the rename, or a crash could leave the final name on a
    // file without its content.
    if (ok && (!StepOk("flush") || ::fsync(fd) != 0))
        ok = false;
    // Runs after a failure too, so fd is not leaked; an error reported only at close also fails
    // the write.
    if (::close(fd) != 0)
        ok = false;
    // Keep the permissions a new file would have had under the user's umask.
    if (ok) {
        // umask can be read only by setting it, hence the second call to restore it. mkstemp
        // creates the file with mode 0600; a mask of 022 turns it into 0666 & ~022 = 0644.
        mode_t mask = umask(0);
        umask(mask);
        chmod(tmpl.c_str(), 0666 & ~mask);
    }
    if (!ok) {
        std::remove(tmpl.c_str());
        return false;
    }
    tempPath = tmpl;
    return true;
}

bool WriteAtomic(const std::string& path, const void* data, size_t n)
{
    std::string temp;
    return WriteTemp(path, data, n, temp) && CommitTempFile(temp, path);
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

bool WriteFileTemp(const std::string& path, const std::vector<uint8_t>& bytes, std::string& tempPath)
{
    return WriteTemp(path, bytes.data(), bytes.size(), tempPath);
}

bool CommitTempFile(const std::string& tempPath, const std::string& path)
{
    if (tempPath.empty())
        return false;
    if (!StepOk("rename") || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        std::remove(tempPath.c_str());
        return false;
    }
    return true;
}

void DiscardTempFile(const std::string& tempPath)
{
    if (!tempPath.empty())
        std::remove(tempPath.c_str());
}

bool LinkOrCopyFile(const std::string& from, const std::string& to, size_t maxBytes)
{
    // Taken before anything is copied, as the copy branch needs these times later.
    struct stat fromStat {};
    if (::stat(from.c_str(), &fromStat) != 0 || !S_ISREG(fromStat.st_mode))
        return false;
    // The link is made under a temporary name and renamed over `to`, so an existing `to` is
    // replaced in one step and never lost to a failed link.
    std::string temp = to + ".lnkXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::close(fd);
    std::remove(temp.c_str());  // only the unique name was wanted
    const bool allowed = !g_hardLinkAllowed || g_hardLinkAllowed();
    if (allowed && ::link(from.c_str(), temp.c_str()) == 0) {
        if (std::rename(temp.c_str(), to.c_str()) == 0)
            return true;
        std::remove(temp.c_str());
        return false;
    }
    // EXDEV, EPERM, ENOTSUP, EMLINK...: whatever the reason, a copy does the same job.
    std::vector<uint8_t> bytes;
    if (!ReadBounded(from, maxBytes, bytes))
        return false;
    std::string copy;
    if (!WriteTemp(to, bytes.data(), bytes.size(), copy))
        return false;
    // The times are set on the temporary copy before the rename, so `to` never appears with the
    // time of copying.
    const struct timespec times[2] = {fromStat.st_atim, fromStat.st_mtim};
    if (::utimensat(AT_FDCWD, copy.c_str(), times, 0) != 0 || std::rename(copy.c_str(), to.c_str()) != 0) {
        std::remove(copy.c_str());
        return false;
    }
    return true;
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
    // create_directories also returns false for a folder that already exists, so success is judged
    // by whether the folder is there afterwards.
    return std::filesystem::is_directory(path, ec);
}
