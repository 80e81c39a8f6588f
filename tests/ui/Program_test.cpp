// The real program as a process, the way a user starts it: the first start creates the data
// folder and shows the window; the end-of-session signal closes it, saving the tables and the
// placement, and leaves no socket behind; the next start opens where the window was; a second
// copy hands its file to the running one and ends with success; --help ends with success.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/Document.h"
#include "model/Folder.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A private home for one started program: data, config and runtime folders of its own.
struct Home {
    std::string base;
    Home()
    {
        const char* tmp = std::getenv("MALTQUILL_TEST_TMP");
        fs::path root = tmp && *tmp ? fs::path(tmp) : fs::temp_directory_path();
        fs::create_directories(root);
        std::string templ = (root / "program-XXXXXX").string();
        base = ::mkdtemp(templ.data());
        fs::create_directories(base + "/config");
        fs::create_directories(base + "/runtime");
        fs::permissions(base + "/runtime", fs::perms::owner_all);
    }
    ~Home()
    {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::string Data() const { return base + "/data/maltquill"; }
};

pid_t Spawn(const Home& home, const std::vector<std::string>& args, const std::string& cwd = {})
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        const size_t eq = kv.find('=');
        if (eq != std::string::npos)
            env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    env["XDG_DATA_HOME"] = home.base + "/data";
    env["XDG_CONFIG_HOME"] = home.base + "/config";
    env["XDG_RUNTIME_DIR"] = home.base + "/runtime";
    env["MALTQUILL_HEADLESS"] = "1";
    env["GSETTINGS_BACKEND"] = "memory";
    env["NO_AT_BRIDGE"] = "1";
    std::vector<std::string> envText;
    for (auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    std::vector<std::string> argText = {MALTQUILL_PROGRAM};
    argText.insert(argText.end(), args.begin(), args.end());

    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv, envp;
        for (auto& a : argText)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// The exit status, or -1 when the process did not end in time (it is then killed).
int WaitExit(pid_t pid, std::chrono::milliseconds limit = 20s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::string Run(const std::string& cmd)
{
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The size and root position "WxH+X+Y" of the mapped top-level window with that caption, or
// empty. xwininfo prints "<id> "<caption>": (<class>)  WxH+x+y  +X+Y" per window.
std::string WindowGeometry(const std::string& caption)
{
    const std::string tree = Run("xwininfo -root -tree 2>/dev/null");
    const size_t at = tree.find("\"" + caption + "\":");
    if (at == std::string::npos)
        return {};
    const size_t eol = tree.find('\n', at);
    const std::string line = tree.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    char size[64] = {}, rel[64] = {}, abs[64] = {};
    if (std::sscanf(line.c_str() + close + 1, " %63[0-9x]%63[-+0-9] %63[-+0-9]", size, rel, abs) != 3)
        return {};
    return std::string(size) + abs;
}

std::string WaitForWindow(const std::string& caption, std::chrono::milliseconds limit = 20s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::string g = WindowGeometry(caption);
        if (!g.empty())
            return g;
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(Program, FirstStartCreatesTheDataFolderAndClosingSavesAndTheNextStartOpensInPlace)
{
    Home home;
    ASSERT_FALSE(fs::exists(home.Data()));
    const pid_t first = Spawn(home, {});
    const std::string geometry = WaitForWindow("My Recipes - Maltquill");
    ASSERT_FALSE(geometry.empty()) << "the main window never appeared";
    EXPECT_TRUE(fs::is_directory(home.Data()));
    EXPECT_TRUE(fs::exists(home.base + "/runtime/maltquill/instance.sock"));

    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first), 0);
    // The tables of a first start came from nothing and are written on the way out.
    EXPECT_TRUE(fs::exists(home.Data() + "/Hops.mqx"));
    EXPECT_TRUE(fs::exists(home.Data() + "/Recipe.mqx"));
    EXPECT_FALSE(fs::exists(home.base + "/runtime/maltquill/instance.sock")) << "socket left behind";
    const std::string ini = ReadFile(home.base + "/config/maltquill/maltquill.ini");
    EXPECT_NE(ini.find("[MainFrame]"), std::string::npos) << ini;

    // Move the stored placement; the next start opens there.
    std::string moved = ini;
    // The help window keeps a "size" of its own: the main window's is the one in its section.
    const size_t key = moved.find("size=", moved.find("[MainFrame]"));
    ASSERT_NE(key, std::string::npos) << ini;
    moved.replace(key, moved.find('\n', key) - key, "size=00150 00060 01050 00700 ");
    std::ofstream(home.base + "/config/maltquill/maltquill.ini", std::ios::binary | std::ios::trunc) << moved;
    const pid_t second = Spawn(home, {});
    ASSERT_FALSE(WaitForWindow("My Recipes - Maltquill").empty());
    // The window may be mapped a moment before the server has applied its position.
    std::string placed;
    for (int i = 0; i < 100 && placed != "900x640+150+60"; ++i) {
        placed = WindowGeometry("My Recipes - Maltquill");
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(placed, "900x640+150+60");
    ::kill(second, SIGTERM);
    EXPECT_EQ(WaitExit(second), 0);
}

TEST(Program, ASecondCopyHandsItsFileToTheRunningOneAndEndsWithSuccess)
{
    Home home;
    const pid_t first = Spawn(home, {});
    ASSERT_FALSE(WaitForWindow("My Recipes - Maltquill").empty());

    // A document of the program's own format, named by a path relative to the second copy's
    // working folder: the running copy gets it made absolute.
    const std::string docs = home.base + "/docs";
    fs::create_directories(docs);
    CFolder pad;
    pad.m_contentType = 209;
    const std::vector<uint8_t> bytes = SerializeToGlobalMemory(&pad, 209);
    std::ofstream(docs + "/Brew Day.mqx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    const pid_t second = Spawn(home, {"Brew Day.mqx"}, docs);
    EXPECT_EQ(WaitExit(second), 0);
    EXPECT_FALSE(WaitForWindow("Brew Day - Maltquill").empty()) << "the running copy did not open the file";

    // Without a file the second copy only says so and ends; the first is untouched.
    const pid_t third = Spawn(home, {});
    EXPECT_EQ(WaitExit(third), 0);
    EXPECT_FALSE(WindowGeometry("Brew Day - Maltquill").empty());

    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first), 0);
}

TEST(Program, HelpAndRegistrationSwitchesEndWithSuccess)
{
    Home home;
    for (const char* sw : {"--help", "-h", "-RegServer", "--unregserver"})
        EXPECT_EQ(WaitExit(Spawn(home, {sw})), 0) << sw;
    EXPECT_EQ(WaitExit(Spawn(home, {"--no-such-switch"})), 2);
    EXPECT_FALSE(fs::exists(home.Data())) << "a switch that ends the program must not start it";
}
