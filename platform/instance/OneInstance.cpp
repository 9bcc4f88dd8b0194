#include "instance/OneInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Message: magic, version, then a 32-bit body length and the body.
const QByteArray kMagic("LQIH\x01", 5);
constexpr quint32 kMaxBody = 4 + 4 + TOneInstance::MaxTokenBytes
                             + TOneInstance::MaxParams * (4 + TOneInstance::MaxParamLength * 4);
constexpr char kAck = 0x06;
constexpr char kRefused = 0x15;
// The second start's answer to the acknowledgement: it took it and ends now.
constexpr char kConfirm = 0x04;
// A client that does not finish its message in this time is dropped.
constexpr int kReceiveTimeoutMs = 5000;

bool SafePrivateFolder(const QString &path, bool create, QString *error)
{
    const QByteArray p = QFile::encodeName(path);
    if (create && ::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("Cannot create %1").arg(path);
        return false;
    }
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        *error = QStringLiteral("%1 is not a private folder of this user").arg(path);
        return false;
    }
    return true;
}

bool IsOurSocketFile(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

bool PathExists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void PutU32(QByteArray &out, quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

bool GetU32(const QByteArray &in, qsizetype &pos, quint32 *v)
{
    if (in.size() - pos < 4)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(in.constData() + pos);
    *v = (quint32(d[0]) << 24) | (quint32(d[1]) << 16) | (quint32(d[2]) << 8) | quint32(d[3]);
    pos += 4;
    return true;
}

bool GetUtf8(const QByteArray &in, qsizetype &pos, quint32 len, QString *out)
{
    if (quint64(in.size() - pos) < len)
        return false;
    const QByteArray bytes = in.mid(pos, len);
    pos += len;
    if (bytes.contains('\0'))
        return false;
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *out = dec(bytes);
    return !dec.hasError();
}

long PeerUid(int fd)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return -1;
    return long(cred.uid);
}

// The second start's side of a hand-over, with system calls alone: it also runs before the
// program has an application object or an event loop.
class TClientSocket {
public:
    ~TClientSocket()
    {
        if (FFd >= 0)
            ::close(FFd);
    }

    enum class TConnect { Connected,
                          Nobody,
                          Busy };
    // Nobody: no socket file, a file left by a crash, or a file that is no socket of ours. Busy:
    // an instance listens but did not take the connection before the deadline.
    TConnect Connect(const QString &path, const QDeadlineTimer &deadline)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        if (p.size() >= qsizetype(sizeof addr.sun_path))
            return TConnect::Nobody;
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        for (;;) {
            FFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (FFd < 0)
                return TConnect::Nobody;
            if (::connect(FFd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
                return TConnect::Connected;
            const int e = errno;
            ::close(FFd);
            FFd = -1;
            // A full queue of connections: the instance is there, and busy.
            if (e != EAGAIN)
                return TConnect::Nobody;
            if (deadline.hasExpired())
                return TConnect::Busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    long PeerUid() const { return ::PeerUid(FFd); }

    bool Write(const char *data, qsizetype size, const QDeadlineTimer &deadline)
    {
        qsizetype done = 0;
        while (done < size) {
            const ssize_t n = ::send(FFd, data + done, size_t(size - done), MSG_NOSIGNAL);
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (!Wait(POLLOUT, deadline))
                return false;
        }
        return true;
    }

    // One byte of answer; false at the end of the connection or of the deadline.
    bool ReadByte(char *c, const QDeadlineTimer &deadline)
    {
        for (;;) {
            const ssize_t n = ::recv(FFd, c, 1, 0);
            if (n == 1)
                return true;
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return false;
            if (!Wait(POLLIN, deadline))
                return false;
        }
    }

private:
    bool Wait(short events, const QDeadlineTimer &deadline)
    {
        for (;;) {
            if (deadline.hasExpired())
                return false;
            pollfd p{FFd, events, 0};
            const int r = ::poll(&p, 1, int(qBound<qint64>(qint64(1), deadline.remainingTime(), qint64(1000))));
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR)
                return false;
        }
    }

    int FFd = -1;
};

// Hands the parameters over on a connected socket: the message, the running instance's
// acknowledgement, then this start's confirmation that it took it and ends.
TOneInstance::TStartResult HandOverOn(TClientSocket &socket, const QStringList &params, QString *error)
{
    if (socket.PeerUid() != long(::getuid())) {
        *error = QStringLiteral("The instance socket belongs to another user");
        return TOneInstance::TStartResult::RunAlone;
    }
    const QByteArray message = TOneInstance::EncodeMessage(params, TOneInstance::ActivationTokenFromEnvironment());
    const QDeadlineTimer deadline(TOneInstance::HandOverTimeoutMs);
    char reply = 0;
    if (socket.Write(message.constData(), message.size(), deadline) && socket.ReadByte(&reply, deadline)
        && reply == kAck) {
        // From here this process ends: the running instance applies the parameters only once
        // it has this confirmation, so a start that gave up waiting is never applied as well.
        socket.Write(&kConfirm, 1, QDeadlineTimer(TOneInstance::HandOverTimeoutMs));
        return TOneInstance::TStartResult::HandedOver;
    }
    *error = QStringLiteral("The running instance did not take the parameters");
    return TOneInstance::TStartResult::RunAlone;
}

// Set when an early hand-over reached a running instance that did not take the parameters: the
// program then runs alone without asking that instance again.
QString gEarlyFailure;

QString InstanceSocketPath(const QString &instanceName, QString *error)
{
    const QString folder = TOneInstance::SocketFolder(error);
    if (folder.isEmpty())
        return QString();
    const QString path = folder + QLatin1Char('/') + instanceName + QStringLiteral(".instance");
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        *error = QStringLiteral("Socket path too long: %1").arg(path);
        return QString();
    }
    return path;
}

} // namespace

long LqPeerUid(QLocalSocket *socket)
{
    return socket ? PeerUid(int(socket->socketDescriptor())) : -1;
}

TOneInstance::TOneInstance(QObject *parent) : QObject(parent) {}

TOneInstance::~TOneInstance()
{
    if (FServer)
        FServer->close(); // removes the socket file
}

QString TOneInstance::InstanceName() const
{
    if (!FInstanceName.isEmpty())
        return FInstanceName;
    return NameForProgram(ProgramFile());
}

QString TOneInstance::NameForProgram(const QString &programFile)
{
    // The program's canonical path tells copies in other folders apart (a link to the program
    // is the program); hashed, the socket's name stays short whatever the folder.
    const QFileInfo info(programFile);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = info.absoluteFilePath();
    QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Loquaverse");
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256);
    return name.left(40) + QLatin1Char('-') + QString::fromLatin1(hash.toHex().left(16));
}

