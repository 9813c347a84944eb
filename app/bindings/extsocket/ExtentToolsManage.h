// ExtentToolsManage and MySocket: the start of a TCP interface for companion
// tools. The manager accepts connections and keeps a message queue; the
// socket forwards what it receives and writes messages addressed to it.
// Nothing in the program creates them yet: no server listens, no port is
// configured and no message is exchanged.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVector>

#include <cstdint>

// A message record of 20 bytes, copied whole into the queue.
struct ExtentMsg {
    std::int32_t type = 0;
    std::int32_t source = 0;
    std::int32_t target = 0;
    std::int32_t value = 0;
    std::int32_t reserved = 0;
};
static_assert(sizeof(ExtentMsg) == 20, "ExtentMsg is a 20-byte record");
Q_DECLARE_METATYPE(ExtentMsg)

class ExtentToolsManage : public QObject {
    Q_OBJECT
public:
    // One accepted connection.
    struct Client {
        QTcpSocket* socket = nullptr;
        int state = 1;
        QString version = QStringLiteral("1.0.0");
        QString name;
        QString info;
    };

    explicit ExtentToolsManage(QObject* parent = nullptr);

    QTcpServer* server() { return &server_; }
    const QVector<ExtentMsg>& queue() const { return queue_; }
    const QList<Client>& clients() const { return clients_; }

public slots:
    void NewConnect();
    void ReadSocketMessage();
    void SocketDisconnect();
    void HandleTimeroutTick();
    void AddMsgToQueue(ExtentMsg Msg);

private:
    QTcpServer server_;
    QVector<ExtentMsg> queue_;
    QList<Client> clients_;
};

class MySocket : public QTcpSocket {
    Q_OBJECT
public:
    explicit MySocket(int id = 0, QObject* parent = nullptr);

    int id() const { return id_; }

signals:
    void revData(QString peer, QByteArray data);

public slots:
    void recvData();
    void sendMsg(QByteArray msg, int id);

private:
    int id_ = 0;
};
