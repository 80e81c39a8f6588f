/*
 * Lets a second copy of the program hand its document path to the first over a local socket.
 * Acquire comes first and decides the role: the lock's holder calls StartServer, the other copy
 * calls SendPath. Both sides use the same topic and SocketPath. A received path is checked by
 * ReadPath and then queued for the event loop. Stop, which the destructor also runs, ends the
 * server before it gives up the lock.
 */
#include "app/ui/SingleInstance.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>

#include "app/ui/WxText.h"
#include "platform/DataPaths.h"

namespace {
const char* kTopic = "open";

// A path sent by another copy: plain text, no NUL inside, bounded.
bool ReadPath(const void* data, size_t size, std::string& path)
{
    // The extra byte is the closing NUL that SendPath adds: a path of 4096 bytes arrives as 4097.
    if (!data || size == 0 || size > CSingleInstance::kMaxPath + 1)
        return false;
    const char* p = static_cast<const char*>(data);
    size_t n = size;
    if (p[n - 1] == '\0')
        --n;
    // One closing NUL has been taken off by now, so a lone NUL leaves n at 0 and is refused, as is
    // a NUL further in.
    if (n == 0 || std::memchr(p, '\0', n))
        return false;
    path.assign(p, n);
    return true;
}

class CHandoverConnection : public wxConnection {
public:
    explicit CHandoverConnection(std::function<void(const std::string&)> onPath) : m_onPath(std::move(onPath)) {}

    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override
    {
        std::string path;
        if (!ReadPath(data, size, path))
            return false;
        // Not inside the socket's handler: the document may ask questions while it opens.
        auto onPath = m_onPath;
        // The lambda holds its own copies, because the connection may be gone when it runs.
        wxTheApp->CallAfter([onPath, path] { onPath(path); });
        // True means the path was accepted, not that the document has opened.
        return true;
    }

private:
    std::function<void(const std::string&)> m_onPath;
};

[[noreturn]] void HandoverTimeout(int)
{
    // A signal handler may call few functions; write and _exit are among them, while stream output
    // and a normal exit are not.
    static const char msg[] = "maltquill: the running copy does not answer\n";
    (void)!::write(2, msg, sizeof msg - 1);
    ::_exit(1);
}
}  // namespace

class CHandoverServer : public wxServer {
public:
    explicit CHandoverServer(std::function<void(const std::string&)> onPath) : m_onPath(std::move(onPath)) {}
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        if (topic != kTopic)
            return nullptr;
        return new CHandoverConnection(m_onPath);
    }

private:
    std::function<void(const std::string&)> m_onPath;
};

// Defined here because the unique_ptr members need the complete types that the header just
// declares.
CSingleInstance::CSingleInstance() = default;
CSingleInstance::~CSingleInstance() { Stop(); }

std::string CSingleInstance::Folder()
{
    // An empty variable counts as unset, and the data folder is used.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime ? std::string(runtime) : GetDataFolder();
    return JoinPath(base, "maltquill");
}

std::string CSingleInstance::SocketPath() { return JoinPath(Folder(), "instance.sock"); }

CSingleInstance::Result CSingleInstance::Acquire()
{
    // The result of mkdir is not needed, since the folder may exist already; lstat then judges
    // what is there. Unlike stat it does not follow a symbolic link, so a link fails the directory
    // test.
    const std::string folder = Folder();
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    // The socket must not be reachable by other users: refuse a folder we do not own alone.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return kUnavailable;
    // The mask picks the group and other bits: 0755 gives 055 and leads to chmod, 0700 gives 0 and
    // does not.
    if ((st.st_mode & 077) != 0)
        ::chmod(folder.c_str(), 0700);
    // Kept as a member because the lock lasts as long as the checker.
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (!m_checker->Create(wxString::FromUTF8("instance.lock"), WxFromPath(folder)))
        return kUnavailable;
    return m_checker->IsAnotherRunning() ? kAnotherRuns : kFirst;
}

bool CSingleInstance::StartServer(std::function<void(const std::string&)> onPath)
{
    m_server = std::make_unique<CHandoverServer>(std::move(onPath));
    if (!m_server->Create(WxFromPath(SocketPath()))) {
        m_server.reset();
        return false;
    }
    return true;
}

bool CSingleInstance::SendPath(const std::string& path)
{
    if (path.size() > kMaxPath)
        return false;
    // Connecting waits for the running copy's event loop; never wait for ever.
    struct sigaction sa {}, old {};
    // The alarm covers both connecting and sending. If the 15 seconds run out, the handler ends
    // the process, so this call does not return. Otherwise the alarm is cancelled and the old
    // handler restored.
    sa.sa_handler = &HandoverTimeout;
    ::sigaction(SIGALRM, &sa, &old);
    ::alarm(15);
    wxClient client;
    std::unique_ptr<wxConnectionBase> conn(
        client.MakeConnection(wxString::FromUTF8("localhost"), WxFromPath(SocketPath()), wxString::FromUTF8(kTopic)));
    bool ok = false;
    if (conn) {
        ok = conn->Execute(path.c_str(), path.size() + 1, wxIPC_PRIVATE);
        conn->Disconnect();
    }
    ::alarm(0);
    ::sigaction(SIGALRM, &old, nullptr);
    return ok;
}

void CSingleInstance::Stop()
{
    // Without a server of its own, a second copy leaves the running copy's socket file alone.
    if (m_server) {
        m_server.reset();
        // The socket file goes with the server, so nothing is left behind.
        ::unlink(SocketPath().c_str());
    }
    // The lock goes last: released earlier, it would let a new copy create its socket just before
    // the unlink above removed it.
    m_checker.reset();
}