QString TOneInstance::SocketFolder(QString *error)
{
    QString dummy;
    QString &err = error ? *error : dummy;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && SafePrivateFolder(runtime, false, &err))
        return QDir::cleanPath(runtime);
    // No usable runtime folder: a folder of our own that only this user can enter.
    const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/loquaverse-%1").arg(::getuid());
    if (SafePrivateFolder(own, true, &err))
        return own;
    return QString();
}

QString TOneInstance::ActivationTokenFromEnvironment()
{
    QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (token.toUtf8().size() > MaxTokenBytes)
        token.clear();
    return token;
}

QByteArray TOneInstance::EncodeMessage(const QStringList &params, const QString &token)
{
    QByteArray body;
    const QByteArray tok = token.toUtf8().left(MaxTokenBytes);
    PutU32(body, quint32(tok.size()));
    body.append(tok);
    const int count = int(qMin<qsizetype>(params.size(), MaxParams));
    PutU32(body, quint32(count));
    for (int i = 0; i < count; ++i) {
        QString p = params.at(i).left(MaxParamLength);
        // Do not leave half of a surrogate pair at the cut.
        if (!p.isEmpty() && p.back().isHighSurrogate())
            p.chop(1);
        p.remove(QChar(0));
        const QByteArray b = p.toUtf8();
        PutU32(body, quint32(b.size()));
        body.append(b);
    }
    QByteArray msg = kMagic;
    PutU32(msg, quint32(body.size()));
    msg.append(body);
    return msg;
}

