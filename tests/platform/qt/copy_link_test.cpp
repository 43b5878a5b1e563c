#include "platform/gui/copy_link.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "platform/copy_server.h"
#include "platform/gui/qt_window_services.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/window_services.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

constexpr UINT kTrigFileWatch = 0x42C;
constexpr UINT kTrigDisplay = 0x42D;
const char kTitle[] = "Marovex LX Pelo 2.00a DEMO トリガ表示";

class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER) received.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> received;
};

plat::WindowServices* LocalServices() {
    plat::EnsureGuiApplication();
    plat::InstallQtWindowServices();
    return plat::GetWindowServices();
}

// The handle that stands for the window of the given title among the other copies' windows.
HWND OtherWindowTitled(plat::CopyLink& link, const std::string& title) {
    for (HWND window : link.OtherWindows()) {
        if (link.TitleOf(window) == title) return window;
    }
    return nullptr;
}

// Two copies in one folder: what one asks of the other reaches the other's window. Both
// links live in this process, so the "other copy" answers for this process's windows.
TEST(CopyLinkTest, AnotherCopyListsPostsAndActivates) {
    mvxtest::TempDir dir;
    auto first = plat::CopyLink::Start(dir.path(), LocalServices(), {kTrigFileWatch, kTrigDisplay});
    auto second = plat::CopyLink::Start(dir.path(), LocalServices(), {kTrigFileWatch, kTrigDisplay});
    ASSERT_TRUE(first && second);

    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(kTitle, 0, RECT{0, 0, 100, 80}, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create("child", WS_CHILD, RECT{0, 0, 10, 10}, &wnd, 5));

    HWND remote = OtherWindowTitled(*first, kTitle);
    ASSERT_NE(remote, nullptr);
    EXPECT_FALSE(IsWindow(remote)) << "a stand-in handle is no window of this process";
    EXPECT_EQ(OtherWindowTitled(*first, kTitle), remote) << "the same window keeps its handle";
    EXPECT_EQ(OtherWindowTitled(*first, "child"), nullptr) << "child windows are not listed";

    EXPECT_TRUE(first->Post(remote, kTrigDisplay));
    EXPECT_TRUE(first->Post(remote, kTrigFileWatch));
    // Messages the receiving copy does not take, e.g. one whose wParam is an address here.
    EXPECT_FALSE(first->Post(remote, WM_USER + 1));
    EXPECT_FALSE(first->Post(wnd.m_hWnd, kTrigDisplay)) << "a window of this process is no other copy's";
    EXPECT_TRUE(first->Activate(remote));
    plat::PumpMessages();
    ASSERT_EQ(wnd.received.size(), 2u);
    EXPECT_EQ(wnd.received[0].message, kTrigDisplay);
    EXPECT_EQ(wnd.received[1].message, kTrigFileWatch);
    EXPECT_EQ(wnd.received[0].wParam, 0u);
    EXPECT_EQ(wnd.received[0].lParam, 0);

    // The window is gone: it is no longer listed and a post to it is refused.
    wnd.DestroyWindow();
    EXPECT_EQ(OtherWindowTitled(*first, kTitle), nullptr);
    EXPECT_FALSE(first->Post(remote, kTrigDisplay));

    // The other copy has ended: nothing is listed and nothing hangs.
    second.reset();
    EXPECT_TRUE(first->OtherWindows().empty());
}

// The program's window services cover the other copy's windows once its link runs, which is
// what finding the trigger display by its title needs.
TEST(CopyLinkTest, WindowServicesCoverTheOtherCopy) {
    mvxtest::TempDir dir;
    plat::WindowServices* local = LocalServices();
    auto other = plat::CopyLink::Start(dir.path(), local, {kTrigDisplay});
    ASSERT_TRUE(other);
    ASSERT_TRUE(plat::StartCopyLink({kTrigDisplay}, dir.path()));
    plat::WindowServices* services = plat::GetWindowServices();
    ASSERT_NE(services, local);

    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(kTitle, 0, RECT{0, 0, 100, 80}, nullptr));
    int own = 0;
    HWND remote = nullptr;
    for (HWND window : services->EnumTopLevelWindows()) {
        if (services->GetWindowTitle(window) != kTitle) continue;
        if (window == wnd.m_hWnd) {
            ++own;
        } else {
            remote = window;
        }
    }
    EXPECT_EQ(own, 1);
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(services->SetForegroundWindow(remote));
    RECT rect;
    EXPECT_FALSE(services->GetNormalRect(remote, &rect));
    // The desktop stays this copy's: its work area is what the program's own services say.
    RECT desktop{}, area{};
    ASSERT_TRUE(local->GetWorkArea(&desktop));
    ASSERT_TRUE(services->GetWorkArea(&area));
    EXPECT_EQ(std::tie(area.left, area.top, area.right, area.bottom),
              std::tie(desktop.left, desktop.top, desktop.right, desktop.bottom));
    EXPECT_TRUE(plat::PostCopyMessage(remote, kTrigDisplay));
    plat::PumpMessages();
    ASSERT_EQ(wnd.received.size(), 1u);
    EXPECT_EQ(wnd.received[0].message, kTrigDisplay);

    plat::StopCopyLink();
    EXPECT_EQ(plat::GetWindowServices(), local);
    EXPECT_FALSE(plat::PostCopyMessage(remote, kTrigDisplay));
}

