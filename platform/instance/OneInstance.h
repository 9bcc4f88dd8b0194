// TOneInstance: keeps one running instance per program file and hands the parameters of a
// later start to it over a local socket.
//
// The socket lives in $XDG_RUNTIME_DIR (or, without one, in a folder of ours that only the
// user can enter) and is named after the program file's canonical path, so each edition, and
// each copy of it in another folder, keeps its own instance.
// Only processes of the same user are served; the peer's user id is checked on both ends.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class TOneInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxParams = 10;
    // A whole path (PATH_MAX) with its switch: the message is bounded, a path is not cut.
    static constexpr int MaxParamLength = 4096 + 16;
    static constexpr int MaxTokenBytes = 1024;
    static constexpr int HandOverTimeoutMs = 10000;

    enum class TStartResult {
        FirstInstance, // this process listens for hand-overs
        HandedOver,    // the running instance took the parameters: end this process
        RunAlone       // no hand-over possible: run as an ordinary instance that does not listen
    };

    explicit TOneInstance(QObject *parent = nullptr);
    ~TOneInstance() override;

    // Name the socket is called after; defaults to NameForProgram of this process's program file.
    void SetInstanceName(const QString &name) { FInstanceName = name; }
    QString InstanceName() const;
    // The program file's name and a short hash of its canonical path.
    static QString NameForProgram(const QString &programFile);

    // Either claims the instance or hands Params (at most MaxParams, each cut to MaxParamLength
    // characters) and the desktop activation token to the running instance. A hand-over counts
    // only once this process has confirmed that it took the running instance's answer: one that
    // gave up waiting runs alone and its parameters are never applied.
    TStartResult Start(const QStringList &params);

    // The same hand-over before anything else of the program exists (no application object, no
    // event loop: system calls only), so that a second start is answered without starting the
    // interface first. HandedOver: end the process. FirstInstance: nobody answers, the program
    // starts and Start claims the instance as usual. RunAlone: a running instance was reached but
    // did not take the parameters, or no safe folder exists; Start then runs alone at once,
    // without waiting for that instance a second time.
    static TStartResult HandOverEarly(const QString &instanceName, const QStringList &params,
                                      QString *error = nullptr);
    // This process's program file, also before the application object exists.
    static QString ProgramFile();

    bool IsFirstInstance() const { return FServer != nullptr; }
    QString SocketPath() const { return FSocketPath; }
    // Why the last Start could not claim or hand over (empty when it could).
    QString LastError() const { return FLastError; }

    // Folder for the socket: $XDG_RUNTIME_DIR when it is ours, else a private 0700 folder.
    // Empty (with *error set) when no safe folder exists.
    static QString SocketFolder(QString *error = nullptr);
    // The activation token of this process's start (XDG_ACTIVATION_TOKEN or DESKTOP_STARTUP_ID).
    static QString ActivationTokenFromEnvironment();

    // Wire format, public for tests of the refusal rules.
    static QByteArray EncodeMessage(const QStringList &params, const QString &token);
    // Parses one whole message body; false when malformed or over a limit.
    static bool DecodeMessage(const QByteArray &body, QStringList *params, QString *token);

signals:
    // A later start handed over its parameters; emitted from the event loop after the second
    // process has confirmed the hand-over. One at a time, in the order they came: the next is
    // emitted only after the handler of the last one has returned (a handler that waits in an
    // event loop of its own does not see the next one inside it).
    void InstanceStarted(const QStringList &params, const QString &activationToken);

private:
    bool Listen(const QString &path);
    void OnNewConnection();
    void OnReadyRead(QLocalSocket *socket);
    void Deliver(const QStringList &params, const QString &token);
    void DeliverNext();

    QString FInstanceName;
    QString FSocketPath;
    QString FLastError;
    QLocalServer *FServer = nullptr;
    struct THandOver {
        QStringList Params;
        QString Token;
    };
    QList<THandOver> FWaiting; // confirmed, not yet emitted
    bool FDelivering = false;  // a handler of InstanceStarted is running
};

// Peer user id of a connected local socket, or -1 when unknown.
long LqPeerUid(QLocalSocket *socket);