bool TOneInstance::DecodeMessage(const QByteArray &body, QStringList *params, QString *token)
{
    qsizetype pos = 0;
    quint32 len = 0;
    if (!GetU32(body, pos, &len) || len > quint32(MaxTokenBytes) || !GetUtf8(body, pos, len, token))
        return false;
    quint32 count = 0;
    if (!GetU32(body, pos, &count) || count > quint32(MaxParams))
        return false;
    QStringList out;
    for (quint32 i = 0; i < count; ++i) {
        QString p;
        if (!GetU32(body, pos, &len) || len > quint32(MaxParamLength * 4) || !GetUtf8(body, pos, len, &p)
            || p.size() > MaxParamLength)
            return false;
        out << p;
    }
    if (pos != body.size())
        return false;
    *params = out;
    return true;
}

TOneInstance::TStartResult TOneInstance::Start(const QStringList &params)
{
    FLastError.clear();
    if (!gEarlyFailure.isEmpty()) {
        FLastError = gEarlyFailure;
        return TStartResult::RunAlone;
    }
    FSocketPath = InstanceSocketPath(InstanceName(), &FLastError);
    if (FSocketPath.isEmpty())
        return TStartResult::RunAlone;

    // The lock makes connect-or-claim one step, so two first starts at the same moment end
    // with one instance; a lock left by a crash is taken over by QLockFile.
    QLockFile lock(FSocketPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(HandOverTimeoutMs);

    TClientSocket socket;
    switch (socket.Connect(FSocketPath, QDeadlineTimer(HandOverTimeoutMs))) {
    case TClientSocket::TConnect::Connected:
        if (locked)
            lock.unlock();
        return HandOverOn(socket, params, &FLastError);
    case TClientSocket::TConnect::Busy:
        FLastError = QStringLiteral("The running instance did not take the connection");
        return TStartResult::RunAlone;
    case TClientSocket::TConnect::Nobody:
        break;
    }
    if (!locked) {
        FLastError = QStringLiteral("Cannot lock %1").arg(lock.fileName());
        return TStartResult::RunAlone;
    }
    // Nobody answers: a socket file left there belongs to a crashed instance.
    if (PathExists(FSocketPath)) {
        if (!IsOurSocketFile(FSocketPath)) {
            FLastError = QStringLiteral("%1 is not our socket").arg(FSocketPath);
            return TStartResult::RunAlone;
        }
        QFile::remove(FSocketPath);
    }
    return Listen(FSocketPath) ? TStartResult::FirstInstance : TStartResult::RunAlone;
}

TOneInstance::TStartResult TOneInstance::HandOverEarly(const QString &instanceName, const QStringList &params,
                                                       QString *error)
{
    QString dummy;
    QString &err = error ? *error : dummy;
    err.clear();
    const QString path = InstanceSocketPath(instanceName, &err);
    if (path.isEmpty()) {
        gEarlyFailure = err;
        return TStartResult::RunAlone;
    }
    // No lock here: a start that finds nobody leaves the claim to Start, which connects again
    // under the lock (an instance that came up meanwhile then still gets the parameters).
    TClientSocket socket;
    TStartResult result = TStartResult::FirstInstance;
    switch (socket.Connect(path, QDeadlineTimer(HandOverTimeoutMs))) {
    case TClientSocket::TConnect::Connected:
        result = HandOverOn(socket, params, &err);
        break;
    case TClientSocket::TConnect::Busy:
        err = QStringLiteral("The running instance did not take the connection");
        result = TStartResult::RunAlone;
        break;
    case TClientSocket::TConnect::Nobody:
        break;
    }
    if (result == TStartResult::RunAlone)
        gEarlyFailure = err;
    return result;
}

QString TOneInstance::ProgramFile()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // What the application object reports on Linux: the file the kernel started.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe;
}

