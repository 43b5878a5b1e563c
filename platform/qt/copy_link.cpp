#include "platform/gui/copy_link.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "platform/copy_message.h"
#include "platform/copy_server.h"
#include "platform/file.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/process.h"
#include "platform/window_services.h"

namespace plat {
namespace {

// The wire form of the messages is in copy_message.h.
constexpr int kConnectMs = 500;
constexpr int kReplyMs = 1000;
// How long a caller may go without a whole request before it is cut off: a copy asking sends
// its request at once and waits kReplyMs at most for the answer.
constexpr int kQuietMs = 3000;
int g_quietMs = kQuietMs;
constexpr char kPrefix[] = "copy-";

bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == getuid();
}

// The folder must be a real folder (no link) of this user that nobody else may enter; a
// missing one is made so.
bool SafeFolder(const std::string& osPath) {
    if (osPath.empty()) return false;
    if (mkdir(osPath.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(osPath.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// The process id in a socket name this program makes ("copy-<id>-<n>"), else 0.
long SocketOwner(std::string_view name) {
    const std::string_view prefix(kPrefix);
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return 0;
    for (char c : name.substr(dash + 1)) {
        if (c < '0' || c > '9') return 0;
    }
    return ParseProcessId(name.substr(0, dash));
}

// The address of a socket file; false when the path does not fit one.
bool SocketAddress(const std::string& osPath, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (osPath.size() >= sizeof(address->sun_path)) return false;
    std::memcpy(address->sun_path, osPath.c_str(), osPath.size() + 1);
    return true;
}

// A connection to the socket at `osPath`, made without blocking: a full backlog answers at once
// instead of holding the caller. The descriptor (non-blocking), or -1 with errno set.
int ConnectTo(const std::string& osPath) {
    sockaddr_un address;
    if (!SocketAddress(osPath, &address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// True while something accepts connections on the socket (or it cannot be told).
bool Listened(const std::string& osPath) {
    const int fd = ConnectTo(osPath);
    if (fd >= 0) close(fd);
    return fd >= 0 || (errno != ECONNREFUSED && errno != ENOENT);
}

// Writes what the socket takes now of `out` and drops it from there; false when the socket
// failed (the other side has gone).
bool SendSome(int fd, std::string& out) {
    while (!out.empty()) {
        const ssize_t n = send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            out.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    return true;
}

// Appends what has arrived on the socket to `in`; false once the other side has closed it or
// it failed.
bool ReceiveSome(int fd, std::string& in) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            in.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
}

// A copy killed before it closed its link leaves its socket behind: such a socket goes once the
// process in its name has ended and nobody listens on it (a copy in another process namespace
// may share the folder under an id that means nothing here). A running copy's socket stays,
// even before it listens.
bool LeftBehind(const std::string& folder, std::string_view name) {
    if (!ProcessEnded(SocketOwner(name))) return false;
    const std::string osPath = folder + "/" + std::string(name);
    struct stat st {};
    return lstat(osPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && !Listened(osPath);
}

void RemoveLeftSockets(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (LeftBehind(folder, entry->d_name)) unlink((folder + "/" + entry->d_name).c_str());
    }
    closedir(dir);
}

// Handles that stand for other copies' windows: far above the program's own, never reused.
std::uintptr_t g_nextRemote = std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 2);
int g_nextLink = 0;

}  // namespace

struct CopyLink::Impl {
    // One caller connected to this copy's socket. Its notifiers are deleted later: a caller may be
    // dropped from inside the signal of one of them.
    struct Caller {
        explicit Caller(int socket) : fd(socket) {}
        ~Caller() {
            for (QSocketNotifier* notifier : {readable, writable}) {
                if (notifier == nullptr) continue;
                notifier->setEnabled(false);
                QObject::disconnect(notifier, nullptr, nullptr, nullptr);
                notifier->deleteLater();
            }
            close(fd);
        }
        Caller(const Caller&) = delete;
        Caller& operator=(const Caller&) = delete;

        int fd;
        QSocketNotifier* readable = nullptr;
        QSocketNotifier* writable = nullptr;  // enabled while replies wait to be written
        std::string out;
        bool hungUp = false;
        QElapsedTimer quiet;  // since it connected or was last answered
    };

    std::string folder;  // OS path
    std::string path;    // this copy's socket
    int listening = -1;
    std::unique_ptr<QSocketNotifier> connections;
    // Cuts off the callers that have been quiet too long even while nobody else calls.
    std::unique_ptr<QTimer> quietCheck;
    // What the callers may ask and what they are answered; the sockets carry the bytes.
    CopyServer callers{nullptr, {}, nullptr};
    std::map<const Caller*, std::unique_ptr<Caller>> sockets;
    bool polling = false;

    struct Remote {
        std::string peer;
        quint64 handle;
        std::string title;
    };
    std::map<std::uintptr_t, Remote> remotes;
    std::map<std::pair<std::string, quint64>, std::uintptr_t> byPeer;

    static std::vector<Impl*>& Live() {
        static std::vector<Impl*> links;
        return links;
    }
    // While one copy waits for another, the requests that reach any link of this process are
    // served: the other copy may be asking this one at the same time.
    static void PollAll() {
        const std::vector<Impl*> links = Live();
        for (Impl* link : links) link->Poll();
    }

    ~Impl() {
        sockets.clear();
        if (listening < 0) return;
        connections.reset();
        close(listening);
        unlink(path.c_str());
    }
    bool Listen();
    void Poll();
    void Accept();
    void Serve(Caller* caller);
    void Drop(const Caller* caller);
    std::optional<std::string> Ask(const std::string& peer, const CopyMessageWriter& request,
                                   CopyMessageKind expected);
    std::vector<std::string> Peers() const;
    const Remote* Find(HWND window) const {
        auto it = remotes.find(reinterpret_cast<std::uintptr_t>(window));
        return it == remotes.end() ? nullptr : &it->second;
    }
    bool AskResult(const Remote& remote, const CopyMessageWriter& request) {
        const std::optional<std::string> reply = Ask(remote.peer, request, kCopyResult);
        return reply && ParseCopyResult(*reply);
    }
};

bool CopyLink::Impl::Listen() {
    sockaddr_un address;
    if (!SocketAddress(path, &address)) return false;
    // A socket of an earlier copy under this name is stale: names carry the process id.
    unlink(path.c_str());
    listening = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listening < 0) return false;
    if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(listening);
        listening = -1;
        return false;
    }
    // The user's own, like the folder around it.
    if (chmod(path.c_str(), S_IRWXU) != 0 || listen(listening, SOMAXCONN) != 0) {
        close(listening);
        listening = -1;
        unlink(path.c_str());
        return false;
    }
    connections = std::make_unique<QSocketNotifier>(listening, QSocketNotifier::Read);
    QObject::connect(connections.get(), &QSocketNotifier::activated, connections.get(), [this] { Poll(); });
    quietCheck = std::make_unique<QTimer>();
    quietCheck->setSingleShot(true);
    QObject::connect(quietCheck.get(), &QTimer::timeout, quietCheck.get(), [this] { Poll(); });
    return true;
}

void CopyLink::Impl::Drop(const Caller* caller) {
    callers.Forget(caller);
    sockets.erase(caller);
}

void CopyLink::Impl::Accept() {
    for (;;) {
        const int fd = accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR) continue;
        if (fd < 0) return;
        auto caller = std::make_unique<Caller>(fd);
        if (!SameUser(fd) || !callers.Admit(caller.get())) continue;
        caller->readable = new QSocketNotifier(fd, QSocketNotifier::Read);
        caller->writable = new QSocketNotifier(fd, QSocketNotifier::Write);
        caller->writable->setEnabled(false);
        caller->quiet.start();
        for (QSocketNotifier* notifier : {caller->readable, caller->writable})
            QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { Poll(); });
        sockets[caller.get()] = std::move(caller);
    }
}

void CopyLink::Impl::Serve(Caller* caller) {
    std::string received;
    if (!caller->hungUp && !ReceiveSome(caller->fd, received)) {
        caller->hungUp = true;
        // A closed socket reads as ready for good; only its replies are left to write.
        caller->readable->setEnabled(false);
    }
    const CopyServer::Served served = callers.Receive(caller, received);
    for (const std::string& reply : served.replies) caller->out += reply;
    if (!served.replies.empty()) caller->quiet.start();
    const bool failed = !SendSome(caller->fd, caller->out);
    // What has arrived is read first: a request that waited while this copy was busy counts.
    if (served.drop || failed || (caller->hungUp && caller->out.empty()) ||
        caller->quiet.hasExpired(g_quietMs)) {
        Drop(caller);
    } else {
        caller->writable->setEnabled(!caller->out.empty());
    }
}

void CopyLink::Impl::Poll() {
    if (polling || listening < 0) return;
    polling = true;
    // The callers first, so that the places of those cut off are free for the new ones.
    std::vector<Caller*> current;
    for (const auto& [key, caller] : sockets) current.push_back(caller.get());
    for (Caller* caller : current) Serve(caller);
    Accept();
    qint64 next = -1;
    for (const auto& [key, caller] : sockets) {
        const qint64 left = std::max<qint64>(g_quietMs - caller->quiet.elapsed(), 0);
        if (next < 0 || left < next) next = left;
    }
    if (next < 0) {
        quietCheck->stop();
    } else {
        quietCheck->start(static_cast<int>(next) + 1);
    }
    polling = false;
}

std::vector<std::string> CopyLink::Impl::Peers() const {
    std::vector<std::string> out;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(kPrefix, 0) != 0) continue;
        const std::string peer = folder + "/" + name;
        if (peer != path) out.push_back(peer);
    }
    closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> CopyLink::Impl::Ask(const std::string& peer, const CopyMessageWriter& request,
                                               CopyMessageKind expected) {
    QElapsedTimer timer;
    timer.start();
    int fd = -1;
    // A full backlog is waited out for a while; a copy that listens on nothing is none.
    while ((fd = ConnectTo(peer)) < 0 && (errno == EAGAIN || errno == EINTR) && timer.elapsed() < kConnectMs)
        usleep(5000);
    if (fd < 0) {
        if (errno == ECONNREFUSED) {
            const std::size_t slash = peer.find_last_of('/');
            if (LeftBehind(peer.substr(0, slash), peer.substr(slash + 1))) unlink(peer.c_str());
        }
        return std::nullopt;
    }
    std::string out = request.Framed();
    std::string in;
    std::optional<std::string> reply;
    timer.start();
    while (timer.elapsed() < kReplyMs) {
        PollAll();
        if (!SendSome(fd, out)) break;
        pollfd ready{fd, POLLIN, 0};
        poll(&ready, 1, 5);
        const bool open = ReceiveSome(fd, in);
        bool tooLarge = false;
        reply = TakeCopyMessage(in, kCopyMaxReply, &tooLarge);
        if (reply || tooLarge || !open) break;
    }
    close(fd);
    if (!reply || CopyMessageKindOf(*reply) != expected) return std::nullopt;
    return reply;
}

CopyLink::CopyLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    Impl::Live().push_back(impl_.get());
}

