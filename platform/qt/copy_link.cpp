#include "platform/gui/copy_link.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>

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
constexpr char kPrefix[] = "copy-";

bool SameUser(const QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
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

// True while something accepts connections on the socket (or it cannot be told).
bool Listened(const std::string& osPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (osPath.size() >= sizeof(address.sun_path)) return true;
    std::memcpy(address.sun_path, osPath.c_str(), osPath.size() + 1);
    // Without blocking: a full backlog answers at once instead of holding the caller.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const bool refused = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
                         (errno == ECONNREFUSED || errno == ENOENT);
    close(fd);
    return !refused;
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
    std::string folder;  // OS path
    QString path;        // this copy's socket
    std::unique_ptr<QLocalServer> server;
    // What the callers may ask and what they are answered; the sockets carry the bytes.
    CopyServer callers{nullptr, {}, nullptr};
    std::set<QLocalSocket*> sockets;
    bool polling = false;

    struct Remote {
        QString peer;
        quint64 handle;
        std::string title;
    };
    std::map<std::uintptr_t, Remote> remotes;
    std::map<std::pair<QString, quint64>, std::uintptr_t> byPeer;

    static std::vector<Impl*>& Live() {
        static std::vector<Impl*> links;
        return links;
    }
    // While one copy waits for another, the requests that reach any link of this process are
    // served: the other copy may be asking this one at the same time.
    static void PollAll() {
        const std::vector<Impl*> links = Live();
        for (Impl* link : links) link->Poll(true);
    }

    void Poll(bool wait);
    void Drop(QLocalSocket* socket);
    std::optional<std::string> Ask(const QString& peer, const CopyMessageWriter& request,
                                   CopyMessageKind expected);
    std::vector<QString> Peers() const;
    const Remote* Find(HWND window) const {
        auto it = remotes.find(reinterpret_cast<std::uintptr_t>(window));
        return it == remotes.end() ? nullptr : &it->second;
    }
    bool AskResult(const Remote& remote, const CopyMessageWriter& request) {
        const std::optional<std::string> reply = Ask(remote.peer, request, kCopyResult);
        return reply && ParseCopyResult(*reply);
    }
};

void CopyLink::Impl::Drop(QLocalSocket* socket) {
    sockets.erase(socket);
    callers.Forget(socket);
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    socket->abort();
    socket->deleteLater();
}

void CopyLink::Impl::Poll(bool wait) {
    if (polling || !server) return;
    polling = true;
    if (wait) server->waitForNewConnection(0);
    while (server->hasPendingConnections()) {
        QLocalSocket* socket = server->nextPendingConnection();
        if (!socket) break;
        if (!SameUser(socket) || !callers.Admit(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        sockets.insert(socket);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this] { Poll(false); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this] { Poll(false); });
    }
    const std::vector<QLocalSocket*> current(sockets.begin(), sockets.end());
    for (QLocalSocket* socket : current) {
        if (wait) {
            socket->waitForReadyRead(0);
            if (socket->bytesToWrite() > 0) socket->waitForBytesWritten(0);
        }
        const QByteArray received = socket->readAll();
        const CopyServer::Served served = callers.Receive(
            socket, std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
        for (const std::string& reply : served.replies) {
            socket->write(reply.data(), static_cast<qint64>(reply.size()));
            socket->flush();
        }
        if (served.drop || (socket->state() == QLocalSocket::UnconnectedState && socket->bytesToWrite() == 0))
            Drop(socket);
    }
    polling = false;
}

std::vector<QString> CopyLink::Impl::Peers() const {
    std::vector<QString> out;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return out;
    const QString own = path;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(kPrefix, 0) != 0) continue;
        const QString peer = QString::fromStdString(folder + "/" + name);
        if (peer != own) out.push_back(peer);
    }
    closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> CopyLink::Impl::Ask(const QString& peer, const CopyMessageWriter& request,
                                               CopyMessageKind expected) {
    QLocalSocket socket;
    socket.connectToServer(peer);
    if (!socket.waitForConnected(kConnectMs)) {
        if (socket.error() == QLocalSocket::ConnectionRefusedError) {
            const std::string osPath = peer.toStdString();
            const std::size_t slash = osPath.find_last_of('/');
            if (LeftBehind(osPath.substr(0, slash), osPath.substr(slash + 1))) unlink(osPath.c_str());
        }
        return std::nullopt;
    }
    const std::string framed = request.Framed();
    socket.write(framed.data(), static_cast<qint64>(framed.size()));
    std::string in;
    QElapsedTimer timer;
    timer.start();
    std::optional<std::string> reply;
    while (timer.elapsed() < kReplyMs) {
        PollAll();
        if (socket.bytesToWrite() > 0) socket.waitForBytesWritten(0);
        socket.waitForReadyRead(5);
        const QByteArray received = socket.readAll();
        in.append(received.constData(), static_cast<std::size_t>(received.size()));
        bool tooLarge = false;
        reply = TakeCopyMessage(in, kCopyMaxReply, &tooLarge);
        if (reply || tooLarge || socket.state() == QLocalSocket::UnconnectedState) break;
    }
    socket.abort();
    if (!reply || CopyMessageKindOf(*reply) != expected) return std::nullopt;
    return reply;
}

CopyLink::CopyLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    Impl::Live().push_back(impl_.get());
}

CopyLink::~CopyLink() {
    auto& live = Impl::Live();
    live.erase(std::remove(live.begin(), live.end(), impl_.get()), live.end());
    const std::vector<QLocalSocket*> sockets(impl_->sockets.begin(), impl_->sockets.end());
    for (QLocalSocket* socket : sockets) impl_->Drop(socket);
    if (impl_->server) impl_->server->close();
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
    impl->path = QString::fromStdString(impl->folder + "/" + name);
    impl->server = std::make_unique<QLocalServer>();
    impl->server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(impl->path);
    if (!impl->server->listen(impl->path)) return nullptr;
    Impl* raw = impl.get();
    QObject::connect(impl->server.get(), &QLocalServer::newConnection, impl->server.get(),
                     [raw] { raw->Poll(false); });
    return std::unique_ptr<CopyLink>(new CopyLink(std::move(impl)));
}

std::vector<HWND> CopyLink::OtherWindows() {
    std::vector<HWND> out;
    for (const QString& peer : impl_->Peers()) {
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