bool TOneInstance::Listen(const QString &path)
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        FLastError = server->errorString();
        delete server;
        return false;
    }
    FServer = server;
    connect(server, &QLocalServer::newConnection, this, &TOneInstance::OnNewConnection);
    return true;
}

void TOneInstance::OnNewConnection()
{
    while (QLocalSocket *socket = FServer ? FServer->nextPendingConnection() : nullptr) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (LqPeerUid(socket) != long(::getuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Drop a client that never finishes its message, or never confirms the hand-over.
        QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(kReceiveTimeoutMs, socket, [guard] {
            if (guard && (!guard->property("lqDone").toBool() || guard->property("lqAcked").toBool())) {
                guard->abort();
                guard->deleteLater();
            }
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void TOneInstance::OnReadyRead(QLocalSocket *socket)
{
    if (socket->property("lqAcked").toBool()) {
        // Waiting for the confirmation of a hand-over that was acknowledged.
        char c = 0;
        if (socket->read(&c, 1) != 1)
            return;
        const QStringList params = socket->property("lqParams").toStringList();
        const QString token = socket->property("lqToken").toString();
        socket->setProperty("lqAcked", false);
        socket->setProperty("lqParams", QVariant());
        socket->disconnectFromServer();
        if (c == kConfirm)
            Deliver(params, token);
        return;
    }
    if (socket->property("lqDone").toBool())
        return;
    auto refuse = [socket] {
        socket->setProperty("lqDone", true);
        socket->write(&kRefused, 1);
        socket->flush();
        socket->disconnectFromServer();
    };
    QByteArray buf = socket->property("lqBuf").toByteArray();
    buf += socket->read(qint64(kMagic.size() + 4 + kMaxBody) - buf.size() + 1);
    socket->setProperty("lqBuf", buf);

    if (!buf.startsWith(kMagic.left(qMin(buf.size(), kMagic.size())))) {
        refuse();
        return;
    }
    if (buf.size() < kMagic.size() + 4)
        return;
    qsizetype pos = kMagic.size();
    quint32 len = 0;
    GetU32(buf, pos, &len);
    if (len > kMaxBody || buf.size() > pos + qsizetype(len)) {
        refuse();
        return;
    }
    if (buf.size() < pos + qsizetype(len))
        return; // wait for the rest
    QStringList params;
    QString token;
    if (!DecodeMessage(buf.mid(pos), &params, &token)) {
        refuse();
        return;
    }
    // Acknowledged at once: the second start must not wait for whatever the handler does. It
    // is applied once the second start confirms that it took the answer (a start that gave up
    // waiting has gone and confirms nothing).
    socket->setProperty("lqDone", true);
    socket->setProperty("lqBuf", QVariant());
    socket->setProperty("lqAcked", true);
    socket->setProperty("lqParams", params);
    socket->setProperty("lqToken", token);
    socket->write(&kAck, 1);
    socket->flush();
    if (socket->bytesAvailable() > 0)
        OnReadyRead(socket);
}

void TOneInstance::Deliver(const QStringList &params, const QString &token)
{
    FWaiting.append(THandOver{params, token});
    if (!FDelivering && FWaiting.size() == 1)
        QMetaObject::invokeMethod(this, &TOneInstance::DeliverNext, Qt::QueuedConnection);
}

void TOneInstance::DeliverNext()
{
    if (FDelivering || FWaiting.isEmpty())
        return;
    const THandOver next = FWaiting.takeFirst();
    FDelivering = true;
    try {
        emit InstanceStarted(next.Params, next.Token);
    } catch (...) {
        // A failing handler must not take the event loop down; the instance goes on.
    }
    FDelivering = false;
    if (!FWaiting.isEmpty())
        QMetaObject::invokeMethod(this, &TOneInstance::DeliverNext, Qt::QueuedConnection);
}