CopyLink::~CopyLink() {
    auto& live = Impl::Live();
    live.erase(std::remove(live.begin(), live.end(), impl_.get()), live.end());
}

std::string CopyLink::DefaultFolder() {
    std::string os;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        os = std::string(runtime) + "/marovex-lx-pelo";
    } else {
        os = "/tmp/marovex-lx-pelo-" + std::to_string(getuid());
    }
    std::string folder;
    return FromOsPath(os, folder) ? folder : std::string();
}

void CopyLink::SetQuietLimitForTesting(int milliseconds) {
    g_quietMs = milliseconds > 0 ? milliseconds : kQuietMs;
}

std::unique_ptr<CopyLink> CopyLink::Start(std::string_view folder, WindowServices* local,
                                          std::vector<UINT> accepted) {
    EnsureGuiApplication();
    auto impl = std::make_unique<Impl>();
    impl->folder = ToOsPath(folder.empty() ? std::string_view(DefaultFolder()) : folder);
    while (impl->folder.size() > 1 && impl->folder.back() == '/') impl->folder.pop_back();
    if (!SafeFolder(impl->folder)) return nullptr;
    RemoveLeftSockets(impl->folder);
    impl->callers = CopyServer(local, std::move(accepted), [](HWND window, UINT message) {
        return ::PostMessage(window, message, 0, 0) != FALSE;
    });
    const std::string name =
        std::string(kPrefix) + std::to_string(getpid()) + "-" + std::to_string(g_nextLink++);
    impl->path = impl->folder + "/" + name;
    if (!impl->Listen()) return nullptr;
    return std::unique_ptr<CopyLink>(new CopyLink(std::move(impl)));
}

