// One copy of the program per user and desktop. The first copy holds a lock and serves a local
// socket in a private folder (mode 0700 in $XDG_RUNTIME_DIR, else in the data folder); a second
// copy sends it the document path of its command line and ends. The running copy takes the text
// only as a path to open, never as anything to run, and is woken by the server's events (no
// polling).
#pragma once

#include <functional>
#include <memory>
#include <string>

class wxSingleInstanceChecker;
class CHandoverServer;

class CSingleInstance {
public:
    CSingleInstance();
    ~CSingleInstance();

    // Takes the lock: kFirst, kAnotherRuns, or kUnavailable when the private folder or the lock
    // cannot be had (the program then runs without the check).
    enum Result { kFirst, kAnotherRuns, kUnavailable };
    Result Acquire();
    // First copy: serve hand-overs; `onPath` runs on the UI thread with each received path.
    bool StartServer(std::function<void(const std::string&)> onPath);
    // Second copy: hand the path to the running copy; false when it cannot be reached within
    // the time limit.
    bool SendPath(const std::string& path);
    void Stop();

    // The private folder and the socket in it.
    static std::string Folder();
    static std::string SocketPath();

    // The longest path a hand-over may carry.
    static constexpr size_t kMaxPath = 4096;

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    std::unique_ptr<CHandoverServer> m_server;
};