TEST(CopyLinkTest, OnlyAFolderOfTheUserAloneIsUsed) {
    mvxtest::TempDir dir;
    plat::WindowServices* local = LocalServices();
    // A missing folder is made for the user alone.
    const std::string fresh = dir.File("sockets");
    EXPECT_TRUE(plat::CopyLink::Start(fresh, local, {}));
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string open = dir.File("open");
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    EXPECT_FALSE(plat::CopyLink::Start(open, local, {})) << "others may enter it";
    const std::string link = dir.File("link");
    ASSERT_EQ(symlink(fresh.c_str(), link.c_str()), 0);
    EXPECT_FALSE(plat::CopyLink::Start(link, local, {})) << "a link may lead anywhere";
    const std::string file = dir.File("file");
    ASSERT_TRUE(mvxtest::WriteBytes(file, "x"));
    EXPECT_FALSE(plat::CopyLink::Start(file, local, {}));

    const std::string folder = plat::CopyLink::DefaultFolder();
    EXPECT_NE(folder.find("marovex-lx-pelo"), std::string::npos);
}

// A socket bound at `path`, listening when `listening` says so; its descriptor, -1 on failure.
int BindSocket(const char* path, bool listening) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof(address.sun_path)) return -1;
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        (listening && listen(fd, 4) != 0)) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// Another copy as far as its socket goes: a process that listens in `folder` under the name a
// copy gives its socket, until it is killed. The socket's path goes to `socketPath`.
pid_t StartListeningCopy(const std::string& folder, std::string& socketPath) {
    return mvxtest::StartReportingChild(
        [&](int ready) {
            // Only calls that are safe in the child of a process with threads.
            char path[512];
            std::snprintf(path, sizeof path, "%s/copy-%ld-0", folder.c_str(), static_cast<long>(getpid()));
            if (BindSocket(path, true) >= 0) (void)!write(ready, path, std::strlen(path));
        },
        socketPath);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A copy killed with its link open leaves its socket behind; the next copy to start removes
// it, and a copy that finds a socket nobody listens on removes it too, but only when the
// process in its name has ended: a running copy's socket stays, listening or not yet.
TEST(CopyLinkTest, OnlyTheSocketsOfEndedCopiesAreRemoved) {
    mvxtest::TempDir dir;
    plat::WindowServices* local = LocalServices();
    std::string killedPath, runningPath;
    const pid_t killed = StartListeningCopy(dir.path(), killedPath);
    const pid_t running = StartListeningCopy(dir.path(), runningPath);
    ASSERT_GT(killed, 0);
    ASSERT_GT(running, 0);
    ASSERT_FALSE(killedPath.empty());
    ASSERT_FALSE(runningPath.empty());
    auto first = plat::CopyLink::Start(dir.path(), local, {});
    ASSERT_TRUE(first);
    const std::vector<std::string> own = dir.Names();  // the two others and this copy's
    ASSERT_EQ(own.size(), 3u);
    mvxtest::KillChild(killed);
    ASSERT_TRUE(Exists(killedPath));

    // A copy of this process that does not listen yet; one under an ended id that something
    // still listens on (a copy of another process namespace); a file that is no socket.
    const std::string ended = std::to_string(mvxtest::EndedProcessId());
    const std::string starting = dir.File("copy-" + std::to_string(getpid()) + "-999999");
    const std::string foreign = dir.File("copy-" + ended + "-0");
    const std::string plain = dir.File("copy-" + ended + "-1");
    const int startingFd = BindSocket(starting.c_str(), false);
    const int foreignFd = BindSocket(foreign.c_str(), true);
    ASSERT_GE(startingFd, 0);
    ASSERT_GE(foreignFd, 0);
    ASSERT_TRUE(mvxtest::WriteBytes(plain, "x"));

    auto second = plat::CopyLink::Start(dir.path(), local, {});
    ASSERT_TRUE(second);
    EXPECT_FALSE(Exists(killedPath)) << "left by a killed copy";
    for (const std::string& name : own)
        EXPECT_EQ(Exists(dir.File(name)), dir.File(name) != killedPath) << name;
    for (const std::string& path : {starting, foreign, plain}) EXPECT_TRUE(Exists(path)) << path;

    // Once the running copy is killed and nothing listens on the foreign socket any more,
    // asking the others finds them refused and removes them; the starting copy's stays.
    mvxtest::KillChild(running);
    close(foreignFd);
    second->OtherWindows();
    EXPECT_FALSE(Exists(runningPath));
    EXPECT_FALSE(Exists(foreign));
    EXPECT_TRUE(Exists(starting)) << "its process still runs";
    EXPECT_TRUE(Exists(plain));
    close(startingFd);
}

// A plain connection to the socket at `path` (blocking); its descriptor, -1 on failure.
int ConnectSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return -1;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True once the other side has closed the connection.
bool ClosedByPeer(int fd) {
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// Callers that connect and then say nothing, or start a request and never finish it (one
// byte at a time, too slowly), take every place a copy serves at once. They hold them only
// for the quiet limit: then they are cut off, and another copy's notice gets through again.
TEST(CopyLinkTest, QuietCallersAreCutOffAndShutNobodyOut) {
    constexpr int kQuietMs = 1000;
    plat::CopyLink::SetQuietLimitForTesting(kQuietMs);
    struct Restore {
        ~Restore() { plat::CopyLink::SetQuietLimitForTesting(0); }
    } restore;
    mvxtest::TempDir dir;
    auto link = plat::CopyLink::Start(dir.path(), LocalServices(), {kTrigFileWatch});
    ASSERT_TRUE(link);
    const std::vector<std::string> names = dir.Names();
    ASSERT_EQ(names.size(), 1u);
    const std::string socketPath = dir.File(names[0]);
    auto other = plat::CopyLink::Start(dir.path(), LocalServices(), {});
    ASSERT_TRUE(other);
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(kTitle, 0, RECT{0, 0, 100, 80}, nullptr));
    HWND remote = OtherWindowTitled(*other, kTitle);
    ASSERT_NE(remote, nullptr);
    plat::PumpMessages();  // the copy lets go of the caller that asked for the list

    // The first caller sends a request of 24 bytes a byte at a time, all but its last byte;
    // the others send nothing.
    constexpr std::size_t kCallers = 40;
    constexpr std::size_t kServed = plat::CopyServer::kMaxCallers;
    std::vector<int> callers;
    for (std::size_t i = 0; i < kCallers; ++i) callers.push_back(ConnectSocket(socketPath));
    QElapsedTimer since;
    since.start();
    for (int fd : callers) ASSERT_GE(fd, 0);
    const std::string request = std::string("\x14\0\0\0", 4) + std::string(20, 'x');
    std::size_t sent = 0;
    auto trickle = [&] {
        if (sent + 1 < request.size() &&
            send(callers[0], &request[sent], 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1)
            ++sent;
    };
    trickle();
    auto closed = [&] {
        return static_cast<std::size_t>(std::count_if(callers.begin(), callers.end(), ClosedByPeer));
    };
    // The callers beyond those served at once are refused at once; then every place is taken.
    QElapsedTimer timer;
    timer.start();
    while (closed() < kCallers - kServed && timer.elapsed() < 5000) plat::PumpMessagesFor(5);
    ASSERT_EQ(closed(), kCallers - kServed);
    EXPECT_FALSE(other->Post(remote, kTrigFileWatch)) << "the quiet callers hold every place";
    plat::PumpMessages();
    EXPECT_TRUE(wnd.received.empty());

    // After the quiet limit, not before, every one of them is cut off.
    while (closed() < callers.size() && since.elapsed() < kQuietMs + 5000) {
        if (since.elapsed() >= 100 * static_cast<qint64>(sent)) trickle();
        plat::PumpMessagesFor(5);
    }
    EXPECT_EQ(closed(), callers.size());
    EXPECT_GE(since.elapsed(), kQuietMs);
    EXPECT_LT(sent, request.size() - 1) << "the trickling caller was still sending";
    EXPECT_TRUE(other->Post(remote, kTrigFileWatch));
    plat::PumpMessages();
    ASSERT_EQ(wnd.received.size(), 1u);
    EXPECT_EQ(wnd.received[0].message, kTrigFileWatch);
    for (int fd : callers) close(fd);
}

// A caller that sends what no copy of the program sends is cut off; the copy goes on serving.
TEST(CopyLinkTest, MalformedRequestsAreRefused) {
    mvxtest::TempDir dir;
    auto link = plat::CopyLink::Start(dir.path(), LocalServices(), {kTrigDisplay});
    ASSERT_TRUE(link);
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(kTitle, 0, RECT{0, 0, 100, 80}, nullptr));
    std::string socketPath;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        socketPath = entry.path().string();
    ASSERT_FALSE(socketPath.empty());

    auto le = [](std::uint64_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return out;
    };
    auto framed = [&](const std::string& payload) { return le(payload.size(), 4) + payload; };
    const std::string header = le(0x4C58564D, 4) + le(1, 2);
    const std::string post =
        header + le(4, 2) + le(reinterpret_cast<std::uintptr_t>(wnd.m_hWnd), 8) + le(kTrigDisplay, 4);
    // What the socket gives back, and whether it stayed open, for bytes sent to it.
    auto exchange = [&](const std::string& bytes, bool* closed) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(socketPath));
        EXPECT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket.flush();
        QByteArray in;
        QElapsedTimer timer;
        timer.start();
        // Until the copy closes the socket or one whole framed reply is in; generous, since a
        // loaded machine may take a while to answer either way.
        auto wholeReply = [&] {
            if (in.size() < 4) return false;
            std::uint32_t length = 0;
            for (int i = 0; i < 4; ++i)
                length |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
            return static_cast<std::uint64_t>(in.size()) >= 4ull + length;
        };
        while (timer.elapsed() < 5000 && socket.state() == QLocalSocket::ConnectedState && !wholeReply()) {
            plat::PumpMessages();
            socket.waitForReadyRead(5);
            in += socket.readAll();
        }
        *closed = socket.state() != QLocalSocket::ConnectedState;
        return std::string(in.constData(), static_cast<std::size_t>(in.size()));
    };

    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> refused = {
        {"a length beyond any request", le(0x7FFFFFFF, 4) + header},
        {"a wrong magic", framed(le(0x12345678, 4) + le(1, 2) + le(1, 2))},
        {"another version", framed(le(0x4C58564D, 4) + le(2, 2) + le(1, 2))},
        {"an unknown kind", framed(header + le(9, 2))},
        {"a post cut short", framed(post.substr(0, post.size() - 2))},
        {"a post with bytes after it", framed(post + "x")},
        {"a reply sent as a request", framed(header + le(5, 2) + le(1, 4))},
    };
    for (const Case& c : refused) {
        bool closed = false;
        EXPECT_EQ(exchange(c.bytes, &closed), "") << c.what;
        EXPECT_TRUE(closed) << c.what;
    }
    // A well-formed post to a handle that is no top-level window here is answered "no".
    RecordingWnd child;
    ASSERT_TRUE(child.Create("child", WS_CHILD, RECT{0, 0, 10, 10}, &wnd, 5));
    bool closed = false;
    for (std::uintptr_t handle :
         {std::uintptr_t{0x12345678}, reinterpret_cast<std::uintptr_t>(child.m_hWnd)}) {
        const std::string stray = header + le(4, 2) + le(handle, 8) + le(kTrigDisplay, 4);
        EXPECT_EQ(exchange(framed(stray), &closed), framed(header + le(5, 2) + le(0, 4)));
    }
    plat::PumpMessages();
    EXPECT_TRUE(wnd.received.empty());
    EXPECT_TRUE(child.received.empty());
    // And the copy still takes a proper one.
    EXPECT_EQ(exchange(framed(post), &closed), framed(header + le(5, 2) + le(1, 4)));
    plat::PumpMessages();
    ASSERT_EQ(wnd.received.size(), 1u);
    EXPECT_EQ(wnd.received[0].message, kTrigDisplay);
}

}  // namespace