std::vector<HWND> CopyLink::OtherWindows() {
    std::vector<HWND> out;
    for (const std::string& peer : impl_->Peers()) {
        const std::optional<std::string> reply = impl_->Ask(peer, CopyMessageWriter(kCopyList), kCopyWindows);
        std::vector<CopyWindow> windows;
        if (!reply || !ParseCopyWindows(*reply, windows)) continue;
        for (auto& [handle, title] : windows) {
            std::uintptr_t& mine = impl_->byPeer[{peer, handle}];
            if (mine == 0) {
                mine = g_nextRemote;
                g_nextRemote += 4;
            }
            impl_->remotes[mine] = Impl::Remote{peer, handle, std::move(title)};
            out.push_back(reinterpret_cast<HWND>(mine));
        }
    }
    return out;
}

bool CopyLink::IsOtherWindow(HWND window) const {
    return impl_->Find(window) != nullptr;
}

std::string CopyLink::TitleOf(HWND window) const {
    const Impl::Remote* remote = impl_->Find(window);
    return remote ? remote->title : std::string();
}

BOOL CopyLink::Activate(HWND window) {
    const Impl::Remote* remote = impl_->Find(window);
    if (!remote) return FALSE;
    CopyMessageWriter request(kCopyActivate);
    request.U64(remote->handle);
    return impl_->AskResult(*remote, request) ? TRUE : FALSE;
}

BOOL CopyLink::Post(HWND window, UINT message) {
    const Impl::Remote* remote = impl_->Find(window);
    if (!remote) return FALSE;
    CopyMessageWriter request(kCopyPost);
    request.U64(remote->handle).U32(message);
    return impl_->AskResult(*remote, request) ? TRUE : FALSE;
}

namespace {

// The program's window services with the other copies' windows after its own.
class CopyWindowServices : public WindowServices {
public:
    CopyWindowServices(WindowServices* inner, CopyLink* link) : inner_(inner), link_(link) {}
    WindowServices* inner() const { return inner_; }

    std::vector<HWND> EnumTopLevelWindows() override {
        std::vector<HWND> out = inner_ ? inner_->EnumTopLevelWindows() : std::vector<HWND>();
        const std::vector<HWND> others = link_->OtherWindows();
        out.insert(out.end(), others.begin(), others.end());
        return out;
    }
    std::string GetWindowTitle(HWND window) override {
        if (link_->IsOtherWindow(window)) return link_->TitleOf(window);
        return inner_ ? inner_->GetWindowTitle(window) : std::string();
    }
    bool SetForegroundWindow(HWND window) override {
        if (link_->IsOtherWindow(window)) return link_->Activate(window);
        return inner_ && inner_->SetForegroundWindow(window);
    }
    // Another copy's windows are placed by that copy.
    bool GetNormalRect(HWND window, RECT* rect) override {
        return !link_->IsOtherWindow(window) && inner_ && inner_->GetNormalRect(window, rect);
    }
    bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) override {
        return !link_->IsOtherWindow(window) && inner_ &&
               inner_->MoveWindow(window, x, y, width, height, repaint);
    }
    bool GetWorkArea(RECT* rect) override { return inner_ && inner_->GetWorkArea(rect); }

private:
    WindowServices* inner_;
    CopyLink* link_;
};

std::unique_ptr<CopyLink> g_link;
std::unique_ptr<CopyWindowServices> g_services;

}  // namespace

BOOL StartCopyLink(std::vector<UINT> accepted, std::string_view folder) {
    if (g_link) return TRUE;
    WindowServices* inner = GetWindowServices();
    g_link = CopyLink::Start(folder, inner, std::move(accepted));
    if (!g_link) return FALSE;
    g_services = std::make_unique<CopyWindowServices>(inner, g_link.get());
    SetWindowServices(g_services.get());
    return TRUE;
}

void StopCopyLink() {
    if (!g_link) return;
    if (GetWindowServices() == g_services.get()) SetWindowServices(g_services->inner());
    g_services.reset();
    g_link.reset();
}

BOOL PostCopyMessage(HWND window, UINT message) {
    return g_link ? g_link->Post(window, message) : FALSE;
}

}  // namespace plat
